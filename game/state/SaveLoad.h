#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/state/PlayerStatsInstance.h"
#include "game/state/StoredKeys.h"

namespace platform {
class Culture;
class PrefStore;
}  // namespace platform

namespace stickguard {

// The local save: the player record kept in the preference store under 51 keys, each with its kind and
// its default for a missing key. This is the transaction code under the game's face on the store
// (SaveStore), which PlayerStats calls on start-up, pause and quit, the cloud load after it has written
// the keys.
//
// Number texts (money, gains, attack and defense) are written in the general numeric form of the culture
// (at most 15 significant digits, "1E+20", the culture's decimal separator) and read with either
// separator, in the culture given.

// Fills the record from the store in load order (the key table, StoredKeys.h), in one read transaction
// that takes no write lock. Fields the store does not keep stay as they were. An array of another length
// than the game indexes is padded with zeros or cut to it, a damaged array reads as zeros, and a value of
// the wrong kind or a number text that cannot be read keeps its default; each logs one line and is named
// in `report`. Changes nothing in the store. When the store cannot be read at all it throws
// platform::PrefStoreError (busy() when another program holds it) and leaves the record untouched.
// What a load found besides the values: the keys whose stored rows it could not use as they are (a value
// of the wrong kind, a number text that is no number, an array that does not decode or is too long).
struct LoadReport {
    std::vector<std::string> unusableKeys;
};

void LoadPlayerStats(platform::PrefStore& store, PlayerStatsInstance& record,
                     const platform::Culture& culture, LoadReport* report = nullptr);

// Writes the 49 saved keys in save order as one transaction, with `nowSeconds` (the wall clock) under
// "lastTime". If the store refuses any write, nothing of this save lands: the previous save stays whole,
// one error line is logged with the first cause (also handed back in `firstError`) and the result is
// false.
// `keepAside`: keys whose stored rows are first copied into the store's quarantine, in the same
// transaction, so that the save never overwrites a row the load could not use without keeping it.
// `keys`: the rows to write, in this order (the cloud load writes all but the last).
bool SavePlayerStats(platform::PrefStore& store, const PlayerStatsInstance& record, int32_t nowSeconds,
                     const platform::Culture& culture, std::string* firstError = nullptr,
                     const std::vector<std::string>& keepAside = {},
                     std::span<const StoredKey* const> keys = SavedKeys());

}  // namespace stickguard
