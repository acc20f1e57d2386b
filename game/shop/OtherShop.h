#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// One entry of the other-upgrades list: sells the levels of one slot of the record's
// otherUpgradesUnlock, through the sixth upgrade panel (Game::buyAndUpgradePanel[5]). Most slots
// have a meaning that the rest of the game reads where it applies (the shield's size, the weapons'
// top speed, the days of absence pay, the price factor, experience per block, the daily prize,
// training experience, double pay, lucky absence pay); an entry whose idleGainBoost is set also
// raises the record's two boost factors with every level bought. There is no active entry.
class OtherShop final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    double upgradeCost = 0.0;
    bool idleGainBoost = false;
    float givedIdleGain = 0.0f;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void ShowBuyPanel();
    void UpdateWeaponPanelText();
    void BuyUpgrade();

    void Start() override;
    void Update() override;
};

// The price of the next level of an entry whose slot holds `level`: the base price for the first
// level, then base × (level × 10.5), the factor in single precision.
double OtherUpgradePrice(double upgradeCost, int32_t level);

}  // namespace stickguard
