#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/rewards/RewardedAds.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// An advertisement offer: its button opens a confirmation panel (`askPanel`), from which a rewarded
// video pays one hour of idle income (`itemId` 0) or finishes the running training mission (any other
// `itemId`). The kind is remembered in the shared ItemBuyHandle's `itemIndex` when the panel opens and
// read from there when the reward is paid. The component sits on the offer button and is subscribed to
// rewarded videos while the button is shown.
class AdWatch final : public RewardedAdComponent {
  public:
    int32_t itemId = 0;
    engine::Ref<engine::GameObject> askPanel;

    // Bound to the offer button.
    void OpenAskPanel();
    // Bound to the panel's close button.
    void Close();
    // The reward: the running training ends at its next check, or an hour of idle income is paid.
    void RewardFromAd();

  protected:
    void PayForVideo() override { RewardFromAd(); }
};

// Shows each offer only while it can do something: the hour of idle income while there is an idle gain,
// the end of the training while a mission runs. Sits on an object shown for the whole scene.
class AdOffers final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> idleOffer;
    engine::Ref<engine::GameObject> trainingOffer;

    void Update() override;
};

}  // namespace stickguard
