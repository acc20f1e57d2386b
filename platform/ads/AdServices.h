#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The two advertising services as the game sees them. A real service of each kind can replace the
// stand-ins (StandInAds.h) behind these interfaces without touching the game.
//
// Everything runs on the main thread. No callback or event runs inside the call that asked for it: they
// arrive from DeliverEvents(), which the host calls once per tick, so the game hears of an outcome on a
// later tick, as it would from a service on the network.

// The location of service A that the game always uses, and the placement of service B's video.
inline constexpr std::string_view kDefaultAdLocation = "Default";
inline constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";

// How a rewarded video of service B ended, as its result callback reports it.
enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// Service A's scale of personal-data consent.
enum class AdConsent { NotGiven = -1, NonBehavioral = 0, Behavioral = 1 };

// Service A: keeps a cache of rewarded videos and interstitials per location, and raises one
// application-wide event each time a rewarded video has been watched to the end.
class AdServiceA {
  public:
    using CompletionHandler = std::function<void(const std::string& location, int32_t reward)>;
    using Subscription = uint64_t;

    virtual ~AdServiceA() = default;

    // True when a rewarded video is cached for the location and can be shown now.
    virtual bool HasRewardedVideo(std::string_view location) = 0;
    // Shows a cached rewarded video; watched to the end, it raises the completion event.
    virtual void ShowRewardedVideo(std::string_view location) = 0;
    // Starts loading a rewarded video into the cache; nothing is shown.
    virtual void CacheRewardedVideo(std::string_view location) = 0;
    virtual bool HasInterstitial(std::string_view location) = 0;
    // Shows a cached interstitial; there is no result.
    virtual void ShowInterstitial(std::string_view location) = 0;
    virtual void CacheInterstitial(std::string_view location) = 0;
    virtual void SetPersonalDataConsent(AdConsent consent) = 0;

    // The completion event: the handler is called once per rewarded video watched to the end, with the
    // location and the reward amount of the service's configuration.
    virtual Subscription SubscribeRewardedVideoCompleted(CompletionHandler handler) = 0;
    virtual void UnsubscribeRewardedVideoCompleted(Subscription subscription) = 0;

    // Runs what has come in since the last call: cache fills and completion events. `realSeconds` is the
    // host's real time, which the service may use for its own delays.
    virtual void DeliverEvents(double realSeconds) = 0;
};

// Service B: shows a rewarded video for a named placement and reports how it ended to a callback given
// with that one request.
class AdServiceB {
  public:
    using ResultCallback = std::function<void(AdShowResult)>;

    virtual ~AdServiceB() = default;

    virtual bool IsReady(std::string_view placement) = 0;
    // Shows a video; `onResult` is called once, on a later tick, with how it ended.
    virtual void Show(std::string_view placement, ResultCallback onResult) = 0;

    virtual void DeliverEvents(double realSeconds) = 0;
};

}  // namespace platform
