#pragma once

#include <cstdint>

#include "game/state/PlayerStatsInstance.h"

namespace platform {
class Culture;
}

namespace stickguard {

// The local save: the player record kept in the current preference store (platform::Prefs) under 51 keys,
// each with its kind and its default for a missing key. PlayerStats calls these on start-up, pause and
// quit, the cloud load after it has written the keys.
//
// Number texts (money, gains, attack and defense) are written in the general numeric form of the culture
// (at most 15 significant digits, "1E+20", the culture's decimal separator) and read with either
// separator. The Culture overloads take the culture to use; the others use platform::Culture::Current().

// Fills the record from the store in load order. Fields the store does not keep stay as they were. An
// array shorter than the size the game indexes is padded with zeros, and a number text that cannot be
// read keeps its default; each logs one line. Changes nothing in the store. When the store cannot be read
// at all it throws platform::PrefStoreError and leaves the record untouched.
void LoadPlayerStats(PlayerStatsInstance& record);
void LoadPlayerStats(PlayerStatsInstance& record, const platform::Culture& culture);

// Writes the 49 saved keys in save order as one transaction, with `nowSeconds` (the wall clock) under
// "lastTime". If the store refuses any write, nothing of this save lands: the previous save stays whole,
// one error line is logged and the result is false.
bool SavePlayerStats(const PlayerStatsInstance& record, int32_t nowSeconds);
bool SavePlayerStats(const PlayerStatsInstance& record, int32_t nowSeconds, const platform::Culture& culture);

}  // namespace stickguard
