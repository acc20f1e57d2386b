/*
 * Packs bools, 64-bit integers and integer arrays into the ints and strings that the preference
 * store keeps, and unpacks them again. A 64-bit value is split over two suffixed keys, and an
 * array becomes one Base64 string. The bool and array setters turn a store refusal into false,
 * while the 64-bit setter and the getters let PrefStoreError reach the caller.
 */
#include "game/state/StoredValues.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/serial/Base64.h"

namespace stickguard {
namespace {

// The element type code of an integer-array block; the only one the game writes.
constexpr uint8_t int32TypeCode = 1;

std::string WithSuffix(std::string_view key, std::string_view suffix) {
    std::string full;
    full.reserve(key.size() + suffix.size());
    full += key;
    full += suffix;
    return full;
}

}  // namespace

bool StoredValues::SetStoredBool(platform::PrefStore& store, std::string_view key, bool value) {
    try {
        store.SetInt(key, value ? 1 : 0);
        return true;
    } catch (const platform::PrefStoreError&) {
        return false;
    }
}

// The default passes through the same 1 or 0 form as a stored value, and a stored 2 reads as
// false.
bool StoredValues::GetStoredBool(platform::PrefStore& store, std::string_view key, bool defaultValue) {
    return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Splits the bits as unsigned: 4294967301 is stored as low 5 and high 1, and -1 as -1 in both
// halves.
void StoredValues::SetStoredLong(platform::PrefStore& store, std::string_view key, int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    // The halves must land together, since a new low half beside an old high half would read as a
    // number that was never saved.
    platform::PrefTransaction bothHalves(store);
    store.SetInt(WithSuffix(key, "_lowBits"), static_cast<int32_t>(static_cast<uint32_t>(bits)));
    store.SetInt(WithSuffix(key, "_highBits"), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    bothHalves.Commit();
}

int64_t StoredValues::GetStoredLong(platform::PrefStore& store, std::string_view key, int64_t defaultValue) {
    const auto defaultBits = static_cast<uint64_t>(defaultValue);
    // Going through uint32_t stops sign extension: a low half stored as -1 would otherwise set the
    // upper 32 bits as well.
    const auto low = static_cast<uint32_t>(
        store.GetInt(WithSuffix(key, "_lowBits"), static_cast<int32_t>(static_cast<uint32_t>(defaultBits))));
    const auto high = static_cast<uint32_t>(store.GetInt(
        WithSuffix(key, "_highBits"), static_cast<int32_t>(static_cast<uint32_t>(defaultBits >> 32))));
    return static_cast<int64_t>((uint64_t{high} << 32) | uint64_t{low});
}

std::string StoredValues::EncodeIntArray(std::span<const int32_t> values) {
    // One type byte and four bytes per element: three values take 13 bytes, and an empty array
    // still takes one, so it decodes as empty and not as corrupt.
    std::vector<uint8_t> block(1 + 4 * values.size());
    block[0] = int32TypeCode;
    for (size_t i = 0; i < values.size(); ++i) {
        // Little-endian by arithmetic, whatever the processor's byte order.
        const auto bits = static_cast<uint32_t>(values[i]);
        // The lowest byte goes first: 258 becomes 2, 1, 0, 0.
        for (size_t b = 0; b < 4; ++b) block[1 + 4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    return platform::Base64Encode(block);
}

std::optional<std::vector<int32_t>> StoredValues::DecodeIntArray(std::string_view key,
                                                                 std::string_view text) {
    const std::optional<std::vector<uint8_t>> block = platform::Base64Decode(text);
    // Text that is not Base64 at all is as damaged as a block of the wrong length.
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        engine::LogError(WithSuffix("Corrupt preference file for ", key));
        return std::nullopt;
    }
    // The length check comes first, so byte 0 is known to exist here.
    if ((*block)[0] != int32TypeCode) {
        engine::LogError(std::string(key) + " is not a " + "Int32" + " array");
        return std::nullopt;
    }
    std::vector<int32_t> values((block->size() - 1) / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        uint32_t bits = 0;
        for (size_t b = 0; b < 4; ++b) bits |= uint32_t{(*block)[1 + 4 * i + b]} << (8 * b);
        values[i] = static_cast<int32_t>(bits);
    }
    return values;
}

bool StoredValues::SetStoredIntArray(platform::PrefStore& store, std::string_view key,
                                     std::span<const int32_t> values) {
    try {
        store.SetString(key, EncodeIntArray(values));
        return true;
    } catch (const platform::PrefStoreError&) {
        return false;
    }
}

// A missing key gives defaultSize copies of the default, but a damaged one gives an empty vector.
// A stored array keeps its own length, so callers must not count on defaultSize elements.
std::vector<int32_t> StoredValues::GetStoredIntArray(platform::PrefStore& store, std::string_view key,
                                                     int32_t defaultValue, size_t defaultSize) {
    if (!store.HasKey(key)) return std::vector<int32_t>(defaultSize, defaultValue);
    return DecodeIntArray(key, store.GetString(key, "")).value_or(std::vector<int32_t>{});
}

}  // namespace stickguard
