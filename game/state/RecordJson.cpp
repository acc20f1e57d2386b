/*
 * Turns the player record into JSON text and reads it back, whole or one field at a time. Both
 * directions walk the record field by field, and the C++ type of a field picks its JSON form at
 * compile time. The two readers share one conversion step, ApplyValue, and differ in how it treats
 * floats out of range. Parsing is done without exceptions, so bad text comes back as false with a
 * message.
 */
#include "game/state/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/CharConv.h"
#include "engine/core/Saturate.h"
#include "game/state/RecordFields.h"
#include "platform/serial/JsonText.h"

namespace stickguard {
namespace {

// The overload of to_chars follows the type of `value`, so a float must arrive here as a float:
// widened to double first, 0.7f would be written with the digits of 0.699999988079071.
template <class Number>
void AppendNumber(std::string& out, Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
        // JSON has no text for these; write them as the nearest thing a reader accepts.
        if (std::isnan(value)) {
            out += "null";
            return;
        }
        if (std::isinf(value)) {
            out += value > 0 ? "1e999" : "-1e999";
            return;
        }
    }
    // 40 characters are ample: a round-trip double needs up to 24, as in -2.2250738585072014e-308,
    // and a 64-bit integer up to 20. No terminating zero is written, so the end comes from
    // `result.ptr`.
    char buffer[40];
    const auto result = engine::charconv::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The visitor RecordToJson hands to ForEachField. It keeps a reference to the caller's string and
// remembers between calls whether a comma is due, so one writer serves one object.
struct JsonWriter {
    std::string& out;
    bool first = true;

    // Field names go out unescaped, so they must hold no quote, backslash or control character.
    // Types without a branch of their own are written as numbers.
    template <class Value>
    void operator()(const char* name, const Value& value) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        if constexpr (std::is_same_v<Value, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_same_v<Value, std::string>) {
            out += platform::JsonQuoted(value);
        } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
            out += '[';
            for (size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                AppendNumber(out, value[i]);
            }
            out += ']';
        } else {
            AppendNumber(out, value);
        }
    }
};

// Takes a JSON integer only if the target type can hold it, comparing in 64 bits before narrowing:
// for int32_t, 2147483647 passes and 2147483648 does not. A number written as 1.0 is a float to
// the parser and is refused. `out` is untouched on failure.
template <class Integer>
bool FitInteger(const nlohmann::json& value, Integer& out) {
    if (value.is_number_integer()) {
        // Unsigned values need their own path: 9223372036854775808 read as int64_t would turn
        // negative and could slip past the upper limit.
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<Integer>::max())) return false;
            out = static_cast<Integer>(v);
            return true;
        }
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) return false;
        out = static_cast<Integer>(v);
        return true;
    }
    return false;
}

// The length the game gives an array field of the record: the length a fresh record has.
size_t ArrayLength(std::string_view field) {
    static const PlayerStatsInstance fresh;
    // Stays 0 for a name that is not an integer array.
    size_t length = 0;
    ForEachField(fresh, [&](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::vector<int32_t>>) {
            if (field == name) length = value.size();
        }
    });
    return length;
}

// How a value from outside is taken into a field: the driver's `set` holds a float beyond its range at
// the largest float, an import refuses it (and every number that is not finite).
enum class Strictness { HoldFloats, RefuseOutOfRange };

// Writes `value` into `target`, the field `field`; false with the reason in `error` when it does not fit.
template <class Value>
bool ApplyValue(Value& target, const nlohmann::json& value, std::string_view field, Strictness strictness,
                std::string& error) {
    // Replaces invalid UTF-8 in the dump, which would otherwise throw while the message is being
    // built. It returns false so that a branch can report and leave in one statement.
    auto misfit = [&] {
        error = "value " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                " does not fit field " + std::string(field);
        return false;
    };
    // Types are not converted into each other: 1 is no bool and "5" is no number.
    if constexpr (std::is_same_v<Value, bool>) {
        if (!value.is_boolean()) return misfit();
        target = value.get<bool>();
    } else if constexpr (std::is_same_v<Value, std::string>) {
        if (!value.is_string()) return misfit();
        target = value.get<std::string>();
    } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
        // The game indexes every array by slot, so an array keeps its length.
        if (!value.is_array()) return misfit();
        const size_t length = ArrayLength(field);
        if (value.size() != length) {
            error = std::string(field) + " needs " + std::to_string(length) + " values, not " +
                    std::to_string(value.size());
            return false;
        }
        // The items are gathered aside, so a bad one in the middle leaves the field's old array
        // whole.
        std::vector<int32_t> items;
        items.reserve(length);
        for (const auto& item : value) {
            int32_t v = 0;
            if (!FitInteger(item, v)) return misfit();
            items.push_back(v);
        }
        target = std::move(items);
    } else if constexpr (std::is_floating_point_v<Value>) {
        // Integers are welcome here, so 3 sets a float field to 3. A null, which is what a NaN is
        // exported as, is refused.
        if (!value.is_number()) return misfit();
        const double number = value.get<double>();
        if (strictness == Strictness::RefuseOutOfRange) {
            if (!std::isfinite(number)) {
                error = std::string(field) + " is not a finite number";
                return false;
            }
            if constexpr (std::is_same_v<Value, float>) {
                // Compared as doubles, before narrowing: 1e39 is above the float limit of about
                // 3.4e38 and is refused here, while SetRecordField lets it through to
                // SaturatingFloat.
                if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
                    return misfit();
            }
        }
        if constexpr (std::is_same_v<Value, float>)
            target = engine::SaturatingFloat(number);
        else
            target = number;
    } else {
        if (!FitInteger(value, target)) return misfit();
    }
    return true;
}

}  // namespace

std::string RecordToJson(const PlayerStatsInstance& record) {
    std::string out = "{";
    ForEachField(record, JsonWriter{out});
    out += '}';
    return out;
}

bool SetRecordField(PlayerStatsInstance& record, std::string_view field, std::string_view json,
                    std::string& error) {
    // The text must be JSON in its own right, so a string value needs its quotes. With exceptions
    // off, a parse failure shows as a discarded value.
    const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        error = "not a JSON value: " + std::string(json);
        return false;
    }
    // Two flags, because an unknown name and a value that does not fit are different failures; for
    // the latter, the message from ApplyValue must survive.
    bool found = false;
    bool ok = false;
    ForEachField(record, [&](const char* name, auto& target) {
        // The walk cannot be broken off, so the fields after the match are skipped here.
        if (found || field != name) return;
        found = true;
        ok = ApplyValue(target, value, field, Strictness::HoldFloats, error);
    });
    if (!found) {
        error = "no record field named " + std::string(field);
        return false;
    }
    return ok;
}

bool RecordFromJson(std::string_view json, PlayerStatsInstance& record, std::string& error) {
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "the JSON is not an object";
        return false;
    }
    // The record drives the walk, not the JSON, which is why unknown members go unnoticed and {}
    // succeeds without changing anything.
    bool ok = true;
    ForEachField(record, [&](const char* name, auto& target) {
        // After the first failure the remaining fields are left alone, which also keeps that
        // failure's message.
        if (!ok) return;
        const auto member = parsed.find(name);
        if (member == parsed.end()) return;
        ok = ApplyValue(target, *member, name, Strictness::RefuseOutOfRange, error);
    });
    return ok;
}

}  // namespace stickguard
