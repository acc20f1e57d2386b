#pragma once

#include "engine/core/Ref.h"
#include "game/rewards/RewardedAds.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// The daily prize: once per calendar day (once other upgrade 5 is bought) the main screen's
// `dailyReward` entry offers one hour of idle income plus five minutes of tapping, at the gains of the
// moment the prize panel opens. Claiming pays it and records the day of the month, which hides the
// entry until a day with another number (Game shows and hides the entry every frame).
//
// A rewarded video watched from the panel pays twice the prize. The component sits on the entry
// itself, and is subscribed to rewarded videos while the entry is shown.
class DailyReward final : public RewardedAdComponent {
  public:
    static DailyReward* Instance;

    engine::Ref<engine::GameObject> prizePanel;
    double givedPrizeGain = 0.0;

    // Computes the prize and opens the panel. Bound to the entry.
    void ShowPrizePanel();
    // Pays the prize, records the day and closes the offer. Bound to the panel's claim button.
    void ClaimPrize();

    void Awake() override;
    void OnDestroy() override;

  protected:
    // Twice the prize, then ClaimPrize(); nothing while the panel is closed, since no prize is on offer
    // then and a claim would use up the day's offer.
    void PayForVideo() override;
};

// The prize at these gains: idle gain × 3600 plus click gain × 300.
double DailyPrize(double idleGain, double clickGain);

}  // namespace stickguard
