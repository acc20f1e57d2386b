/*
 * Sells levels of one upgrade slot through the shared ItemBuyHandle. ShowBuyPanel copies this
 * entry's settings into the handle, UpdateWeaponPanelText works out the price from them and stores
 * it there, and BuyUpgrade charges that stored price and raises the slot the handle names.
 * ShowBuyPanel therefore has to run before a purchase. Update reads the record and the handle
 * afresh to decide which buttons can be pressed.
 */
#include "game/shop/OtherShop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/main/Game.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

// Level 0 needs its own case because the product would make the first level free. With a base of
// 100, level 0 costs 100, level 1 costs 1050 and level 2 costs 2100.
double OtherUpgradePrice(double upgradeCost, int32_t level) {
    if (level == 0) return upgradeCost;
    return upgradeCost * static_cast<double>(static_cast<float>(level) * 10.5f);
}

namespace {

engine::GameObject* Panel() {
    if (Game::Instance == nullptr) return nullptr;
    const auto& panels = Game::Instance->buyAndUpgradePanel;
    return static_cast<size_t>(kOtherUpgradesPanel) < panels.size() ? panels[kOtherUpgradesPanel].Get()
                                                                    : nullptr;
}

std::string Text(const std::string& key) {
    return Game::Instance != nullptr ? Game::Instance->TranslateText(key) : key;
}

}  // namespace

void OtherShop::Start() {
    // Emptied first so that a second Start does not append the same buttons again.
    upgrade.clear();
    if (engine::GameObject* panel = Panel()) {
        for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true)) {
            upgrade.emplace_back(button);
        }
    }
    unlock = gameObject().GetComponent<engine::Button>();
    ItemUnlockCash = gameObject().GetComponentInChildren<engine::Text>(true);
    engine::Text* label = ItemUnlockCash.Get();
    if (label == nullptr) return;
    label->SetText(Text("open"));
    if (LevelAt(PlayerStats::Instance->otherUpgradesUnlock, itemIndex) >= maxItemLevel) label->SetText("MAX");
}

void OtherShop::Update() {
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    if (engine::Button* own = unlock.Get()) {
        own->interactable = LevelAt(r.otherUpgradesUnlock, itemIndex) < maxItemLevel;
    }
    // The buy button is taken by position, as the second button found under the panel, so
    // reordering the panel's buttons changes which one is switched here.
    if (upgrade.size() < 2) return;
    engine::GameObject* panel = Panel();
    const ItemBuyHandle* h = ItemBuyHandle::Instnace;
    bool usable = false;
    if (panel != nullptr && panel->activeInHierarchy() && h != nullptr) {
        usable = r.playerCash >= h->upgradeCost &&
                 LevelAt(r.otherUpgradesUnlock, h->itemIndex) < h->maxUpgradeLevel;
    }
    if (engine::Button* button = upgrade[1].Get()) button->interactable = usable;
}

void OtherShop::ShowBuyPanel() {
    ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (h == nullptr) return;
    if (engine::GameObject* panel = Panel()) panel->SetActive(true);
    h->itemIndex = itemIndex;
    h->maxUpgradeLevel = maxItemLevel;
    h->giveIdleGain = idleGainBoost;
    h->givedIdleBoost = givedIdleGain;
    // Comes last because it reads the index and maximum just written to the handle.
    UpdateWeaponPanelText();
}

void OtherShop::UpdateWeaponPanelText() {
    ItemBuyHandle* h = ItemBuyHandle::Instnace;
    engine::GameObject* panel = Panel();
    if (h == nullptr || panel == nullptr) return;
    const std::vector<engine::Text*> labels = panel->GetComponentsInChildren<engine::Text>(true);
    if (labels.size() < 2) return;
    const int32_t level = LevelAt(PlayerStats::Instance->otherUpgradesUnlock, h->itemIndex);
    const int32_t max = h->maxUpgradeLevel;
    labels[0]->SetText(Text("otherupgrade" + std::to_string(h->itemIndex)) + "<color='white'> " +
                       std::to_string(level) + "/" + std::to_string(max) + "</color>");
    if (level < max) {
        // The base price is this object's own while the level belongs to the handle's slot, so the
        // call must be made on the entry being shown.
        h->upgradeCost = OtherUpgradePrice(upgradeCost, level);
        const std::string price = Game::Instance != nullptr
                                      ? Game::Instance->FormatCashNumber(h->upgradeCost, false)
                                      : std::string();
        labels[1]->SetText(Text("upgradecost") + " " + price);
    } else {
        labels[1]->SetText("<color='red'>MAX</color>");
    }
}

void OtherShop::BuyUpgrade() {
    PlayerStatsInstance& r = *PlayerStats::Instance;
    ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (h == nullptr || r.playerCash < h->upgradeCost) return;
    // Checked before any cash is taken, so an index outside the record costs nothing.
    if (h->itemIndex < 0 || static_cast<size_t>(h->itemIndex) >= r.otherUpgradesUnlock.size()) return;
    r.playerCash -= h->upgradeCost;
    r.otherUpgradesUnlock[static_cast<size_t>(h->itemIndex)] += 1;
    if (h->giveIdleGain) {
        r.idleGainBoost = r.idleGainBoost + h->givedIdleBoost;
        r.clickGainBoost = r.clickGainBoost + h->givedIdleBoost;
    }
    // Also stores the next price: with a base of 100, buying the first level for 100 leaves 1050
    // in the handle.
    UpdateWeaponPanelText();
}

}  // namespace stickguard
