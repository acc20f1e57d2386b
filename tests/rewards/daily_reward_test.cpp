// The daily prize on the real scene: when the entry is offered, what the panel shows and claiming pays,
// and the day of the month that decides the next offer.
#include <gtest/gtest.h>

#include "game/rewards/DailyReward.h"
#include "game/state/OtherUpgrades.h"
#include "rewards/RewardsFixture.h"

namespace stickguard::testing {
namespace {

constexpr const char* kEntry = "canvas/buttonsPanel/dailyReward";

class DailyRewardScenario : public RewardsFixture {
  protected:
    void BuyDailyPrize() {
        record().otherUpgradesUnlock[static_cast<size_t>(OtherUpgrade::DailyReward)] = 1;
        session->Tick();
    }
    int Today() { return scene().clock().Today().day; }
};

TEST_F(DailyRewardScenario, TheEntryWaitsForItsUpgrade) {
    session->Tick(3);
    EXPECT_FALSE(Active(kEntry));
    BuyDailyPrize();
    EXPECT_TRUE(Active(kEntry));
}

TEST_F(DailyRewardScenario, ThePrizeIsAnHourOfIdleGainAndFiveMinutesOfClicksPaidOnce) {
    SetGains(10.0, 4.0);
    BuyDailyPrize();
    ASSERT_TRUE(Press(kEntry));
    ASSERT_TRUE(Active("prizePanel"));
    EXPECT_DOUBLE_EQ(DailyReward::Instance->givedPrizeGain, 37200.0);
    EXPECT_EQ(Texts("prizePanel").front(), Text("idleprize") + "\n " + Money(37200.0));

    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("prizePanel", "claimButton"));
    EXPECT_DOUBLE_EQ(record().playerCash, before + 37200.0);
    EXPECT_EQ(record().dailyRewardDay, Today());
    EXPECT_FALSE(Active("prizePanel"));
    EXPECT_FALSE(Active(kEntry));
    session->Tick(5);
    EXPECT_FALSE(Active(kEntry));

    DailyReward::Instance->ClaimPrize();  // a late second claim
    EXPECT_DOUBLE_EQ(record().playerCash, before + 37200.0);
}

TEST_F(DailyRewardScenario, ThePanelsCloseControlKeepsTheOffer) {
    BuyDailyPrize();
    ASSERT_TRUE(Press(kEntry));
    ASSERT_TRUE(PressUnder("prizePanel", "closeButton"));
    EXPECT_FALSE(Active("prizePanel"));
    session->Tick();
    EXPECT_TRUE(Active(kEntry));
    EXPECT_EQ(record().dailyRewardDay, 0);
}

TEST_F(DailyRewardScenario, TheNextOfferComesOnADayWithAnotherNumber) {
    SetGains(1.0, 1.0);
    BuyDailyPrize();
    ASSERT_TRUE(Press(kEntry));
    ASSERT_TRUE(PressUnder("prizePanel", "claimButton"));
    const int claimedOn = Today();

    // A month later, on the same day of the month: nothing.
    session->manualClock()->Advance(31 * 86400.0);  // from the 15th of January to the 15th of February
    Restart();
    ASSERT_EQ(Today(), claimedOn);
    session->Tick(3);
    EXPECT_FALSE(Active(kEntry));

    // The device's date moved to another day: the offer is back, without a restart.
    session->manualClock()->Advance(86400.0);
    session->Tick();
    ASSERT_NE(Today(), claimedOn);
    EXPECT_TRUE(Active(kEntry));
}

}  // namespace
}  // namespace stickguard::testing
