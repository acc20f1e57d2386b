#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdServices.h"

namespace platform {

// What a stand-in puts on screen.
enum class StandInAd { Video, Interstitial };

// The one screen both stand-in services show their advertisements on, and the log of every call the game
// made on either of them. The host (the game's ad screens) draws what is shown through onShow and onHide
// and reports how a video ended (EndVideo: watched to the end, skipped) or that the interstitial was
// closed; the driver may end a video in any of the three ways. One advertisement is on screen at a time.
class StandInAdStage {
  public:
    // Set by the host that draws the advertisements; without one they are only held here.
    std::function<void(StandInAd)> onShow;
    std::function<void()> onHide;

    // What is on screen now, if anything.
    std::optional<StandInAd> onScreen() const { return onScreen_; }

    // Ends the video on screen with `outcome`; false when no video is on screen.
    bool EndVideo(AdShowResult outcome);
    // Closes the interstitial on screen; false when none is.
    bool CloseInterstitial();

    // Every call the game made on either service, in order ("a has-video", "b show rewardedVideo").
    const std::vector<std::string>& calls() const { return calls_; }
    void Log(std::string call) { calls_.push_back(std::move(call)); }

    // For the services: puts a video on screen and tells `ended` how it ended. False (nothing shown)
    // while another advertisement is on screen.
    bool PlayVideo(std::function<void(AdShowResult)> ended);
    bool ShowInterstitial();

  private:
    void Show(StandInAd ad);
    void Hide();

    std::optional<StandInAd> onScreen_;
    std::function<void(AdShowResult)> ended_;
    std::vector<std::string> calls_;
};

// Service A on this machine. It keeps one cached video and one cached interstitial (for any location;
// the game uses only the default one). A cache request fills the cache `kCacheSeconds` of real time
// later while the service has advertisements to give, which the driver switches (`ads a video on|off`);
// showing empties the cache. A video watched to the end raises the completion event on the next
// delivery, once for every subscribed handler. Off (`enabled` false, the game's --no-ads), it never has
// anything to give.
class StandInAdServiceA final : public AdServiceA {
  public:
    static constexpr double kCacheSeconds = 1.5;
    static constexpr int32_t kReward = 1;

    StandInAdServiceA(StandInAdStage& stage, bool enabled);

    // Whether the service has videos (interstitials) to give: on caches one at once, off empties the
    // cache and lets cache requests find nothing.
    void SetVideoFill(bool on);
    void SetInterstitialFill(bool on);
    AdConsent consent() const { return consent_; }

    bool HasRewardedVideo(std::string_view location) override;
    void ShowRewardedVideo(std::string_view location) override;
    void CacheRewardedVideo(std::string_view location) override;
    bool HasInterstitial(std::string_view location) override;
    void ShowInterstitial(std::string_view location) override;
    void CacheInterstitial(std::string_view location) override;
    void SetPersonalDataConsent(AdConsent consent) override;
    Subscription SubscribeRewardedVideoCompleted(CompletionHandler handler) override;
    void UnsubscribeRewardedVideoCompleted(Subscription subscription) override;
    void DeliverEvents(double realSeconds) override;

  private:
    struct Cache {
        bool fill = false;              // the service has advertisements of this kind to give
        bool cached = false;            // one is ready to show
        std::optional<double> fillsAt;  // a cache request in flight: when it arrives
    };
    void Request(Cache& cache);
    static void Set(Cache& cache, bool on);

    StandInAdStage& stage_;
    Cache video_;
    Cache interstitial_;
    double now_ = 0.0;
    int completions_ = 0;  // videos watched to the end whose event has not been raised yet
    AdConsent consent_ = AdConsent::NotGiven;
    Subscription nextSubscription_ = 1;
    std::vector<std::pair<Subscription, CompletionHandler>> handlers_;
};

// Service B on this machine: ready from the start for the placement "rewardedVideo" (the driver
// switches it: `ads b ready on|off`); a video shown reports how it ended on the next delivery. A show
// that cannot be made (not ready, another placement, another advertisement on screen) reports failed.
// Off (`enabled` false), it is never ready.
class StandInAdServiceB final : public AdServiceB {
  public:
    StandInAdServiceB(StandInAdStage& stage, bool enabled);

    void SetReady(bool ready) { ready_ = ready; }

    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement, ResultCallback onResult) override;
    void DeliverEvents(double realSeconds) override;

  private:
    StandInAdStage& stage_;
    bool ready_ = true;
    std::vector<std::pair<ResultCallback, AdShowResult>> results_;
};

}  // namespace platform
