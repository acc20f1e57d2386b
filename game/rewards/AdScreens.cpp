#include "game/rewards/AdScreens.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/StandInAds.h"

namespace stickguard {

void AdScreens::Awake() {
    stage_ = scene().services().Find<platform::StandInAdStage>();
    if (stage_ == nullptr) return;
    stage_->onShow = [this](platform::StandInAd ad) {
        const uint64_t shown = ++shown_;
        if (ad == platform::StandInAd::Video) {
            engine::SetShown(adVideo, true);
            StartCoroutine(Countdown(shown));
        } else {
            // The control may still be visible from an earlier interstitial, so it is hidden
            // before the overlay opens.
            engine::SetShown(interstitialClose, false);
            engine::SetShown(adInterstitial, true);
            StartCoroutine(RevealClose(shown));
        }
    };
    stage_->onHide = [this] {
        ++shown_;
        engine::SetShown(adVideo, false);
        engine::SetShown(adInterstitial, false);
    };
}

void AdScreens::OnDestroy() {
    if (stage_ == nullptr) return;
    // Both callbacks capture this and must not outlive the component.
    stage_->onShow = nullptr;
    stage_->onHide = nullptr;
}

void AdScreens::SkipVideo() {
    // An overlay the stage does not know of (shown by hand) still closes.
    if (stage_ == nullptr || !stage_->EndVideo(platform::AdShowResult::Skipped))
        engine::SetShown(adVideo, false);
}

void AdScreens::CloseInterstitial() {
    if (stage_ == nullptr || !stage_->CloseInterstitial()) engine::SetShown(adInterstitial, false);
}

engine::Routine AdScreens::Countdown(uint64_t shown) {
    // Part seconds round up: 4.2 counts from 5 to 1, and zero or less finishes at once.
    for (int left = static_cast<int>(std::ceil(videoSeconds)); left > 0; --left) {
        if (engine::Text* label = videoCountdown.Get()) label->SetText(std::to_string(left));
        co_await engine::WaitRealtime{1.0f};
        if (shown != shown_) co_return;  // skipped or ended otherwise meanwhile
    }
    if (stage_ != nullptr) stage_->EndVideo(platform::AdShowResult::Finished);
}

engine::Routine AdScreens::RevealClose(uint64_t shown) {
    co_await engine::WaitRealtime{closeDelay};
    if (shown == shown_) engine::SetShown(interstitialClose, true);
}

}  // namespace stickguard
