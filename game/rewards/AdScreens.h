#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {
class StandInAdStage;
}

namespace stickguard {

// Draws the stand-in advertising services' advertisements as overlays over the whole screen: a video
// (`adVideo`) that counts `videoSeconds` of real time down in `videoCountdown` and is then watched to the
// end, unless the player skips it (`skipAdButton`); and an interstitial (`adInterstitial`) whose close
// control (`interstitialClose`) appears after `closeDelay` seconds. It registers itself with the
// session's stand-in stage; with real services (which draw their own) there is no stage and it does
// nothing.
class AdScreens final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> adVideo;
    engine::Ref<engine::Text> videoCountdown;
    engine::Ref<engine::GameObject> adInterstitial;
    engine::Ref<engine::GameObject> interstitialClose;
    float videoSeconds = 5.0f;
    float closeDelay = 2.0f;

    // Bound to the video's skip button.
    void SkipVideo();
    // Bound to the interstitial's close control.
    void CloseInterstitial();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine Countdown(uint64_t shown);
    engine::Routine RevealClose(uint64_t shown);

    platform::StandInAdStage* stage_ = nullptr;
    uint64_t shown_ = 0;  // counts the advertisements shown, so that a routine knows when its own ended
};

}  // namespace stickguard
