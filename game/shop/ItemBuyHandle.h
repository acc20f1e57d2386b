#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace stickguard {

// The shared state of whichever upgrade panel is open: the item families' panels, the other
// upgrades, the training panel, the specialization chooser and the advertisement offer each write
// their selection here when they open, and the panel's buttons read it back. One component in the
// scene, reached through ItemBuyHandle::Instnace (set when the component is created). It has no
// per-frame behaviour, and it keeps its values after a panel closes.
class ItemBuyHandle final : public engine::Component {
  public:
    static ItemBuyHandle* Instnace;

    int32_t itemIndex = 0;                // the item, entry or mission the open panel shows
    int32_t maxUpgradeLevel = 0;          // the highest level of that item
    int32_t trainingTime = 0;             // seconds the selected training mission takes
    int32_t trainingEXP = 0;              // experience the selected training mission gives
    double IdleGain = 0.0;                // idle gain per level of the shown throw weapon or stickman
    double ClickGain = 0.0;               // click gain per level of the shown throw weapon or stickman
    double upgradeCost = 0.0;             // price of the next level, written by the last panel refresh
    double defense = 0.0;                 // defense per level of the shown shield or helmet, or of a training
    double attack = 0.0;                  // attack of the shown character weapon, or of a training
    float blockChance = 0.0f;             // base block chance of the shown shield
    float criticChance = 0.0f;            // base critical chance of the shown character weapon
    float givedIdleBoost = 0.0f;          // boost per level of the shown other upgrade
    bool giveIdleGain = false;            // the shown other upgrade raises the boost factors
    float enemyCriticLowerChance = 0.0f;  // base lowering of the enemy's critical chance (helmet)
    std::string specializationChose;      // the specialization pick the chooser shows

    ItemBuyHandle();
    ~ItemBuyHandle() override;
};

}  // namespace stickguard
