#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/shop/ItemFamily.h"

namespace stickguard {

struct PlayerStatsInstance;

// The five item families of the shop: throw weapons, stickmen, shields, helmets and character
// weapons. Every item is a button in its family's list and carries one of the components below.
// Buying makes the item owned at level 1; an owned item's button opens the family's upgrade panel
// (entry f of Game::buyAndUpgradePanel), which upgrades it one level at a time up to maxItemLevel
// and can make it the family's active item. Only the active item writes the family's two bonus
// fields of the record; the panel's selection lives in ItemBuyHandle::Instnace.
//
// The five classes are one design; their fields differ only in the family's bonus values, and the
// shared algorithms live in ItemShops.cpp. The operations carry the names the panel buttons and
// scripts bind to.

class WeaponBuy final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 0;
    double itemUnlockCost = 0.0;
    double weaponIdleGain = 0.0;
    double weaponClickGain = 0.0;
    double upgradeCost = 0.0;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void BuyItem();
    void UpdateWeaponPanelText();
    void BuyUpgrade();
    void GiveWeaponBoost();
    void ChoseWeapon();

    void Start() override;
    void Update() override;
};

class StickmanBuy final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 0;
    double itemUnlockCost = 0.0;
    double weaponIdleGain = 0.0;
    double weaponClickGain = 0.0;
    double upgradeCost = 0.0;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void BuyItem();
    void UpdateWeaponPanelText();
    void BuyUpgrade();
    void GiveBoost();
    void ChoseWeapon();

    void Start() override;
    void Update() override;
};

class ShieldBuy final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 2;
    double itemUnlockCost = 0.0;
    double givedDefense = 0.0;
    double upgradeCost = 0.0;
    float givedBlockChance = 0.0f;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void BuyItem();
    void UpdateWeaponPanelText();
    void BuyUpgrade();
    void GiveBoost();
    void ChoseWeapon();

    void Start() override;
    void Update() override;
};

class HelmetBuy final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 2;
    double itemUnlockCost = 0.0;
    double givedDefense = 0.0;
    double upgradeCost = 0.0;
    float enemyCriticLowerChance = 0.0f;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void BuyItem();
    void UpdateWeaponPanelText();
    void BuyUpgrade();
    void GiveBoost();
    void ChoseWeapon();

    void Start() override;
    void Update() override;
};

class CharWeaponBuy final : public engine::Component {
  public:
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 2;
    double itemUnlockCost = 0.0;
    double givedAttack = 0.0;
    double upgradeCost = 0.0;
    float givedCriticChance = 0.0f;
    engine::Ref<engine::Text> ItemUnlockCash;
    engine::Ref<engine::Button> unlock;
    std::vector<engine::Ref<engine::Button>> upgrade;

    void BuyItem();
    void UpdateWeaponPanelText();
    void BuyUpgrade();
    void GiveBoost();
    void ChoseWeapon();

    void Start() override;
    void Update() override;
};

// Whether an owned item is its family's active one and the record's bonus fields hold what it gives
// at its level, so that choosing it would change nothing. Buying leaves the bonus untouched, so a
// bought item (even one active from the start) is equipped only once it is upgraded or chosen.
bool IsEquipped(const WeaponBuy& item);
bool IsEquipped(const StickmanBuy& item);
bool IsEquipped(const ShieldBuy& item);
bool IsEquipped(const HelmetBuy& item);
bool IsEquipped(const CharWeaponBuy& item);

// The price factor of the next upgrade at level `level`, in single precision: level / 2.5 + 0.6,
// or level / 20 + 0.95 for a throw weapon with more than 20 levels.
float UpgradePriceFactor(ItemFamily family, int32_t level, int32_t maxLevel);

// Reads slot `index` of a level array; 0 for a slot the array does not have (a damaged record or a
// selection of another panel must not read outside it).
int32_t LevelAt(const std::vector<int32_t>& levels, int32_t index);

// The record's level array of item family `family` (the ItemFamily order); the other upgrades' for
// kOtherUpgradesPanel or any other number.
const std::vector<int32_t>& FamilyLevels(const PlayerStatsInstance& r, int family);

// The index of the active item of item family `family`; -1 for the other upgrades, which have none.
int32_t FamilyActive(const PlayerStatsInstance& r, int family);

}  // namespace stickguard
