#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class PrefStore;
}

namespace stickguard {

// How booleans, 64-bit integers and integer arrays sit in the preference store, which itself keeps only
// 32-bit ints, floats and strings. These layouts are a stored format shared by the local save and the
// cloud load, so every byte is fixed:
// - a boolean is the integer 1 or 0 under the key; only 1 reads as true;
// - a 64-bit integer is two integers, key + "_lowBits" (bits 0-31) and key + "_highBits" (bits 32-63),
//   each holding the bit pattern of its half;
// - an integer array is a string under the key: Base64 of one type byte (1 = Int32) followed by each
//   element as four little-endian bytes.
// Stateless: every call goes straight to the store it is given.
class StoredValues {
  public:
    // True when the store took the write, false when it refused it.
    static bool SetStoredBool(platform::PrefStore& store, std::string_view key, bool value);
    static bool GetStoredBool(platform::PrefStore& store, std::string_view key, bool defaultValue);

    // Writes "_lowBits", then "_highBits", inside one transaction scope, so both halves land or neither
    // does. A refused write propagates the store's error.
    static void SetStoredLong(platform::PrefStore& store, std::string_view key, int64_t value);
    // Each half missing takes the matching half of the default.
    static int64_t GetStoredLong(platform::PrefStore& store, std::string_view key, int64_t defaultValue);

    // True when the store took the string, false when it refused it.
    static bool SetStoredIntArray(platform::PrefStore& store, std::string_view key,
                                  std::span<const int32_t> values);
    // A missing key gives `defaultSize` copies of `defaultValue`. A stored entry gives its own elements,
    // whatever their count; one that is damaged (not Base64, a length that does not fit, a type byte that
    // is not Int32) logs one error line and gives an empty array.
    // The stored text of an integer array, and the array a stored text holds: none for a damaged text,
    // after the one error line the reading logs for it (named after `key`).
    static std::string EncodeIntArray(std::span<const int32_t> values);
    static std::optional<std::vector<int32_t>> DecodeIntArray(std::string_view key, std::string_view text);

    static std::vector<int32_t> GetStoredIntArray(platform::PrefStore& store, std::string_view key,
                                                  int32_t defaultValue, size_t defaultSize);
};

}  // namespace stickguard
