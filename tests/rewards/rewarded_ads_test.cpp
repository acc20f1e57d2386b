// The books of the rewarded videos, on a scene of their own with scripted services: who is paid for a
// video, and that a request pays once whatever the services report for it afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/rewards/RewardedAds.h"

namespace stickguard::testing {
namespace {

using platform::AdShowResult;

// Service A whose cache and completion events the test decides.
class ScriptedServiceA final : public platform::AdServiceA {
  public:
    bool cached = false;
    std::vector<std::string> calls;

    bool HasRewardedVideo(std::string_view) override { return cached; }
    void ShowRewardedVideo(std::string_view) override {
        calls.push_back("show");
        cached = false;
    }
    void CacheRewardedVideo(std::string_view) override { calls.push_back("cache"); }
    bool HasInterstitial(std::string_view) override { return false; }
    void ShowInterstitial(std::string_view) override {}
    void CacheInterstitial(std::string_view) override {}
    void SetPersonalDataConsent(platform::AdConsent) override {}
    Subscription SubscribeRewardedVideoCompleted(CompletionHandler handler) override {
        handler_ = std::move(handler);
        return 1;
    }
    void UnsubscribeRewardedVideoCompleted(Subscription) override { handler_ = nullptr; }
    void DeliverEvents(double) override {}

    void RaiseCompletion() {
        if (handler_) handler_("Default", 1);
    }

  private:
    CompletionHandler handler_;
};

// Service B whose results the test hands out, as often as it likes.
class ScriptedServiceB final : public platform::AdServiceB {
  public:
    bool ready = true;
    ResultCallback last;

    bool IsReady(std::string_view) override { return ready; }
    void Show(std::string_view, ResultCallback onResult) override { last = std::move(onResult); }
    void DeliverEvents(double) override {}
};

class Rewarded final : public RewardedAdComponent {
  public:
    int paid = 0;

  protected:
    void PayForVideo() override { ++paid; }
};

class RewardedAdsBooks : public ::testing::Test {
  protected:
    // The services outlive the scene, whose host unsubscribes when it ends.
    ScriptedServiceA a;
    ScriptedServiceB b;
    engine::Scene scene;
    AdsHost* host = scene.AddSystem<AdsHost>(&a, &b);
    Rewarded* idle = Make("idle");
    Rewarded* prize = Make("prize");
    Rewarded* offer = Make("offer");

    Rewarded* Make(const char* name) {
        engine::GameObject* object = scene.CreateObject(name);
        auto* component = object->AddComponent<Rewarded>();
        scene.Awaken(object);
        return component;
    }
    std::vector<int> Paid() const { return {idle->paid, prize->paid, offer->paid}; }
};

TEST_F(RewardedAdsBooks, ServiceBFinishedPaysOnlyTheAskerAndOnce) {
    idle->WatchAd();
    ASSERT_TRUE(b.last);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0}));  // nothing before the result
    b.last(AdShowResult::Finished);
    EXPECT_EQ(Paid(), (std::vector<int>{1, 0, 0}));

    // The same request again, from either service: nothing more.
    b.last(AdShowResult::Finished);
    a.RaiseCompletion();
    EXPECT_EQ(Paid(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(host->settled());
}

TEST_F(RewardedAdsBooks, ServiceACompletionPaysEverySubscribedComponentOnce) {
    b.ready = false;
    a.cached = true;
    offer->gameObject().SetActive(false);  // hidden: not subscribed
    prize->WatchAd();
    EXPECT_EQ(a.calls, std::vector<std::string>{"show"});
    a.RaiseCompletion();
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 0}));
    a.RaiseCompletion();  // a second completion for the same video
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 0}));
}

TEST_F(RewardedAdsBooks, ACompletionForAServiceBVideoStillOpenSettlesIt) {
    idle->WatchAd();
    a.RaiseCompletion();  // service A reports the video first: every subscribed component is paid
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 1}));
    b.last(AdShowResult::Finished);  // and service B's result for it pays nothing more
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 1}));
}

TEST_F(RewardedAdsBooks, FailedFallsBackToServiceASkippedPaysNothing) {
    a.cached = true;
    offer->WatchAd();
    b.last(AdShowResult::Failed);
    EXPECT_EQ(a.calls, std::vector<std::string>{"show"});
    EXPECT_FALSE(host->settled());
    a.RaiseCompletion();
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 1}));

    offer->WatchAd();
    b.last(AdShowResult::Skipped);
    a.RaiseCompletion();
    EXPECT_EQ(Paid(), (std::vector<int>{1, 1, 1}));
}

TEST_F(RewardedAdsBooks, WithNeitherReadyAPressAsksForACacheAndPaysNothing) {
    b.ready = false;
    idle->WatchAd();
    EXPECT_EQ(a.calls, std::vector<std::string>{"cache"});
    a.RaiseCompletion();  // no request is open
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace stickguard::testing
