// Rewarded videos and interstitials on the real scene with the stand-in services: who a video pays,
// what a press does when neither service is ready, the two offers, the interstitials and their
// cooldown, the consent call, and a game without advertisements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/rewards/AdWatch.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/IdleGain.h"
#include "game/rewards/ScreenAds.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/state/OtherUpgrades.h"
#include "platform/ads/StandInAds.h"
#include "rewards/RewardsFixture.h"

namespace stickguard::testing {
namespace {

constexpr int kTicksPerSecond = 60;

class AdsScenario : public RewardsFixture {
  protected:
    platform::StandInAdStage& stage() { return session->adStage(); }
    bool OnScreen(platform::StandInAd ad) { return stage().onScreen() == ad; }
    bool Logged(const std::string& call) {
        const auto& calls = stage().calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // An idle report of an hour waiting in its panel, with the daily prize offered and the hour offer
    // shown on the menu behind it.
    void ReportWithEverythingOffered() {
        SetGains(10.0, 4.0);
        record().otherUpgradesUnlock[static_cast<size_t>(OtherUpgrade::DailyReward)] = 1;
        session->Tick();
        BeAway(3600);
        ASSERT_TRUE(Active("idleGainPanel"));
        ASSERT_TRUE(Active("canvas/buttonsPanel/dailyReward"));
        ASSERT_TRUE(Active("adWatch0"));
    }
};

TEST_F(AdsScenario, AServiceBVideoWatchedToTheEndPaysOnlyTheAsker) {
    ReportWithEverythingOffered();
    const double report = IdleGain::Instance->gainedCash;
    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    ASSERT_TRUE(OnScreen(platform::StandInAd::Video));
    EXPECT_TRUE(Active("adVideo"));
    EXPECT_EQ(Label("adVideoCountdown"), "5");
    EXPECT_GE(record().guiActivated, 2);  // the video is modal over the report

    // Five seconds of real time: the video is watched to the end; its result comes a tick later.
    session->Tick(5 * kTicksPerSecond);
    EXPECT_FALSE(Active("adVideo"));
    session->Tick();
    EXPECT_FALSE(Active("idleGainPanel"));
    const double earnedMeanwhile = 5 * 10.0 + 10.0;  // the income tick ran during the video
    EXPECT_NEAR(record().playerCash, before + 2 * report + earnedMeanwhile, 10.0 + 1e-6);
    EXPECT_TRUE(Active("canvas/buttonsPanel/dailyReward"));  // the prize was not claimed
    EXPECT_EQ(record().dailyRewardDay, 0);
    EXPECT_TRUE(Logged("b show rewardedVideo"));
}

TEST_F(AdsScenario, AServiceAVideoPaysEveryComponentSubscribedWhenItCompletes) {
    ReportWithEverythingOffered();
    session->adServiceB().SetReady(false);
    session->adServiceA().SetVideoFill(true);
    DailyReward::Instance->ShowPrizePanel();
    ItemBuyHandle::Instnace->itemIndex = 0;
    const double report = IdleGain::Instance->gainedCash;
    const double prize = DailyReward::Instance->givedPrizeGain;
    const double hour = record().idleGain * 3600.0;
    const double before = record().playerCash;

    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    ASSERT_TRUE(OnScreen(platform::StandInAd::Video));
    ASSERT_TRUE(stage().EndVideo(platform::AdShowResult::Finished));
    EXPECT_DOUBLE_EQ(record().playerCash, before);  // not inside the call
    session->Tick();
    EXPECT_NEAR(record().playerCash, before + 2 * report + 2 * prize + hour, 10.0 + 1e-6);
    EXPECT_FALSE(Active("idleGainPanel"));
    EXPECT_FALSE(Active("prizePanel"));
    EXPECT_EQ(record().dailyRewardDay, scene().clock().Today().day);
}

TEST_F(AdsScenario, ThePrizeThroughAVideoIsTwiceTheAmountShown) {
    SetGains(10.0, 4.0);
    record().otherUpgradesUnlock[static_cast<size_t>(OtherUpgrade::DailyReward)] = 1;
    session->Tick();
    ASSERT_TRUE(Press("canvas/buttonsPanel/dailyReward"));
    ASSERT_EQ(Texts("prizePanel").front(), Text("idleprize") + "\n " + Money(37200.0));
    ASSERT_TRUE(PressUnder("prizePanel", "watchAdButton"));
    ASSERT_TRUE(stage().EndVideo(platform::AdShowResult::Finished));
    const double before = record().playerCash;
    session->Tick();
    EXPECT_NEAR(record().playerCash, before + 2 * 37200.0, 10.0 + 1e-6);  // the income tick may run too
    EXPECT_FALSE(Active("prizePanel"));
    EXPECT_FALSE(Active("canvas/buttonsPanel/dailyReward"));
    EXPECT_EQ(record().dailyRewardDay, scene().clock().Today().day);
}

TEST_F(AdsScenario, ASkippedVideoPaysNothing) {
    ReportWithEverythingOffered();
    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    session->Tick(kTicksPerSecond);
    ASSERT_TRUE(PressUnder("adVideo", "skipAdButton"));
    session->Tick(2);
    EXPECT_FALSE(Active("adVideo"));
    EXPECT_TRUE(Active("idleGainPanel"));
    EXPECT_LE(record().playerCash, before + 2 * 10.0 + 1e-6);  // the income tick only

    // Escape skips too, and leaves the report it was watched from.
    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    scene().input().PressKey(engine::Key::Escape);
    session->Tick(2);
    EXPECT_FALSE(stage().onScreen());
    EXPECT_TRUE(Active("idleGainPanel"));
    EXPECT_LE(record().playerCash, before + 3 * 10.0 + 1e-6);
}

TEST_F(AdsScenario, WithNeitherServiceReadyAPressCachesAVideoThatTheNextPressShows) {
    ReportWithEverythingOffered();
    session->adServiceB().SetReady(false);
    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    EXPECT_FALSE(stage().onScreen());
    EXPECT_TRUE(Logged("a cache-video"));
    session->Tick(2 * kTicksPerSecond);
    EXPECT_TRUE(Active("idleGainPanel"));
    EXPECT_LE(record().playerCash, before + 3 * 10.0 + 1e-6);

    ASSERT_TRUE(PressUnder("idleGainPanel", "watchAdButton"));
    EXPECT_TRUE(OnScreen(platform::StandInAd::Video));
    EXPECT_TRUE(Logged("a show-video"));
}

TEST_F(AdsScenario, TheHourOfferPaysAnHourOfIdleIncome) {
    session->Tick();
    EXPECT_FALSE(Active("adWatch0"));  // no idle gain: nothing to offer
    SetGains(2.5);
    session->Tick();
    ASSERT_TRUE(Press("adWatch0"));
    ASSERT_TRUE(Active("askPanel0"));
    EXPECT_EQ(Texts("askPanel0").front(), Text("adreward0"));
    EXPECT_EQ(ItemBuyHandle::Instnace->itemIndex, 0);
    const double before = record().playerCash;
    ASSERT_TRUE(PressUnder("askPanel0", "watchAdButton"));
    ASSERT_TRUE(stage().EndVideo(platform::AdShowResult::Finished));
    session->Tick();
    EXPECT_NEAR(record().playerCash, before + 2.5 * 3600.0, 2.5 + 1e-6);  // the income tick may run too
    EXPECT_FALSE(Active("askPanel0"));

    ASSERT_TRUE(Press("adWatch0"));
    ASSERT_TRUE(PressUnder("askPanel0", "closeButton"));
    EXPECT_FALSE(Active("askPanel0"));
}

TEST_F(AdsScenario, TheTrainingOfferEndsTheRunningMission) {
    record().playerLevel = 5;
    ASSERT_TRUE(Press("trainingButton"));
    session->Tick();
    EXPECT_FALSE(Active("adWatch1"));  // no mission runs
    ASSERT_TRUE(Press("Training0"));
    session->Tick();
    ASSERT_TRUE(Press("startTrainingButton"));
    session->Tick();
    ASSERT_TRUE(record().trainingInProgress);
    ASSERT_TRUE(Active("adWatch1"));

    ASSERT_TRUE(Press("adWatch1"));
    EXPECT_EQ(Texts("askPanel1").front(), Text("adreward1"));
    ASSERT_TRUE(PressUnder("askPanel1", "watchAdButton"));
    ASSERT_TRUE(stage().EndVideo(platform::AdShowResult::Finished));
    session->Tick(2);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 1);
    EXPECT_FALSE(Active("askPanel1"));
    EXPECT_FALSE(Active("adWatch1"));

    // With no mission running the reward changes nothing.
    ItemBuyHandle::Instnace->itemIndex = 1;
    Find("adWatch1")->GetComponent<AdWatch>()->RewardFromAd();
    EXPECT_EQ(record().leftTrainingTime, 0);
    EXPECT_FALSE(record().trainingInProgress);
}

class InterstitialScenario : public AdsScenario {
  protected:
    void SetUp() override {
        AdsScenario::SetUp();
        SetGains(1.0);
        record().playerLevel = 3;
        session->adServiceA().SetInterstitialFill(true);
        session->Tick();
        ASSERT_TRUE(PressUnder("unlockFightInformation", "closeButton"));  // fights open at this gain
    }
    // Opens and closes the shop; true when an interstitial came with it (which is then closed).
    bool OpenShop() {
        EXPECT_TRUE(Press("shopButton"));
        session->Tick();
        const bool shown = OnScreen(platform::StandInAd::Interstitial);
        if (shown) {
            EXPECT_FALSE(Active("adInterstitial/closeButton"));  // the close control comes a little later
            session->Tick(2 * kTicksPerSecond + 1);
            EXPECT_TRUE(PressUnder("adInterstitial", "closeButton"));
            EXPECT_FALSE(Active("adInterstitial"));
        }
        EXPECT_TRUE(Press("shopCloseButton"));
        session->Tick();
        return shown;
    }
};

TEST_F(InterstitialScenario, TwoOpeningsWithinTheCooldownShowOneInterstitial) {
    EXPECT_TRUE(OpenShop());
    EXPECT_TRUE(CourtineHandler::Instance->adColdDown);
    session->adServiceA().SetInterstitialFill(true);
    session->Tick(400 * kTicksPerSecond);
    EXPECT_FALSE(OpenShop());
    session->Tick(25 * kTicksPerSecond);  // 125 s of real and 300 s of scaled time are over
    EXPECT_FALSE(CourtineHandler::Instance->adColdDown);
    EXPECT_TRUE(OpenShop());
}

TEST_F(InterstitialScenario, NoneBelowLevelThreeOrAnIdleGainOfOne) {
    record().playerLevel = 2;
    EXPECT_FALSE(OpenShop());
    record().playerLevel = 3;
    SetGains(0.99);
    EXPECT_FALSE(OpenShop());
    EXPECT_FALSE(Logged("a has-interstitial"));
    SetGains(1.0);
    EXPECT_TRUE(OpenShop());
}

TEST_F(InterstitialScenario, WithNoneCachedAnOpeningAsksForOneAndStartsNoCooldown) {
    session->adServiceA().SetInterstitialFill(false);
    session->adServiceA().SetInterstitialFill(false);
    EXPECT_FALSE(OpenShop());
    EXPECT_TRUE(Logged("a cache-interstitial"));
    EXPECT_FALSE(CourtineHandler::Instance->adColdDown);
    // The statistics and the training list show them too.
    session->adServiceA().SetInterstitialFill(true);
    ASSERT_TRUE(Press("statisticButton"));
    session->Tick();
    EXPECT_TRUE(OnScreen(platform::StandInAd::Interstitial));
}

TEST_F(AdsScenario, TheSettingsButtonAsksForAdsWithoutTrackingForTheRun) {
    ASSERT_TRUE(Press("settingsButton"));
    session->Tick();
    EXPECT_FALSE(Logged("a consent 0"));
    ASSERT_TRUE(PressUnder("settingsPanel", "privacyButton"));
    EXPECT_TRUE(Logged("a consent 0"));
    EXPECT_EQ(session->adServiceA().consent(), platform::AdConsent::NonBehavioral);
    EXPECT_TRUE(PlayerStats::Instance2->disabledAnalitycs);
    session->Tick();
    EXPECT_FALSE(Usable("settingsPanel/privacyButton"));  // the choice is made

    // A handle that starts while the choice stands tells the service at once.
    engine::GameObject* later = scene().CreateObject("privacyLater");
    later->AddComponent<AdPrivacyHandle>();
    scene().Awaken(later);
    const size_t calls = stage().calls().size();
    session->Tick();
    ASSERT_EQ(stage().calls().size(), calls + 1);
    EXPECT_EQ(stage().calls().back(), "a consent 0");
}

TEST_F(AdsScenario, WithoutAdvertisementsEveryOfferDoesNothing) {
    SessionOptions options = OfflineSessionOptions(dir);
    options.noAds = true;
    session->Quit();
    session.reset();
    session = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    CloseWelcomePanel();
    SetGains(3.0);
    ASSERT_TRUE(Press("adWatch0"));
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(PressUnder("askPanel0", "watchAdButton"));
        session->Tick(3 * kTicksPerSecond);
        EXPECT_FALSE(stage().onScreen());
    }
    EXPECT_TRUE(Active("askPanel0"));
    EXPECT_TRUE(Logged("a cache-video"));
    EXPECT_FALSE(Logged("a show-video"));
    EXPECT_FALSE(Logged("b show rewardedVideo"));
}

}  // namespace
}  // namespace stickguard::testing
