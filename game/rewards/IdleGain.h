#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/rewards/RewardedAds.h"

namespace engine {
class Text;
}

namespace stickguard {

struct PlayerStatsInstance;

// The income for the time away: when the scene starts and on every later return from the background
// (PlayerStats calls it), the seconds since the record's `lastTime`, capped at `maxDay` days, are paid
// at the current idle gain per second. The amount waits in the idle-income panel (`idleGainPanel` of
// Game); closing the panel pays it. With other upgrade 13 owned, one report in seven pays half as much
// again and says so. A rewarded video watched from the panel pays twice the amount.
//
// The component sits on an object that is shown for the whole scene, so that it starts with the scene
// even though its panel starts hidden; it is subscribed to rewarded videos while its panel is shown.
class IdleGain final : public RewardedAdComponent {
  public:
    static IdleGain* Instance;

    engine::Ref<engine::Text> cashGain;
    int64_t timePass = 0;
    double gainedCash = 0.0;

    // Computes a report and opens the panel when there is something to pay.
    void GenerateIdle();
    // Pays `gainedCash` and closes the panel. Bound to the panel's close button.
    void Close();

    bool Subscribed() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    // Twice the amount, then Close().
    void PayForVideo() override;
};

// The seconds of absence a report counts: the time from `lastTime` to `now`, capped at `maxDay` whole
// days. A clock that stands before `lastTime` counts no time at all: it cannot prove that any passed.
int64_t AwaySeconds(int64_t lastTime, int64_t now, int32_t maxDay);

}  // namespace stickguard
