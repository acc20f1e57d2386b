#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace stickguard {

// Shows an interstitial of service A each time its panel opens (the shop, the statistics, the
// training), for players from level 3 with an idle gain of at least 1, at most once per cooldown of
// CourtineHandler. With none cached it asks service A to cache one and starts no cooldown.
class ShowScreenAd final : public engine::Component {
  public:
    void OnEnable() override;
};

// The interstitials' cooldown: once one is shown, the next waits 125 s of real time and then 300 s of
// scaled time (at least 425 s at normal speed). Rewarded videos are never held back by it. One in the
// scene, on an object shown for the whole scene, reached through Instance (set when it starts, if none
// is set yet).
class CourtineHandler final : public engine::Component {
  public:
    static CourtineHandler* Instance;

    bool adColdDown = false;

    // Starts the cooldown.
    void CanWatchAd();

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitForNextAd();
};

// The player's choice of advertisements that are not targeted by behaviour: DisableAnalitycs (bound to
// a button of the settings) tells service A so and remembers it in PlayerStats' `disabledAnalitycs` for
// the run; when the component starts with the flag already set, it tells service A again. A button on
// the same object is usable only while the choice has not been made, so that the player sees it taken.
class AdPrivacyHandle final : public engine::Component {
  public:
    void DisableAnalitycs();
    void Start() override;
    void Update() override;
};

}  // namespace stickguard
