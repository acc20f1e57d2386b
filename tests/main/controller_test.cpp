// The main-screen controller outside the series: levels, the clock check, the back key, the daily
// prize entry, modal panels and the values a first start derives.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/main/Game.h"
#include "platform/prefs/PrefStore.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using ControllerTest = GameFixture;

// A level's price is taken from the experience and the rest is kept: level 0 costs 10, so 25
// leaves 15; level 1 costs 11, which leaves 4. Level 2 costs 14, so the third call finds too
// little and changes nothing.
TEST_F(ControllerTest, LevelUpGrantsOneLevelPerCallAndNoneAtTheCap) {
    record().actualExperience = 25;
    game().LevelUp();
    EXPECT_EQ(record().playerLevel, 1);
    EXPECT_EQ(record().actualExperience, 15);
    EXPECT_EQ(record().skillPoints, 1);
    EXPECT_EQ(record().experienceForNextLevel, 11);
    EXPECT_TRUE(Active("levelText"));
    game().LevelUp();
    EXPECT_EQ(record().playerLevel, 2);
    EXPECT_EQ(record().actualExperience, 4);
    EXPECT_EQ(record().experienceForNextLevel, 14);
    game().LevelUp();
    EXPECT_EQ(record().playerLevel, 2);

    // The label hides after 2 s of scaled time.
    session->Tick(119);
    // At 60 ticks a second the 2 s are 120 ticks. The checks fall on 119 and 121, so the test does
    // not depend on which side of tick 120 the label hides.
    EXPECT_TRUE(Active("levelText"));
    session->Tick(2);
    EXPECT_FALSE(Active("levelText"));

    // The requirement is set by hand because the level is written directly, without LevelUp to
    // refresh it. 100000 is far above the 210 needed, so only the cap can hold the level back.
    record().playerLevel = 100;
    record().actualExperience = 100000;
    record().experienceForNextLevel = ExperienceForLevel(100);
    game().LevelUp();
    EXPECT_EQ(record().playerLevel, 100);
    EXPECT_EQ(record().actualExperience, 100000);
}

TEST(ExperienceForLevel, MatchesTheClosedFormForEveryLevel) {
    for (int level = 0; level <= 100; ++level) {
        // The price climbs by 1 and 3 in turn: 10, 11, 14, 15, 18. The fixed values after the loop
        // pin both branches without the formula, for example 2 * 7 + 9 = 23.
        EXPECT_EQ(ExperienceForLevel(level), level % 2 == 0 ? 2 * level + 10 : 2 * level + 9) << level;
    }
    EXPECT_EQ(ExperienceForLevel(7), 23);
    EXPECT_EQ(ExperienceForLevel(99), 207);
    EXPECT_EQ(ExperienceForLevel(100), 210);
}

TEST_F(ControllerTest, AtLevelOneHundredABlockPaysMoneyButNoExperience) {
    record().playerLevel = 100;
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_DOUBLE_EQ(record().playerCash, 2.0);
    EXPECT_EQ(record().actualExperience, 0);
}

TEST_F(ControllerTest, TheClockCheckCatchesAClockSetBackAndStoresTheLatestTime) {
    const int32_t start = game().GetActualTime();
    EXPECT_EQ(record().savedCheatTime, start);  // checked once the record loaded
    EXPECT_EQ(session->store().GetInt("checkTime", 0), start);

    session->manualClock()->Advance(10);
    game().CheckCheat();
    EXPECT_EQ(record().savedCheatTime, start + 10);
    EXPECT_EQ(record().playerAbuse, 0);

    // The clock is now 3590 s before the start, behind the saved time. The check raises the flag
    // but keeps start + 10, since saving the earlier time would let the next check pass.
    session->manualClock()->Advance(-3600);
    game().CheckCheat();
    EXPECT_EQ(record().playerAbuse, 1);
    EXPECT_EQ(record().savedCheatTime, start + 10);

    // This brings the clock to start + 3610, past the saved time, so the saved time moves forward
    // again while the flag stays up.
    session->manualClock()->Advance(7200);
    game().CheckCheat();
    EXPECT_EQ(record().playerAbuse, 1);  // not cleared during the run
    EXPECT_EQ(record().savedCheatTime, game().GetActualTime());
}

TEST_F(ControllerTest, TheClockIsCheckedOnResumeEveryMinuteAndAfterARestart) {
    session->manualClock()->Advance(-100);
    session->Pause();
    session->Resume();
    EXPECT_EQ(record().playerAbuse, 1);

    Restart();
    EXPECT_EQ(record().playerAbuse, 1);  // the stored time is still ahead of the clock

    // The clock is now 400 s ahead of where the test began, so the check at loading finds nothing
    // wrong and the new run starts with the flag down.
    session->manualClock()->Advance(500);
    Restart();
    EXPECT_EQ(record().playerAbuse, 0);
    session->manualClock()->Advance(-300);
    // 59 s of ticks stay short of the one-minute check, so the clock set back goes unnoticed; the
    // next 61 s are sure to contain one.
    session->Tick(59 * 60);
    EXPECT_EQ(record().playerAbuse, 0);
    session->Tick(61 * 60);
    EXPECT_EQ(record().playerAbuse, 1);
}

TEST_F(ControllerTest, TwoBackKeyPressesWithinFiveSecondsQuit) {
    struct Case {
        int ticksBetween;
        bool quits;
    };
    for (const Case& c : {Case{4 * 60, true}, Case{6 * 60, false}}) {
        // Each case boots afresh, so the quit requested in the first cannot carry over into the
        // second.
        Boot(kStartClock);
        scene().input().PressKey(engine::Key::Escape);
        session->Tick();
        EXPECT_EQ(game().exitPush, 1);
        EXPECT_FALSE(scene().quitRequested());
        // One tick less here, since the tick after the second press makes up the count: the
        // presses are handled exactly 240 or 360 ticks apart, either side of the 300 that make
        // five seconds.
        session->Tick(c.ticksBetween - 1);
        scene().input().PressKey(engine::Key::Escape);
        session->Tick();
        EXPECT_EQ(scene().quitRequested(), c.quits) << c.ticksBetween << " ticks apart";
    }
}

TEST_F(ControllerTest, EachBackKeyPressOpensItsOwnWindowAndTheFirstToCloseResets) {
    scene().input().PressKey(engine::Key::Escape);
    session->Tick(3 * 60);
    // The first window closes 5 s after the first press; a press after that counts alone.
    session->Tick(2 * 60 + 1);
    EXPECT_EQ(game().exitPush, 0);
    scene().input().PressKey(engine::Key::Escape);
    session->Tick();
    EXPECT_EQ(game().exitPush, 1);
    EXPECT_FALSE(scene().quitRequested());
}

TEST_F(ControllerTest, TheDailyPrizeEntryNeedsOtherUpgradeFiveAndANewDay) {
    const int today = scene().clock().Today().day;
    // Picks a day that is certain to differ from today: 2 on the first of the month, otherwise 1.
    record().dailyRewardDay = today == 1 ? 2 : 1;
    session->Tick();
    EXPECT_FALSE(Active("dailyReward"));
    record().otherUpgradesUnlock[5] = 1;
    session->Tick();
    EXPECT_TRUE(Active("dailyReward"));
    record().dailyRewardDay = today;
    session->Tick();
    EXPECT_FALSE(Active("dailyReward"));
}

TEST_F(ControllerTest, ModalPanelsCountWhileShownAndNeverBelowZero) {
    engine::GameObject* panel = scene().CreateObject("testPanel");
    panel->AddComponent<GuiHandle>();
    // Switched off before it wakes, so that waking does not count it as shown.
    panel->SetActive(false);
    scene().Awaken(panel);
    EXPECT_EQ(record().guiActivated, 0);
    panel->SetActive(true);
    EXPECT_EQ(record().guiActivated, 1);
    // Zeroed by hand while the panel is still shown, so hiding it would take the count to -1 if
    // nothing held it at zero.
    record().guiActivated = 0;
    panel->SetActive(false);
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(ControllerTest, MusicVolumeAndQualityReachTheEngine) {
    game().SetMusic(0.25f);
    float volume = 0.0f;
    ASSERT_TRUE(game().music->GetFloat("volume", volume));
    EXPECT_FLOAT_EQ(volume, 0.25f);
    record().lowerSettings = true;
    game().QuatilitySet();
    EXPECT_EQ(scene().qualityLevel, 0);
    record().lowerSettings = false;
    game().QuatilitySet();
    EXPECT_EQ(scene().qualityLevel, 2);
}

TEST_F(ControllerTest, AFirstStartDerivesItsValuesFromTheDefaults) {
    EXPECT_EQ(record().maxDay, 1);
    EXPECT_FLOAT_EQ(record().priceMultipler, 1.0f);
    EXPECT_EQ(record().experienceForNextLevel, 10);
    EXPECT_DOUBLE_EQ(record().idleGain, 0.0);
    EXPECT_DOUBLE_EQ(record().clickGain, 2.0);
    EXPECT_DOUBLE_EQ(record().actualAttack, 0.0);
    EXPECT_DOUBLE_EQ(record().actualDefense, 0.0);
    EXPECT_DOUBLE_EQ(record().actualCritic, 0.0);
    EXPECT_DOUBLE_EQ(record().actualBlock, 0.0);
    // Ten seconds of ticks cover several income payments, each of an idle gain of 0.
    session->Tick(600);
    EXPECT_DOUBLE_EQ(record().playerCash, 0.0);  // the income tick adds nothing
}

TEST_F(ControllerTest, StoredUpgradesDeriveDaysPricesAndTheRequirementOncePerStart) {
    record().otherUpgradesUnlock[2] = 3;
    record().otherUpgradesUnlock[3] = 10;
    record().playerLevel = 7;
    Restart();
    EXPECT_EQ(record().maxDay, 4);
    // 1 day plus 3 upgrades gives 4, and ten price upgrades at 2% each give 0.8. The exact
    // comparison repeats the float arithmetic step by step; a plain 0.8f may differ in the last
    // bit, hence the looser check below.
    EXPECT_EQ(record().priceMultipler, 10.0f * -0.02f + 1.0f);
    EXPECT_FLOAT_EQ(record().priceMultipler, 0.8f);
    EXPECT_EQ(record().experienceForNextLevel, 23);
    Restart();
    // Adding the 3 upgrades to the earlier result instead of to the base would give 7 here.
    EXPECT_EQ(record().maxDay, 4);  // never added twice

    record().otherUpgradesUnlock[3] = 50;
    Restart();
    EXPECT_EQ(record().priceMultipler, 0.0f);
}

TEST_F(ControllerTest, DerivedValuesFollowTheirSourcesOnTheNextFrame) {
    record().basicCritic = 2.5f;
    record().charWeaponGivedCrict = 1.25f;
    record().weaponGivedIdleGain = 3.0;
    record().idleGainBoost = 2.0f;
    session->Tick();
    // 2.5 + 1.25 has an exact binary form, so plain equality is enough. The idle gain is the
    // weapon's 3 times the boost of 2.
    EXPECT_EQ(record().actualCritic, 3.75);
    EXPECT_DOUBLE_EQ(record().idleGain, 6.0);
    // And the one-second tick pays it.
    const double before = record().playerCash;
    // Sixty ticks hold exactly one payment wherever the second began, so the difference is a
    // single idle gain of 6.
    session->Tick(60);
    EXPECT_DOUBLE_EQ(record().playerCash - before, 6.0);
}

TEST_F(ControllerTest, TheMoneyDisplayShowsTheRecord) {
    record().playerCash = 1234.0;
    record().weaponGivedIdleGain = 0.0;
    session->Tick();
    // 1234 becomes 1.234 thousand, cut to two decimals. The gain labels are compared with their
    // size markup, which is part of the label's text.
    EXPECT_EQ(Label("cashText"), "$1.23K");
    EXPECT_EQ(Label("idleGainText"), "$0.00<size='10'>/s </size>");
    EXPECT_EQ(Label("clickGainText"), "$2.00<size='10'>/c </size>");
}

TEST_F(ControllerTest, TheLevelDisplayFollowsLevelAndExperience) {
    record().actualExperience = 13;
    game().LevelUp();
    session->Tick();
    EXPECT_EQ(Label("levelLabel"), "Level 1");
    EXPECT_EQ(Label("experienceLabel"), "3/11 EXP");
    // LevelUp takes 10 of the 13, leaving 3 of the 11 that level 1 needs, so the 400-wide bar
    // fills to about 109.
    EXPECT_NEAR(Find("experienceFill")->GetComponent<engine::RectSize>()->width, 400.0f * 3.0f / 11.0f,
                0.01f);
    record().playerLevel = 100;
    session->Tick();
    EXPECT_EQ(Label("experienceLabel"), "MAX EXP");
}

TEST(MultiplierText, GeneralFormWithSevenDigitsAndAnX) {
    float multiplier = 1.0f;
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) {
        multiplier += 0.1f;
        texts.push_back(MultiplierText(multiplier));
    }
    // Adding 0.1f ten times drifts to about 2.0000002, so the sum is not exactly 2. Seven
    // significant digits hide the drift, and the general form drops the trailing zeros.
    EXPECT_EQ(texts[0], "1.1X");
    EXPECT_EQ(texts[9], "2X");
}

}  // namespace
}  // namespace stickguard::testing
