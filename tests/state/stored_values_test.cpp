/*
 * Pins how int arrays, booleans and 64-bit integers are laid over the plain text and int rows of a
 * preference store. Values are written through StoredValues, looked at raw with the store's own
 * getters and then read back through StoredValues, so a layout changed alike in writer and reader
 * still fails. Damage is planted straight in the store to show what a read makes of it. The last
 * test swaps in a scripted store that refuses chosen keys.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/state/StoredValues.h"
#include "platform/TestSupport.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/ScriptedStore.h"

namespace {

using stickguard::StoredValues;
using testsupport::LogCapture;

class StoredValuesTest : public ::testing::Test {
  protected:
    std::unique_ptr<platform::SqlitePrefStore> store = platform::SqlitePrefStore::OpenInMemory();
};

// The layout is one type byte, 1, then four bytes for each element, all as Base64; no count is
// stored. {1, 2} gives 9 bytes and 12 characters, {} gives the type byte alone, and the count
// comes back as (bytes - 1) / 4.
TEST_F(StoredValuesTest, IntArraysHaveTheStoredByteLayout) {
    struct Case {
        std::vector<int32_t> values;
        const char* text;
    };
    const Case cases[] = {
        {{1, 2}, "AQEAAAACAAAA"},
        {{}, "AQ=="},
        {{-1}, "Af////8="},
        {{3, 0, 5}, "AQMAAAAAAAAABQAAAA=="},
        // Both ends of the range, little-endian: 0x80000000 and 0x7fffffff.
        {{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}, "AQAAAID///9/"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(StoredValues::SetStoredIntArray(*store, "array", c.values));
        EXPECT_EQ(store->GetString("array", ""), c.text);
        EXPECT_EQ(StoredValues::GetStoredIntArray(*store, "array", 9, 4), c.values) << c.text;
    }
}

// The arguments after the key are the fill value and the size, and they matter just for a missing
// key: 7, 3 gives {7, 7, 7}. A stored array of six is neither padded to 8 nor cut to 2.
TEST_F(StoredValuesTest, TheStoredCountWinsOverTheDefaultSize) {
    EXPECT_EQ(StoredValues::GetStoredIntArray(*store, "never", 0, 17), std::vector<int32_t>(17, 0));
    EXPECT_EQ(StoredValues::GetStoredIntArray(*store, "never", 7, 3), std::vector<int32_t>(3, 7));

    const std::vector<int32_t> six = {1, 2, 3, 4, 5, 6};
    StoredValues::SetStoredIntArray(*store, "six", six);
    EXPECT_EQ(StoredValues::GetStoredIntArray(*store, "six", 0, 8), six);
    EXPECT_EQ(StoredValues::GetStoredIntArray(*store, "six", 0, 2), six);

    StoredValues::SetStoredIntArray(*store, "empty", {});
    EXPECT_TRUE(StoredValues::GetStoredIntArray(*store, "empty", 0, 8).empty())
        << "empty, not the default array";
}

// A sound array has a byte length of 1 plus a multiple of 4, and type byte 1. Damage gives an
// empty array, not the two zeros asked for as the default, so it reads differently from a missing
// key.
TEST_F(StoredValuesTest, DamagedArraysLogOneLineAndReadAsEmpty) {
    struct Case {
        const char* stored;
        const char* line;
    };
    const Case cases[] = {
        {"", "Corrupt preference file for chosedClass"},             // length 0
        {"AQEA", "Corrupt preference file for chosedClass"},         // 3 bytes: 1 + 2
        {"AQEAAAAC", "Corrupt preference file for chosedClass"},     // 6 bytes: 1 + 5
        {"not base64!", "Corrupt preference file for chosedClass"},  // not Base64 at all
        {"AQEAAAA", "Corrupt preference file for chosedClass"},      // Base64 missing its padding
        {"AgEAAAA=", "chosedClass is not a Int32 array"},            // type byte 2
        {"AA==", "chosedClass is not a Int32 array"},                // type byte 0, no elements
    };
    for (const Case& c : cases) {
        store->SetString("chosedClass", c.stored);
        LogCapture log;
        EXPECT_TRUE(StoredValues::GetStoredIntArray(*store, "chosedClass", 0, 2).empty()) << c.stored;
        ASSERT_EQ(log.lines.size(), 1u) << c.stored;
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.lines[0].text, c.line) << c.stored;
        // The read must not repair the row, because a later save sets the original text aside.
        EXPECT_EQ(store->GetString("chosedClass", "?"), c.stored) << "the stored text is left as it was";
    }
    // An integer where an array belongs reads as the empty text.
    store->SetInt("shieldUnlock", 5);
    LogCapture log;
    EXPECT_TRUE(StoredValues::GetStoredIntArray(*store, "shieldUnlock", 0, 8).empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Corrupt preference file for shieldUnlock");
}

// The default stands in for a missing row alone. A stored int other than 1 is false, even when the
// default is true.
TEST_F(StoredValuesTest, BooleansAreOneOrZeroAndOnlyOneReadsTrue) {
    EXPECT_TRUE(StoredValues::SetStoredBool(*store, "flag", true));
    EXPECT_EQ(store->GetInt("flag", -9), 1);
    EXPECT_TRUE(StoredValues::GetStoredBool(*store, "flag", false));
    EXPECT_TRUE(StoredValues::SetStoredBool(*store, "flag", false));
    EXPECT_EQ(store->GetInt("flag", -9), 0);
    EXPECT_FALSE(StoredValues::GetStoredBool(*store, "flag", true));

    for (int32_t stored : {2, -1, 0, 100}) {
        store->SetInt("flag", stored);
        EXPECT_FALSE(StoredValues::GetStoredBool(*store, "flag", true)) << stored;
    }
    EXPECT_TRUE(StoredValues::GetStoredBool(*store, "missing", true));
    EXPECT_FALSE(StoredValues::GetStoredBool(*store, "missing", false));
}

// The low half is stored as a signed int and must be joined back without its sign: 2^31 has the
// low half -2147483648, and sign extension would turn the whole result into -2147483648. For
// 4102444800 the low half is 4102444800 - 2^32 = -192522496.
TEST_F(StoredValuesTest, LongsAreTwoHalvesWithTheSameBits) {
    struct Case {
        int64_t value;
        int32_t low;
        int32_t high;
    };
    const Case cases[] = {
        {0, 0, 0},
        {(int64_t{1} << 32) + 5, 5, 1},
        {-1, -1, -1},
        {int64_t{1} << 31, std::numeric_limits<int32_t>::min(), 0},
        {4102444800, -192522496, 0},  // 2100-01-01 in seconds: above 2^31
        {std::numeric_limits<int64_t>::min(), 0, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int64_t>::max(), -1, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        StoredValues::SetStoredLong(*store, "time", c.value);
        EXPECT_EQ(store->GetInt("time_lowBits", 7), c.low) << c.value;
        EXPECT_EQ(store->GetInt("time_highBits", 7), c.high) << c.value;
        EXPECT_FALSE(store->HasKey("time")) << "nothing under the bare key";
        EXPECT_EQ(StoredValues::GetStoredLong(*store, "time", 3), c.value);
    }
    // A missing half comes from the matching half of the default.
    const int64_t fallback = (int64_t{3} << 32) | 9;
    EXPECT_EQ(StoredValues::GetStoredLong(*store, "none", fallback), fallback);
    store->SetInt("half_lowBits", 7);
    EXPECT_EQ(StoredValues::GetStoredLong(*store, "half", fallback), (int64_t{3} << 32) | 7);
    store->DeleteKey("half_lowBits");
    // As a high half, -2 is 0xfffffffe; the low half 9 comes from the default, which gives the
    // expected bits.
    store->SetInt("half_highBits", -2);
    EXPECT_EQ(StoredValues::GetStoredLong(*store, "half", fallback),
              static_cast<int64_t>(0xfffffffe00000009ull));
}

TEST_F(StoredValuesTest, ALongAndAnIntOfTheSameNameAreIndependent) {
    store->SetInt("leftTrainingTime", 42);
    StoredValues::SetStoredLong(*store, "leftTrainingTime", 99);
    EXPECT_EQ(store->GetInt("leftTrainingTime", 0), 42);
    store->SetInt("leftTrainingTime", 43);
    EXPECT_EQ(StoredValues::GetStoredLong(*store, "leftTrainingTime", 0), 99);
}

// A single row answers a refusal with false, the pair with an exception. Here time_highBits is
// refused while time_lowBits would be accepted; a low half left behind would be joined with an old
// or default high half on the next read.
TEST(StoredValuesRefused, RefusedWritesReportFalseAndLandNothing) {
    testsupport::ScriptedStore store;
    store.refusedWrites = {"flag", "array", "time_highBits"};
    EXPECT_FALSE(StoredValues::SetStoredBool(store, "flag", true));
    EXPECT_FALSE(StoredValues::SetStoredIntArray(store, "array", std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(store.Inner().HasKey("flag"));
    EXPECT_FALSE(store.Inner().HasKey("array"));
    // The two halves land together or not at all.
    EXPECT_THROW(StoredValues::SetStoredLong(store, "time", 5), platform::PrefStoreError);
    EXPECT_FALSE(store.Inner().HasKey("time_lowBits"));
    EXPECT_TRUE(StoredValues::SetStoredBool(store, "other", true));
}

}  // namespace
