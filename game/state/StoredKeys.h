#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// How one stored key sits in the preference store (which keeps 32-bit ints, 32-bit floats and strings):
enum class StoredEncoding {
    Bool,        // the integer 1 or 0; only 1 reads as true
    Int,         // one integer
    WideInt,     // one integer, widened with sign into a 64-bit field
    Long,        // two integers, key + "_lowBits" and key + "_highBits"
    Float,       // one float
    String,      // one string
    IntArray,    // one string: Base64 of a type byte and little-endian elements (StoredValues)
    NumberText,  // one string: a decimal number in the culture's general form (15 significant digits)
};

// "bool", "int", "int (64-bit field)", "64-bit", "float", "string", "int array" or "number text".
std::string_view StoredEncodingName(StoredEncoding encoding);

// The record field a key fills, as a pointer to that member.
using StoredMember =
    std::variant<bool PlayerStatsInstance::*, int32_t PlayerStatsInstance::*, int64_t PlayerStatsInstance::*,
                 float PlayerStatsInstance::*, double PlayerStatsInstance::*,
                 std::string PlayerStatsInstance::*, std::vector<int32_t> PlayerStatsInstance::*>;

// One row of the key table: the stored key, the record field it fills, its encoding, its default when the
// key is missing, and its place in the load and in the save.
struct StoredKey {
    std::string_view key;
    std::string_view field;  // the record field's name, as the record's field list spells it
    StoredMember member;
    StoredEncoding encoding;
    double defaultNumber = 0.0;    // bool (1 or 0), int, 64-bit, float; the element value of an array
    std::string_view defaultText;  // number texts: the stored default text ("0", "1")
    size_t arraySize = 0;          // int arrays: the length the game indexes
    int loadStep = 0;              // 1 to 51
    int saveStep = 0;              // 1 to 49; 0: the save does not write it (its owner writes it at once)
    bool savesTheClock = false;    // the save writes the wall clock here, not the field
};

inline constexpr size_t kStoredKeyCount = 51;
inline constexpr size_t kSavedKeyCount = 49;

// The one list of stored keys, in load order. The load, the save, the driver's `prefs keys`, and the cloud
// and text forms read it.
std::span<const StoredKey> StoredKeys();
// The 49 keys the save writes, in save order.
std::span<const StoredKey* const> SavedKeys();
// The keys a cloud load writes: the save's first 48, all but "showedStartTip", in save order.
std::span<const StoredKey* const> CloudLoadKeys();
// The row of `key`, or none.
const StoredKey* FindStoredKey(std::string_view key);

// Sets every stored field of the record to its key's default (what a first start shows); fields that
// are not stored stay as they are.
void ApplyStoredDefaults(PlayerStatsInstance& record);

}  // namespace stickguard
