// The stand-in advertising services: what each has to show, that nothing answers inside the call that
// asked, how a video's end reaches service B's callback or service A's event, and the call log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/StandInAds.h"

namespace {

using platform::AdShowResult;
using platform::kDefaultAdLocation;
using platform::kRewardedVideoPlacement;
using platform::StandInAd;
using platform::StandInAdServiceA;
using platform::StandInAdServiceB;
using platform::StandInAdStage;

// The service learns the time only from DeliverEvents, so the first delivery at 10.0 sets the
// moment from which the request is timed. The cache is still empty after half of kCacheSeconds and
// full at exactly kCacheSeconds.
TEST(StandInAdServiceA, ACacheRequestFillsAShortWhileLaterAndAShowEmptiesTheCache) {
    StandInAdStage stage;
    StandInAdServiceA a(stage, true);
    a.DeliverEvents(10.0);
    EXPECT_FALSE(a.HasRewardedVideo(kDefaultAdLocation));
    a.CacheRewardedVideo(kDefaultAdLocation);
    a.DeliverEvents(10.0 + StandInAdServiceA::kCacheSeconds / 2);
    EXPECT_FALSE(a.HasRewardedVideo(kDefaultAdLocation));
    a.DeliverEvents(10.0 + StandInAdServiceA::kCacheSeconds);
    ASSERT_TRUE(a.HasRewardedVideo(kDefaultAdLocation));
    EXPECT_FALSE(a.HasInterstitial(kDefaultAdLocation));  // each kind has its own cache

    // Showing takes the video out of the cache at once, not when it ends. A second show therefore
    // finds nothing, and a single EndVideo clears the screen.
    a.ShowRewardedVideo(kDefaultAdLocation);
    EXPECT_EQ(stage.onScreen(), StandInAd::Video);
    EXPECT_FALSE(a.HasRewardedVideo(kDefaultAdLocation));
    a.ShowRewardedVideo(kDefaultAdLocation);  // nothing cached: nothing more is shown
    // The return value tells whether there was a video to end, which is why the second call below
    // gives false.
    EXPECT_TRUE(stage.EndVideo(AdShowResult::Skipped));
    EXPECT_FALSE(stage.onScreen());
    EXPECT_FALSE(stage.EndVideo(AdShowResult::Finished));  // no video on screen any more
}

// A skipped or failed video must leave the list empty even after a delivery. A finished one is
// announced by the next delivery to both subscribers, in the order in which they subscribed.
TEST(StandInAdServiceA, OnlyAVideoWatchedToTheEndRaisesTheEventOnTheNextDeliveryToEverySubscriber) {
    StandInAdStage stage;
    StandInAdServiceA a(stage, true);
    std::vector<std::string> heard;
    // The returned token is kept, because it is the only handle used to unsubscribe this listener
    // later. The second listener stays subscribed, so its token is not needed.
    const auto first = a.SubscribeRewardedVideoCompleted(
        [&](const std::string& location, int32_t) { heard.push_back("1 " + location); });
    a.SubscribeRewardedVideoCompleted(
        [&](const std::string& location, int32_t) { heard.push_back("2 " + location); });

    for (AdShowResult outcome : {AdShowResult::Skipped, AdShowResult::Failed}) {
        // Each show empties the cache, so the fill has to be set again every round. It makes a
        // video available at once, with no request and no waiting time.
        a.SetVideoFill(true);
        a.ShowRewardedVideo(kDefaultAdLocation);
        ASSERT_TRUE(stage.EndVideo(outcome));
        a.DeliverEvents(1.0);
        EXPECT_TRUE(heard.empty());
    }
    a.SetVideoFill(true);
    a.ShowRewardedVideo(kDefaultAdLocation);
    ASSERT_TRUE(stage.EndVideo(AdShowResult::Finished));
    EXPECT_TRUE(heard.empty());  // not inside the call
    a.DeliverEvents(1.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"1 Default", "2 Default"}));

    a.UnsubscribeRewardedVideoCompleted(first);
    a.SetVideoFill(true);
    a.ShowRewardedVideo(kDefaultAdLocation);
    stage.EndVideo(AdShowResult::Finished);
    a.DeliverEvents(2.0);
    // Two entries came from the first finished video. After unsubscribing, the second one adds
    // just "2 Default", which makes three.
    EXPECT_EQ(heard.back(), "2 Default");
    EXPECT_EQ(heard.size(), 3u);
}

// One service is switched off when it is built, the other is on but has no fill. Both accept cache
// requests and a delivery long after them and still have nothing to show, so a caller sees no
// difference between the two.
TEST(StandInAdServiceA, WithoutFillOrSwitchedOffItNeverHasAnything) {
    StandInAdStage stage;
    StandInAdServiceA off(stage, false);
    StandInAdServiceA emptied(stage, true);
    emptied.SetVideoFill(false);
    emptied.SetInterstitialFill(false);
    for (StandInAdServiceA* a : {&off, &emptied}) {
        a->CacheRewardedVideo(kDefaultAdLocation);
        a->CacheInterstitial(kDefaultAdLocation);
        a->DeliverEvents(100.0);
        EXPECT_FALSE(a->HasRewardedVideo(kDefaultAdLocation));
        EXPECT_FALSE(a->HasInterstitial(kDefaultAdLocation));
    }
}

// The stage holds one ad for both kinds. A show that is refused because the screen is taken must
// not use up the cached video, and it must not reach onShow either, so "video" is missing from the
// list.
TEST(StandInAdServiceA, AnInterstitialIsShownAndClosedAndOneAdIsOnScreenAtATime) {
    StandInAdStage stage;
    std::vector<std::string> drawn;
    stage.onShow = [&](StandInAd ad) { drawn.push_back(ad == StandInAd::Video ? "video" : "interstitial"); };
    stage.onHide = [&] { drawn.push_back("hide"); };
    StandInAdServiceA a(stage, true);
    a.SetInterstitialFill(true);
    a.SetVideoFill(true);
    a.ShowInterstitial(kDefaultAdLocation);
    a.ShowRewardedVideo(kDefaultAdLocation);  // the interstitial is on screen: the video waits in the cache
    EXPECT_TRUE(a.HasRewardedVideo(kDefaultAdLocation));
    // An interstitial on screen does not count as a video, so there is nothing here for EndVideo
    // to end.
    EXPECT_FALSE(stage.EndVideo(AdShowResult::Finished));
    EXPECT_TRUE(stage.CloseInterstitial());
    EXPECT_EQ(drawn, (std::vector<std::string>{"interstitial", "hide"}));
}

// Unlike service A, this one needs no cache request before its first show. Each outcome gets a new
// stage and service, so that no result can carry over from the round before.
TEST(StandInAdServiceB, ReadyFromTheStartAndItsResultComesOnTheNextDelivery) {
    for (AdShowResult outcome : {AdShowResult::Finished, AdShowResult::Skipped, AdShowResult::Failed}) {
        StandInAdStage stage;
        StandInAdServiceB b(stage, true);
        ASSERT_TRUE(b.IsReady(kRewardedVideoPlacement));
        std::vector<AdShowResult> results;
        b.Show(kRewardedVideoPlacement, [&](AdShowResult result) { results.push_back(result); });
        EXPECT_EQ(stage.onScreen(), StandInAd::Video);
        EXPECT_FALSE(b.IsReady(kRewardedVideoPlacement));  // the video is on screen
        ASSERT_TRUE(stage.EndVideo(outcome));
        EXPECT_TRUE(results.empty());
        b.DeliverEvents(0.0);
        // The outcome passes through unchanged, so the callback also runs for skipped and failed
        // videos. A second delivery must not repeat it.
        EXPECT_EQ(results, std::vector<AdShowResult>{outcome});
        b.DeliverEvents(0.0);
        EXPECT_EQ(results.size(), 1u);  // once
    }
}

// There are two reasons for a refusal here: the service is switched off, or the placement is
// unknown to it. Both still call the callback, so a game waiting for an answer is not left
// hanging. The screen must stay empty.
TEST(StandInAdServiceB, AShowItCannotMakeReportsFailed) {
    StandInAdStage stage;
    StandInAdServiceB off(stage, false);
    StandInAdServiceB b(stage, true);
    EXPECT_FALSE(off.IsReady(kRewardedVideoPlacement));
    EXPECT_FALSE(b.IsReady("bannerVideo"));
    std::vector<AdShowResult> results;
    auto collect = [&](AdShowResult result) { results.push_back(result); };
    off.Show(kRewardedVideoPlacement, collect);
    b.Show("bannerVideo", collect);
    EXPECT_FALSE(stage.onScreen());
    off.DeliverEvents(0.0);
    b.DeliverEvents(0.0);
    EXPECT_EQ(results, (std::vector<AdShowResult>{AdShowResult::Failed, AdShowResult::Failed}));
}

// Both services write to the log of the stage they share, so the order holds across them and a
// prefix names the service. EndVideo and DeliverEvents leave no entry. A question is logged even
// when its answer is no, as with "a has-video".
TEST(StandInAdStage, LogsEveryCallTheGameMadeInOrder) {
    StandInAdStage stage;
    StandInAdServiceA a(stage, true);
    StandInAdServiceB b(stage, true);
    b.IsReady(kRewardedVideoPlacement);
    b.Show(kRewardedVideoPlacement, nullptr);
    stage.EndVideo(AdShowResult::Finished);
    b.DeliverEvents(0.0);  // an empty callback is allowed
    a.HasRewardedVideo(kDefaultAdLocation);
    a.CacheRewardedVideo(kDefaultAdLocation);
    a.SetPersonalDataConsent(platform::AdConsent::NonBehavioral);
    EXPECT_EQ(stage.calls(), (std::vector<std::string>{"b is-ready rewardedVideo", "b show rewardedVideo",
                                                       "a has-video", "a cache-video", "a consent 0"}));
    EXPECT_EQ(a.consent(), platform::AdConsent::NonBehavioral);
}

}  // namespace
