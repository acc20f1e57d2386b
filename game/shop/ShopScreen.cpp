/*
 * Keeps the shop's labels and marks in step with the record, the selection and the language, and
 * passes panel button presses to the selected item. The Update methods compare against a
 * remembered level, index or revision and rewrite text only after a change. Button presses go
 * through OnShownItem, which finds the item named by ItemBuyHandle under the panel's page.
 */
#include "game/shop/ShopScreen.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "game/main/GameText.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/state/PlayerStats.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

// Falls back to the first text for an unknown language or a list too short to reach it. The static
// empty string exists because a reference is returned.
const std::string& ContentText::TextIn(std::string_view language) const {
    static const std::string none;
    if (texts.empty()) return none;
    const auto& known = platform::Localization::knownLanguages;
    for (size_t i = 0; i < known.size() && i < texts.size(); ++i) {
        if (known[i] == language) return texts[i];
    }
    return texts[0];
}

void ContentText::Update() {
    const platform::Localization& localization = LocalizationOf(scene());
    if (revision_ == localization.Revision()) return;
    revision_ = localization.Revision();
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->SetText(TextIn(localization.CurrentLanguage()));
}

namespace {

// The component of the family's class with this index under `root`.
template <class Item>
Item* ItemUnder(engine::GameObject* root, int32_t index) {
    if (root == nullptr) return nullptr;
    for (Item* item : root->GetComponentsInChildren<Item>(true)) {
        if (item->itemIndex == index) return item;
    }
    return nullptr;
}

// Calls `act` on the shown item's component of the panel's family.
template <class Act>
void OnShownItem(int32_t family, engine::GameObject* root, Act act) {
    const ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (h == nullptr) return;
    switch (family) {
        case 0:
            if (auto* i = ItemUnder<WeaponBuy>(root, h->itemIndex)) act(*i);
            break;
        case 1:
            if (auto* i = ItemUnder<StickmanBuy>(root, h->itemIndex)) act(*i);
            break;
        case 2:
            if (auto* i = ItemUnder<ShieldBuy>(root, h->itemIndex)) act(*i);
            break;
        case 3:
            if (auto* i = ItemUnder<HelmetBuy>(root, h->itemIndex)) act(*i);
            break;
        case 4:
            if (auto* i = ItemUnder<CharWeaponBuy>(root, h->itemIndex)) act(*i);
            break;
        // Family 5 lands here, as does any other number outside 0 to 4.
        default:
            if (auto* i = ItemUnder<OtherShop>(root, h->itemIndex)) act(*i);
            break;
    }
}

}  // namespace

void ShopItemView::Update() {
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    const int32_t level = LevelAt(FamilyLevels(r, family), itemIndex);
    // Handled before the early return below, because choosing another item moves the mark without
    // changing a level.
    if (engine::GameObject* mark = activeMark.Get()) {
        const bool active = level >= 1 && FamilyActive(r, family) == itemIndex;
        if (mark->activeSelf() != active) mark->SetActive(active);
    }
    if (level == shownLevel_) return;
    shownLevel_ = level;
    engine::Text* label = levelLabel.Get();
    if (label == nullptr) return;
    if (level < 1) {
        label->SetText("");
        return;
    }
    // Two 32-bit numbers of up to 11 characters, the slash and the terminator need 24 bytes. Level
    // 3 of 10 gives "3/10".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", static_cast<int>(level), static_cast<int>(maxItemLevel));
    label->SetText(buffer);
}

void ShopPanelButtons::BuyUpgrade() {
    OnShownItem(family, items.Get(), [](auto& item) { item.BuyUpgrade(); });
}

void ShopPanelButtons::Update() {
    engine::Text* label = shownText.Get();
    const ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (label == nullptr || h == nullptr) return;
    const platform::Localization& localization = LocalizationOf(scene());
    // The lookup walks the page's items, so it runs only when the selection or the language changed.
    if (h->itemIndex == namedIndex_ && localization.Revision() == namedRevision_) return;
    // Remembered before the search, so an item without a name is not searched for again on every
    // update; its label is cleared instead.
    namedIndex_ = h->itemIndex;
    namedRevision_ = localization.Revision();
    const ContentText* name = nullptr;
    OnShownItem(family, items.Get(), [&](auto& item) {
        name = item.gameObject().template GetComponentInChildren<ContentText>(true);
    });
    label->SetText(name != nullptr ? name->TextIn(localization.CurrentLanguage()) : std::string_view());
}

void ShopPanelButtons::ChoseWeapon() {
    if (family >= kOtherUpgradesPanel) return;
    OnShownItem(family, items.Get(), [](auto& item) {
        // The compile-time test is needed besides the return above, since OnShownItem instantiates
        // this lambda for OtherShop too, which has no ChoseWeapon.
        if constexpr (requires { item.ChoseWeapon(); }) item.ChoseWeapon();
    });
}

}  // namespace stickguard
