// The game on values at the edges of what a record can hold: arrays shorter than the game's slots,
// counters at the 32-bit limits, levels far outside the game's range, and texts that are not UTF-8.
// None of them may crash the game or wrap a number around.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "game/state/RecordFields.h"
#include "game/state/RecordJson.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class RecordBounds : public GameFixture {
  protected:
    template <class Change>
    void ForEachArray(Change change) {
        ForEachField(record(), [&](const char*, auto& value) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::vector<int32_t>>)
                change(value);
        });
    }
};

TEST_F(RecordBounds, ArraysShorterThanTheGameSlotsReadAsNothingBoughtThroughASeriesAndARestart) {
    // As a damaged save or an old version could leave them: every array empty.
    ForEachArray([](std::vector<int32_t>& array) { array = std::vector<int32_t>(); });
    session->Tick(2);
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_EQ(record().actualExperience, 1) << "no experience upgrade in a missing slot";
    // Saved and read back as they are; the start-up reads the same slots again.
    Restart();
    session->Tick(2);
    StartSeries();
    EXPECT_TRUE(BlockNextWeapon());
}

TEST_F(RecordBounds, ExperienceAndSkillPointsAtTheLimitHoldThereInsteadOfWrapping) {
    record().playerLevel = 5;
    record().experienceForNextLevel = ExperienceForLevel(5);
    record().actualExperience = kMax;
    record().skillPoints = kMax;
    record().otherUpgradesUnlock[4] = kMax;  // the experience bonus at its limit too
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_EQ(record().playerLevel, 6);
    EXPECT_EQ(record().actualExperience, kMax - ExperienceForLevel(5));
    EXPECT_EQ(record().skillPoints, kMax);
}

TEST(ExperienceForLevel, LevelsFarOutsideTheGameHoldAtTheLimits) {
    struct Case {
        int32_t level;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 10}, {1, 11}, {2, 14}, {99, 207}, {100, 210}, {kMax, kMax}, {kMin, kMin}, {-7, -3},
    };
    for (const Case& c : cases) EXPECT_EQ(ExperienceForLevel(c.level), c.expected) << c.level;
}

TEST_F(RecordBounds, AStoredLevelAtEitherLimitStartsAndPlays) {
    for (int32_t level : {kMax, kMin}) {
        record().playerLevel = level;
        // Both specializations picked and the fights announced, so that no modal panel of the unlocks
        // holds the series back at a high level.
        record().chosedClass = {1, 1};
        record().showedInformations = 1;
        Restart();
        EXPECT_EQ(record().playerLevel, level);
        EXPECT_EQ(record().experienceForNextLevel, level > 0 ? kMax : kMin);
        StartSeries();
        ASSERT_TRUE(BlockNextWeapon()) << level;
        EXPECT_GE(record().actualExperience, 0) << level;
        ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 600));
        session->Tick();
    }
}

TEST_F(RecordBounds, TheRecordOfALanguageThatIsNotUtf8IsStillOneLineOfJson) {
    record().language = "pl\xff\xfe";
    std::string text;
    ASSERT_NO_THROW(text = RecordToJson(record()));
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text;
    EXPECT_EQ(parsed["language"], "pl\u00ff\u00fe");
    EXPECT_NE(text.find(R"("language":"pl\u00ff\u00fe")"), std::string::npos) << text;
}

TEST_F(RecordBounds, SettingAnArrayOfTheWrongLengthIsRefusedAndTheRecordKeepsItsArray) {
    struct Case {
        const char* field;
        const char* json;
    };
    const Case cases[] = {
        {"otherUpgradesUnlock", "[]"},
        {"otherUpgradesUnlock", "[1,2,3]"},
        {"otherUpgradesUnlock", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"},
        {"throwItemUnlock", "[1]"},
        {"chosedClass", "[0,0,0]"},
        {"actualItemLevel", "[]"},
    };
    for (const Case& c : cases) {
        const std::string before = RecordToJson(record());
        std::string error;
        EXPECT_FALSE(SetRecordField(record(), c.field, c.json, error)) << c.field << " " << c.json;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find("values"), std::string::npos) << error;
        EXPECT_EQ(RecordToJson(record()), before);
    }
    std::string error;
    EXPECT_TRUE(SetRecordField(record(), "chosedClass", "[1,0]", error)) << error;
    EXPECT_EQ(record().chosedClass, (std::vector<int32_t>{1, 0}));
    session->Tick(2);
}

TEST_F(RecordBounds, AFloatFieldSetBeyondItsRangeHoldsAtTheLargestFloat) {
    std::string error;
    ASSERT_TRUE(SetRecordField(record(), "sfxVolume", "1e300", error)) << error;
    EXPECT_EQ(record().sfxVolume, std::numeric_limits<float>::max());
    ASSERT_TRUE(SetRecordField(record(), "idleGainBoost", "-1e300", error)) << error;
    EXPECT_EQ(record().idleGainBoost, std::numeric_limits<float>::lowest());
}

}  // namespace
}  // namespace stickguard::testing
