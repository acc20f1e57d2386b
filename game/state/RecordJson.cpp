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
    char buffer[40];
    const auto result = engine::charconv::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

struct JsonWriter {
    std::string& out;
    bool first = true;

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

template <class Integer>
bool FitInteger(const nlohmann::json& value, Integer& out) {
    if (value.is_number_integer()) {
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
    size_t length = 0;
    ForEachField(fresh, [&](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::vector<int32_t>>) {
            if (field == name) length = value.size();
        }
    });
    return length;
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
    const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        error = "not a JSON value: " + std::string(json);
        return false;
    }
    bool found = false;
    bool ok = false;
    std::string lengthError;
    ForEachField(record, [&](const char* name, auto& target) {
        if (found || field != name) return;
        found = true;
        using Value = std::remove_reference_t<decltype(target)>;
        if constexpr (std::is_same_v<Value, bool>) {
            if (value.is_boolean()) {
                target = value.get<bool>();
                ok = true;
            }
        } else if constexpr (std::is_same_v<Value, std::string>) {
            if (value.is_string()) {
                target = value.get<std::string>();
                ok = true;
            }
        } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
            // The game indexes every array by slot, so an array keeps its length.
            const size_t length = ArrayLength(field);
            if (value.is_array() && value.size() != length) {
                lengthError = std::string(field) + " needs " + std::to_string(length) + " values, not " +
                              std::to_string(value.size());
            } else if (value.is_array()) {
                std::vector<int32_t> items;
                ok = true;
                for (const auto& item : value) {
                    int32_t v = 0;
                    if (!FitInteger(item, v)) ok = false;
                    items.push_back(v);
                }
                if (ok) target = std::move(items);
            }
        } else if constexpr (std::is_floating_point_v<Value>) {
            if (value.is_number()) {
                if constexpr (std::is_same_v<Value, float>)
                    target = engine::SaturatingFloat(value.get<double>());
                else
                    target = value.get<double>();
                ok = true;
            }
        } else {
            ok = FitInteger(value, target);
        }
    });
    if (!found) {
        error = "no record field named " + std::string(field);
        return false;
    }
    if (!lengthError.empty()) {
        error = lengthError;
        return false;
    }
    if (!ok) {
        error = "value " + std::string(json) + " does not fit field " + std::string(field);
        return false;
    }
    return true;
}

}  // namespace stickguard
