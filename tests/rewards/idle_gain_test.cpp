// The income for the time away on the real scene: what a return pays, when no report is made, the
// cap in days, the bonus report, and the clock set back.
#include <gtest/gtest.h>

#include "game/rewards/IdleGain.h"
#include "game/state/OtherUpgrades.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "rewards/RewardsFixture.h"

namespace stickguard::testing {
namespace {

using IdleGainScenario = RewardsFixture;

TEST(AwaySeconds, CountsForwardTimeUpToTheCapInWholeDays) {
    struct Case {
        int64_t lastTime, now;
        int32_t maxDay;
        int64_t expected;
    };
    const Case cases[] = {
        {1000, 1059, 1, 59},
        {1000, 1060, 1, 60},
        {0, 30 * 3600, 1, 86400},              // 30 hours with one day: one day
        {0, 86399, 1, 86399},                  // just under the cap
        {0, 86400, 1, 86400},                  // exactly one day
        {0, 5 * 86400 + 7, 3, 3 * 86400},      // three days of upgrades
        {0, 2 * 86400 + 7, 3, 2 * 86400 + 7},  // within the cap: to the second
        {5000, 1000, 1, 0},                    // a clock set back counts no time
        {INT64_MIN, 0, 1, 86400},              // a damaged record's far past holds at the cap
        {0, 10 * 86400, -2, 0},                // a damaged negative cap pays nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwaySeconds(c.lastTime, c.now, c.maxDay), c.expected)
            << c.lastTime << " -> " << c.now << " with " << c.maxDay << " days";
    }
}

TEST_F(IdleGainScenario, AMinuteAwayPaysEverySecondAtTheIdleGainFiftyNineSecondsNothing) {
    SetGains(7.5);
    BeAway(59);
    EXPECT_FALSE(Active("idleGainPanel"));

    BeAway(60);
    ASSERT_TRUE(Active("idleGainPanel"));
    EXPECT_EQ(IdleGain::Instance->timePass, 60);
    EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, 60 * 7.5);
    EXPECT_EQ(Texts("idleGainPanel").front(), Text("idlegaininfo") + "\n" + Money(450.0));
    EXPECT_EQ(record().lastTime, game().GetActualTime());  // the return is the new starting point
}

TEST_F(IdleGainScenario, ClosingPaysExactlyWhatIsShownOnce) {
    SetGains(12.25);
    BeAway(3 * 3600 + 17);
    ASSERT_TRUE(Active("idleGainPanel"));
    const double shown = IdleGain::Instance->gainedCash;
    EXPECT_DOUBLE_EQ(shown, (3 * 3600 + 17) * 12.25);
    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("idleGainPanel", "closeButton"));
    EXPECT_DOUBLE_EQ(record().playerCash, before + shown);
    EXPECT_FALSE(Active("idleGainPanel"));

    // The report is paid: closing again (as a late reward would) pays nothing more.
    IdleGain::Instance->Close();
    EXPECT_DOUBLE_EQ(record().playerCash, before + shown);
}

TEST_F(IdleGainScenario, NoReportWithoutIdleGainOrAfterAClockRollback) {
    SetGains(0.0);
    BeAway(5 * 3600);
    EXPECT_FALSE(Active("idleGainPanel"));

    SetGains(3.0);
    record().playerAbuse = 1;
    const double before = record().playerCash;
    BeAway(5 * 3600);
    EXPECT_FALSE(Active("idleGainPanel"));
    EXPECT_DOUBLE_EQ(record().playerCash, before);
}

TEST_F(IdleGainScenario, TheAbsenceIsCappedAtMaxDayDays) {
    SetGains(2.0);
    BeAway(30 * 3600);
    ASSERT_TRUE(Active("idleGainPanel"));
    EXPECT_EQ(IdleGain::Instance->timePass, 86400);
    EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, 86400 * 2.0);
    IdleGain::Instance->Close();

    // Two levels of the days upgrade give three days from the next start.
    record().otherUpgradesUnlock[static_cast<size_t>(OtherUpgrade::IdleDays)] = 2;
    Restart();
    EXPECT_EQ(record().maxDay, 3);
    SetGains(2.0);
    BeAway(10 * 86400);
    EXPECT_EQ(IdleGain::Instance->timePass, 3 * 86400);
}

TEST_F(IdleGainScenario, TheBonusUpgradeDrawsOnceAReportAndAThreePaysHalfAsMuchAgain) {
    const size_t bonusSlot = static_cast<size_t>(OtherUpgrade::IdleBonus);
    SetGains(4.0);
    record().otherUpgradesUnlock[bonusSlot] = 1;
    session->random().Push(3);
    BeAway(1000);
    EXPECT_EQ(session->random().ScriptedLeft(), 0u);
    EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, 1000 * 4.0 * 1.5);
    EXPECT_EQ(Texts("idleGainPanel").front(),
              Text("idlegaininfo") + "\n" + Money(6000.0) + " <color=red>X1.5</color>");
    IdleGain::Instance->Close();

    session->random().Push(2);
    BeAway(1000);
    EXPECT_EQ(session->random().ScriptedLeft(), 0u);
    EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, 4000.0);
    EXPECT_EQ(Texts("idleGainPanel").front(), Text("idlegaininfo") + "\n" + Money(4000.0));
    IdleGain::Instance->Close();

    // Only a slot of exactly 1 draws at all.
    for (int32_t level : {0, 2}) {
        record().otherUpgradesUnlock[bonusSlot] = level;
        session->random().Push(3);
        BeAway(1000);
        EXPECT_EQ(session->random().ScriptedLeft(), 1u) << "slot " << level;
        EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, 4000.0) << "slot " << level;
        session->random().ClearScript();
        IdleGain::Instance->Close();
    }
}

TEST_F(IdleGainScenario, AReturnWhileTheReportIsShownKeepsIt) {
    SetGains(1.0);
    BeAway(600);
    ASSERT_TRUE(Active("idleGainPanel"));
    const int64_t since = record().lastTime;
    BeAway(5000);
    EXPECT_EQ(IdleGain::Instance->timePass, 600);
    EXPECT_EQ(record().lastTime, since);
}

// A return while the shop is open shows the report above the shop: the back key closes (and pays)
// the report first, and the shop stays open under it.
TEST_F(IdleGainScenario, TheReportOfAReturnIsDrawnAboveAPanelLeftOpen) {
    SetGains(2.0);
    ASSERT_TRUE(Press("shopButton"));
    session->Tick();
    BeAway(3600);
    session->Tick();
    ASSERT_TRUE(Active("idleGainPanel"));
    auto indexOf = [&](const char* name) {
        const auto& children = Find("canvas")->children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->name == name) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_GT(indexOf("idleGainPanel"), indexOf("shopPanel"));
    EXPECT_EQ(indexOf("idleGainPanelBackdrop") + 1, indexOf("idleGainPanel")) << "its backdrop just below it";
    const double before = record().playerCash;
    scene().input().PressKey(engine::Key::Escape);
    session->Tick();
    EXPECT_FALSE(Active("idleGainPanel"));
    EXPECT_TRUE(Active("shopPanel"));
    EXPECT_DOUBLE_EQ(record().playerCash, before + 3600 * 2.0);
}

TEST_F(IdleGainScenario, AStartPaysForTheTimeSinceTheLastSave) {
    SetGains(5.0);
    session->manualClock()->Advance(2);
    Restart();  // the quit saves "lastTime"
    EXPECT_FALSE(Active("idleGainPanel"));
    const double quitAt = session->manualClock()->NowUtc();
    session->Quit();
    session.reset();
    Boot(quitAt + 7200);
    ASSERT_TRUE(Active("idleGainPanel"));
    EXPECT_NEAR(static_cast<double>(IdleGain::Instance->timePass), 7200.0, 1.0);
    EXPECT_DOUBLE_EQ(IdleGain::Instance->gainedCash, static_cast<double>(IdleGain::Instance->timePass) * 5.0);
}

TEST_F(IdleGainScenario, AClockSetBackAcrossARestartPaysNothing) {
    SetGains(5.0);
    session->manualClock()->Advance(120);
    const double quitAt = session->manualClock()->NowUtc();
    session->Quit();
    session.reset();

    // Caught by the clock check, which runs before the report: nothing is reported.
    Boot(quitAt - 3 * 3600);
    EXPECT_EQ(record().playerAbuse, 1);
    EXPECT_FALSE(Active("idleGainPanel"));
    session->Quit();
    session.reset();

    // Not caught (the clock check's own time is gone): the clock still stands before the last save,
    // and a clock behind it proves no time away.
    {
        auto store = platform::SqlitePrefStore::OpenInDataDir(dir.path);
        store->DeleteKey("checkTime");
    }
    Boot(quitAt - 3 * 3600);
    EXPECT_EQ(record().playerAbuse, 0);
    EXPECT_FALSE(Active("idleGainPanel"));
}

}  // namespace
}  // namespace stickguard::testing
