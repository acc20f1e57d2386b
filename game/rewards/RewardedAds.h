#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "platform/ads/AdServices.h"

namespace stickguard {

// A component that pays a reward for a rewarded video: the income for the time away, the daily prize
// and the advertisement offers. The pattern is the same on all three:
//
// - WatchAd (the watch button): service B shows a video when it is ready, with this component's
//   HandleShowResult as its result callback; otherwise showServiceAVideo.
// - HandleShowResult: failed falls back to service A, finished pays, skipped pays nothing.
// - showServiceAVideo: service A shows a cached video, or, with none cached, is asked to cache one (the
//   press then has no visible effect).
// - didCompleteRewardedVideo: service A's completion event pays every component subscribed to it when
//   it is raised, whichever of them asked for the video. A component is subscribed while Subscribed()
//   holds: by default while its object is shown.
class RewardedAdComponent : public engine::Component {
  public:
    void WatchAd();
    void showServiceAVideo();
    void HandleShowResult(platform::AdShowResult result);
    void didCompleteRewardedVideo(const std::string& location, int32_t reward);

    virtual bool Subscribed() const;

  protected:
    // The component's own payment for a video watched to the end.
    virtual void PayForVideo() = 0;
};

// Connects the session's two advertising services to the scene: the game reaches them through here,
// their callbacks and events are delivered at the start of every tick (so an answer always comes on a
// later tick), and it keeps the books of the rewarded videos.
//
// Every video shown is a request, and a request pays once: the first outcome that arrives for it (service
// B's finished result, which pays the component that asked, or service A's completion event, which pays
// every subscribed component) settles it, and whatever arrives for it afterwards (a second completion, a
// service-A completion after service B's result) pays nothing. The game holds one subscription to
// service A's completion event for the scene's life and passes each event on to the components
// subscribed at that moment.
class AdsHost final : public engine::SceneSystem {
  public:
    AdsHost(engine::Scene& scene, platform::AdServiceA* serviceA, platform::AdServiceB* serviceB);
    ~AdsHost() override;
    AdsHost(const AdsHost&) = delete;
    AdsHost& operator=(const AdsHost&) = delete;

    void BeginTick() override;

    platform::AdServiceA* serviceA() const { return serviceA_; }
    platform::AdServiceB* serviceB() const { return serviceB_; }

    // Asks service B for a video whose result goes to `asker` alone. False when B is not ready.
    bool ShowServiceBVideo(RewardedAdComponent& asker);
    // Shows service A's cached video, or asks it to cache one. False when none was cached.
    bool ShowServiceAVideo();

    // The number of the last video request, and whether it has been settled.
    uint64_t lastRequest() const { return request_; }
    bool settled() const { return settled_; }

  private:
    void OnServiceBResult(uint64_t request, engine::Ref<RewardedAdComponent> asker,
                          platform::AdShowResult result);
    void OnServiceACompleted(const std::string& location, int32_t reward);
    uint64_t Open();

    engine::Scene& scene_;
    platform::AdServiceA* serviceA_;
    platform::AdServiceB* serviceB_;
    platform::AdServiceA::Subscription subscription_ = 0;
    uint64_t request_ = 0;
    bool settled_ = true;
};

// The scene's ads host, or none when the scene has no advertising services.
inline AdsHost* AdsOf(const engine::Scene& scene) {
    return scene.GetSystem<AdsHost>();
}

}  // namespace stickguard
