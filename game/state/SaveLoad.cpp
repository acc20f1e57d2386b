/*
 * Loads the player record from the preference store and saves it back, one row of the key table at
 * a time. Loader and WriteRow are mirror images: each switches on a row's encoding, so a change to
 * one stored form has to be made in both. Loading replaces what it cannot use with defaults and
 * lists those keys in a report; saving takes such a list and quarantines the rows before it writes
 * over them. A load reads inside one read transaction, and a save writes inside one write
 * transaction.
 */
#include "game/state/SaveLoad.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredValues.h"
#include "platform/device/Culture.h"
#include "platform/prefs/PrefStore.h"

namespace stickguard {
namespace {

using Found = platform::PrefLookup::Found;
using R = PlayerStatsInstance;

// Builds the names of the two rows that hold one 64-bit value, such as a key followed by
// "_lowBits".
std::string Joined(std::string_view key, std::string_view suffix) {
    std::string full(key);
    full += suffix;
    return full;
}

std::string ShownNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Reads the rows of the key table into a record, telling apart a missing key (its default, silently)
// from a stored row the game cannot use (its default, one log line, and the key reported so that the
// row is kept aside before a save overwrites it).
class Loader {
  public:
    // The store and culture are held by reference and must outlive the loader. `report` may be
    // null, and then unusable keys are only logged.
    Loader(platform::PrefStore& store, const platform::Culture& culture, LoadReport* report)
        : store_(store), culture_(culture), report_(report) {}

    void Load(const StoredKey& row, R& r) {
        // The encoding and the member pointer's type in a row must agree, since std::get throws
        // std::bad_variant_access when they do not.
        switch (row.encoding) {
            case StoredEncoding::Bool:
                // Only a stored 1 means true; another integer, such as 2, reads as false without a
                // log line.
                r.*std::get<bool R::*>(row.member) =
                    Int(row.key, row.defaultNumber == 1.0 ? 1 : 0, "bool") == 1;
                break;
            case StoredEncoding::Int:
                r.*std::get<int32_t R::*>(row.member) =
                    Int(row.key, static_cast<int32_t>(row.defaultNumber), "int");
                break;
            // The field has 64 bits but its row is a plain 32-bit integer, which widens with its
            // sign.
            case StoredEncoding::WideInt:
                r.*std::get<int64_t R::*>(row.member) =
                    Int(row.key, static_cast<int32_t>(row.defaultNumber), "int");
                break;
            case StoredEncoding::Long: {
                // The store's integers have 32 bits, so a 64-bit value lives in two rows. The
                // default is split the same way, and a half that is missing or of another kind
                // takes the matching half of the default.
                const auto defaultBits = static_cast<uint64_t>(static_cast<int64_t>(row.defaultNumber));
                const auto low = static_cast<uint32_t>(
                    Int(Joined(row.key, "_lowBits"), static_cast<int32_t>(static_cast<uint32_t>(defaultBits)),
                        "int"));
                const auto high = static_cast<uint32_t>(
                    Int(Joined(row.key, "_highBits"),
                        static_cast<int32_t>(static_cast<uint32_t>(defaultBits >> 32)), "int"));
                // Both halves are made unsigned before they are joined. A low half stored as -1
                // stands for 0xFFFFFFFF; widened with its sign it would flood the high half with
                // ones. With high 1 and low 5 the result is 4294967301.
                r.*std::get<int64_t R::*>(row.member) =
                    static_cast<int64_t>((uint64_t{high} << 32) | uint64_t{low});
                break;
            }
            case StoredEncoding::Float: {
                const auto defaultValue = static_cast<float>(row.defaultNumber);
                const platform::PrefLookup found = store_.Lookup(row.key, platform::PrefKind::Float);
                float value = defaultValue;
                // A missing row matches neither branch and leaves the default without a log line.
                if (found.found == Found::Value) {
                    value = std::get<float>(found.value);
                } else if (found.found == Found::OtherKind) {
                    WrongKind(row.key, found, "float", ShownNumber(defaultValue));
                }
                r.*std::get<float R::*>(row.member) = value;
                break;
            }
            case StoredEncoding::String:
                r.*std::get<std::string R::*>(row.member) =
                    Text(row.key, row.defaultText).value_or(std::string(row.defaultText));
                break;
            case StoredEncoding::IntArray:
                r.*std::get<std::vector<int32_t> R::*>(row.member) = Array(row);
                break;
            case StoredEncoding::NumberText:
                r.*std::get<double R::*>(row.member) = NumberText(row);
                break;
        }
    }

  private:
    // The key is the name of the stored row itself, so half of a split value is reported with its
    // suffix.
    void Unusable(std::string_view key) {
        if (report_ != nullptr) report_->unusableKeys.emplace_back(key);
    }

    // A row of another kind is not converted, even where that would be possible: it is logged,
    // reported, and the caller goes on with the default.
    void WrongKind(std::string_view key, const platform::PrefLookup& found, std::string_view kind,
                   const std::string& defaultShown) {
        engine::LogWarning("Stored \"" + std::string(key) + "\" is " + found.stored + ", not a " +
                           std::string(kind) + "; using the default " + defaultShown);
        Unusable(key);
    }

    // Serves every encoding kept in integer rows, the bools and split values included. `kind` only
    // words the log line.
    int32_t Int(std::string_view key, int32_t defaultValue, std::string_view kind) {
        const platform::PrefLookup found = store_.Lookup(key, platform::PrefKind::Int);
        if (found.found == Found::Value) return std::get<int32_t>(found.value);
        if (found.found == Found::OtherKind) WrongKind(key, found, kind, std::to_string(defaultValue));
        return defaultValue;
    }

    // The stored text, or none for a missing key or a row of another kind (which is logged).
    std::optional<std::string> Text(std::string_view key, std::string_view defaultShown) {
        platform::PrefLookup found = store_.Lookup(key, platform::PrefKind::String);
        if (found.found == Found::Value) return std::get<std::string>(std::move(found.value));
        if (found.found == Found::OtherKind)
            WrongKind(key, found, "string", "\"" + std::string(defaultShown) + "\"");
        return std::nullopt;
    }

    std::vector<int32_t> Array(const StoredKey& row) {
        const auto element = static_cast<int32_t>(row.defaultNumber);
        platform::PrefLookup found = store_.Lookup(row.key, platform::PrefKind::String);
        // A missing array is normal, as on a first start, so it gets its full length at once and
        // skips the length warnings below.
        if (found.found == Found::Missing) return std::vector<int32_t>(row.arraySize, element);
        std::vector<int32_t> values;
        if (found.found == Found::OtherKind) {
            WrongKind(row.key, found, "int array", std::to_string(row.arraySize) + " zeros");
            return std::vector<int32_t>(row.arraySize, element);
        }
        if (std::optional<std::vector<int32_t>> decoded =
                StoredValues::DecodeIntArray(row.key, std::get<std::string>(found.value))) {
            values = std::move(*decoded);
        } else {
            // `values` is still empty here, so the padding below brings it to full length.
            Unusable(row.key);  // a damaged entry reads as empty, then padded
        }
        // The game indexes every array up to its length, so a stored array of another length is brought
        // to it; entries beyond it are kept aside with the row before a save drops them.
        if (values.size() < row.arraySize) {
            engine::LogWarning("Stored array \"" + std::string(row.key) + "\" has " +
                               std::to_string(values.size()) + " of " + std::to_string(row.arraySize) +
                               " entries; padded with 0");
            // With 3 stored entries and an `arraySize` of 8, five zeros are added. Nothing stored
            // is lost by that, so a short array that decoded well is not reported.
            values.resize(row.arraySize, 0);
        } else if (values.size() > row.arraySize) {
            engine::LogWarning("Stored array \"" + std::string(row.key) + "\" has " +
                               std::to_string(values.size()) + " of " + std::to_string(row.arraySize) +
                               " entries; the extra ones are kept aside");
            values.resize(row.arraySize);
            // Cutting does lose entries, so the key is reported for the next save to keep the full
            // row.
            Unusable(row.key);
        }
        return values;
    }

    // Amounts are stored as text, which is parsed by the rules of the culture given to the load.
    // It has to understand what FormatGeneral wrote at the save.
    double NumberText(const StoredKey& row) {
        const std::optional<std::string> text = Text(row.key, row.defaultText);
        if (!text) {
            // Missing, or of another kind (already logged).
            return culture_.ParseNumber(row.defaultText).value_or(row.defaultNumber);
        }
        // NaN and the infinities parse, but no amount the game keeps is one: once loaded they would
        // stay for good (every sum with them is one again) and go back at the next save.
        const std::optional<double> value = culture_.ParseNumber(*text);
        if (value && std::isfinite(*value)) return *value;
        // At most 40 bytes of the text are quoted, so a damaged row cannot flood the log. The
        // wording tells a value that parsed but is not finite from text that is no number.
        engine::LogWarning("Stored number \"" + std::string(row.key) + "\" holds \"" + text->substr(0, 40) +
                           "\", which is no " + (value ? "finite " : "") + "number; using " +
                           std::string(row.defaultText));
        Unusable(row.key);
        return row.defaultNumber;
    }

    platform::PrefStore& store_;
    const platform::Culture& culture_;
    LoadReport* report_;
};

// Writes one row in the form Loader::Load expects. Exceptions from the store are not handled here;
// they pass up to SavePlayerStats and end the save.
void WriteRow(platform::PrefStore& store, const StoredKey& row, const R& r, int32_t nowSeconds,
              const platform::Culture& culture) {
    switch (row.encoding) {
        case StoredEncoding::Bool:
            store.SetInt(row.key, r.*std::get<bool R::*>(row.member) ? 1 : 0);
            break;
        case StoredEncoding::Int:
            store.SetInt(row.key, r.*std::get<int32_t R::*>(row.member));
            break;
        // For the clock row `nowSeconds` replaces the record's value, but the record is const
        // here: its own field keeps the old time unless the caller updates it. Other rows of this
        // kind are cut to 32 bits.
        case StoredEncoding::WideInt:
            // Only "lastTime" is saved of these, and it holds the clock of the save.
            store.SetInt(row.key, row.savesTheClock
                                      ? nowSeconds
                                      : static_cast<int32_t>(r.*std::get<int64_t R::*>(row.member)));
            break;
        case StoredEncoding::Long: {
            // The value is split as unsigned, so the shift brings in zeros for negative numbers
            // too. A value of -1 gives two halves that are each stored as -1.
            const auto bits = static_cast<uint64_t>(r.*std::get<int64_t R::*>(row.member));
            store.SetInt(Joined(row.key, "_lowBits"), static_cast<int32_t>(static_cast<uint32_t>(bits)));
            store.SetInt(Joined(row.key, "_highBits"),
                         static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
            break;
        }
        case StoredEncoding::Float:
            store.SetFloat(row.key, r.*std::get<float R::*>(row.member));
            break;
        case StoredEncoding::String:
            store.SetString(row.key, r.*std::get<std::string R::*>(row.member));
            break;
        case StoredEncoding::IntArray:
            store.SetString(row.key,
                            StoredValues::EncodeIntArray(r.*std::get<std::vector<int32_t> R::*>(row.member)));
            break;
        case StoredEncoding::NumberText: {
            // The text goes into a fixed buffer and is passed on by its returned length, with no
            // reliance on a terminating zero.
            std::array<char, platform::Culture::generalTextCapacity> text;
            const size_t length = culture.FormatGeneral(r.*std::get<double R::*>(row.member), text);
            store.SetString(row.key, std::string_view(text.data(), length));
            break;
        }
    }
}

}  // namespace

void LoadPlayerStats(platform::PrefStore& store, PlayerStatsInstance& target,
                     const platform::Culture& culture, LoadReport* report) {
    // Starting from a copy means that fields without a row in the key table keep the values
    // `target` came with.
    PlayerStatsInstance r = target;  // the record changes only once every key has been read
    // Collected locally, so an exception on the way leaves the caller's report as untouched as its
    // record.
    LoadReport found;
    {
        platform::PrefReadTransaction snapshot(store);  // one consistent view of one save, no write lock
        // The loader lives inside the block, so all its lookups fall within the snapshot, which
        // ends before the result is handed over.
        Loader loader(store, culture, &found);
        for (const StoredKey& row : StoredKeys()) loader.Load(row, r);
    }
    target = std::move(r);
    // The caller's report is replaced, not added to: keys from an earlier load are gone
    // afterwards.
    if (report != nullptr) *report = std::move(found);
}

// Writes only the rows in `keys`, so a caller can save a part of the record. A refusal by the
// store comes back as false, with the cause in `firstError` if that is given; on success
// `firstError` is left as it was.
bool SavePlayerStats(platform::PrefStore& store, const PlayerStatsInstance& r, int32_t nowSeconds,
                     const platform::Culture& culture, std::string* firstError,
                     const std::vector<std::string>& keepAside, std::span<const StoredKey* const> keys) {
    try {
        platform::PrefTransaction save(store);
        // Has to come before the rows are written, as afterwards the old contents would already be
        // replaced. It belongs to the same transaction, so it stands or falls with the save.
        store.Quarantine(keepAside, nowSeconds);
        for (const StoredKey* row : keys) WriteRow(store, *row, r, nowSeconds, culture);
        // The last step: an exception in an earlier row skips it, and `save` is destroyed
        // uncommitted before the handler runs.
        save.Commit();
        return true;
    } catch (const platform::PrefStoreError& error) {
        // The first refusal ends the save here, so its cause is the one logged.
        engine::LogError(std::string("The game could not be saved, the previous save is kept: ") +
                         error.what());
        if (firstError != nullptr) *firstError = error.what();
        return false;
    }
}

}  // namespace stickguard
