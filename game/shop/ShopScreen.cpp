/*
 * Keeps the shop screen in step with the player record by polling: in Update each component
 * compares what it last showed with the current level, state, selection or language revision, and
 * rewrites its labels only on a difference. The cards read the record themselves, so a purchase
 * made through a panel needs no call to them. Panel buttons go from ItemBuyHandle::Instnace's
 * itemIndex to the matching component under items, and WithFamilyClass turns the family number
 * into a class. That number must follow the ItemFamily order; anything outside 0 to 4 is taken as
 * an other upgrade.
 */
#include "game/shop/ShopScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/main/GameText.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/state/PlayerStats.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

// The static empty string gives an entry without texts something to refer to after the call
// returns. The loop is bounded by both lists, so a shorter texts list falls back to its first
// text.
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

// Calls `act` with a null pointer of the item class of `family` (the other upgrades' for 5).
template <class Act>
void WithFamilyClass(int32_t family, Act act) {
    // The null pointer only carries the type, so act must not dereference it. Since act is
    // instantiated for all six classes, its body has to compile for OtherShop too, even where the
    // family is never 5 at run time.
    switch (family) {
        case 0:
            return act(static_cast<WeaponBuy*>(nullptr));
        case 1:
            return act(static_cast<StickmanBuy*>(nullptr));
        case 2:
            return act(static_cast<ShieldBuy*>(nullptr));
        case 3:
            return act(static_cast<HelmetBuy*>(nullptr));
        case 4:
            return act(static_cast<CharWeaponBuy*>(nullptr));
        default:
            return act(static_cast<OtherShop*>(nullptr));
    }
}

// Calls `act` on the shown item's component of the panel's family.
template <class Act>
void OnShownItem(int32_t family, engine::GameObject* root, Act act) {
    const ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (h == nullptr) return;
    WithFamilyClass(family, [&]<class Item>(Item*) {
        if (auto* i = ItemUnder<Item>(root, h->itemIndex)) act(*i);
    });
}

// Whether the item component of `family` on `object` is owned and equipped (IsEquipped); false for
// an other upgrade, which has nothing to equip.
bool EquippedOn(int32_t family, const engine::GameObject* object) {
    bool equipped = false;
    if (object == nullptr) return false;
    WithFamilyClass(family, [&]<class Item>(Item*) {
        // IsEquipped has no overload for OtherShop, so this branch must be dropped at compile
        // time; a run-time test would not build.
        if constexpr (!std::is_same_v<Item, OtherShop>) {
            if (const auto* item = object->GetComponent<Item>()) equipped = IsEquipped(*item);
        }
    });
    return equipped;
}

}  // namespace

std::string ShopItemView::LockText() const {
    const platform::Localization& localization = LocalizationOf(scene());
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    const int32_t maxed = LevelAt(r.actualItemLevel, family);
    // For item 4 with 3 items maxed one more is needed, and the line can name it; with 1 maxed it
    // is 3, and the line gives the count.
    const int32_t needed = itemIndex - maxed;
    auto fill = [](std::string text, std::string_view placeholder, std::string_view value) {
        if (const size_t at = text.find(placeholder); at != std::string::npos)
            text.replace(at, placeholder.size(), value);
        return text;
    };
    if (needed == 1 && gameObject().parent() != nullptr) {
        // The first item of the family below this one that is not at its maximum yet.
        const ShopItemView* first = nullptr;
        // Children are not assumed to be sorted, so the lowest itemIndex wins. When no candidate
        // or no name turns up, control falls through to the count text.
        for (const auto& sibling : gameObject().parent()->children()) {
            const auto* view = sibling->GetComponent<ShopItemView>();
            if (view == nullptr || view->family != family || view->itemIndex >= itemIndex) continue;
            if (LevelAt(FamilyLevels(r, family), view->itemIndex) >= view->maxItemLevel) continue;
            if (first == nullptr || view->itemIndex < first->itemIndex) first = view;
        }
        const auto* name =
            first != nullptr ? first->gameObject().GetComponentInChildren<ContentText>(true) : nullptr;
        if (name != nullptr)
            return fill(localization.Text("lockMaxFirst"), "{item}",
                        name->TextIn(localization.CurrentLanguage()));
    }
    return fill(localization.Text("lockMaxMore"), "{count}", std::to_string(std::max(needed, 1)));
}

void ShopItemView::ShowState(State state) {
    if (auto* card = gameObject().GetComponent<engine::Image>())
        card->color = state == State::Locked ? lockedCardColor : cardColor;
    if (engine::Text* price = priceLabel.Get()) {
        price->color = state == State::Locked    ? lockedPriceColor
                       : state == State::TooDear ? tooDearColor
                                                 : priceColor;
    }
    const bool locked = state == State::Locked;
    engine::SetShown(lockMark, locked);
    if (engine::Text* line = lockLine.Get()) line->gameObject().SetActive(locked);
}

void ShopItemView::Update() {
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    const int32_t level = LevelAt(FamilyLevels(r, family), itemIndex);
    if (engine::GameObject* mark = activeMark.Get()) {
        const bool active = level >= 1 && EquippedOn(family, &gameObject());
        mark->SetActive(active);
    }
    if (family < kOtherUpgradesPanel) {
        const int32_t maxed = LevelAt(r.actualItemLevel, family);
        // The order of the tests sets which reason wins: ownership comes before a lock, and a lock
        // before a lack of cash. With 2 items maxed, item 3 is locked whatever the cash; with 3
        // maxed, the price decides. Item 0 needs none maxed.
        const State state = level >= 1                      ? State::Owned
                            : maxed < itemIndex             ? State::Locked
                            : r.playerCash < itemUnlockCost ? State::TooDear
                                                            : State::ForSale;
        // stateShown_ forces the first pass: state_ starts as ForSale, so a card that really is
        // for sale would otherwise not be painted.
        if (!stateShown_ || state != state_) {
            state_ = state;
            stateShown_ = true;
            ShowState(state);
        }
        if (state == State::Locked) {
            const uint64_t revision = LocalizationOf(scene()).Revision();
            // The line names what to max, which changes with the family's levels and the language.
            uint64_t gate = static_cast<uint32_t>(maxed);
            // For item 2 with 1 maxed and levels 5 and 2 the digest is (1 × 31 + 5) × 31 + 2 =
            // 1118. Unsigned overflow simply wraps, which is defined and good enough for a
            // comparison.
            for (int32_t i = 0; i < itemIndex; ++i)
                gate = gate * 31u + static_cast<uint32_t>(LevelAt(FamilyLevels(r, family), i));
            if (gate != shownGate_ || revision != shownRevision_) {
                shownGate_ = gate;
                shownRevision_ = revision;
                if (engine::Text* line = lockLine.Get()) line->SetText(LockText());
            }
        }
    }
    // Runs after ShowState, so during a flash the blend overrides the plain card colour. With
    // flashSeconds 0.45 an age of 0.225 gives t = 0.5, halfway between the colours; the lower
    // bound of 0.01 avoids a division by zero.
    if (flashAge_ >= 0.0f) {
        flashAge_ +=
            static_cast<float>(engine::Time::tickSeconds);  // real time: the shop answers at any speed
        const float t = std::min(flashAge_ / std::max(flashSeconds, 0.01f), 1.0f);
        if (auto* card = gameObject().GetComponent<engine::Image>()) {
            const engine::Color& to = state_ == State::Locked ? lockedCardColor : cardColor;
            card->color = {flashColor.r + (to.r - flashColor.r) * t, flashColor.g + (to.g - flashColor.g) * t,
                           flashColor.b + (to.b - flashColor.b) * t, to.a};
        }
        if (t >= 1.0f) flashAge_ = -1.0f;
    }
    // shownLevel_ starts at -1, so the first look writes the label without a flash: on an item
    // card -1 to 3 is silent, 0 to 1 or 3 to 4 answers, and a drop only rewrites the label.
    if (level == shownLevel_) return;
    // A level bought while the shop is open (not the first look at the record) answers.
    if (shownLevel_ >= 0 && level > shownLevel_ && family < kOtherUpgradesPanel) {
        flashAge_ = 0.0f;
        if (auto* card = gameObject().GetComponent<engine::Image>()) card->color = flashColor;
        if (PlayerStats::Instance != nullptr)
            engine::PlayClipAtPoint(scene(), purchaseSound, gameObject().transform.position,
                                    PlayerStats::Instance->sfxVolume);
    }
    // Stored before the exit for a missing label; otherwise a card without one would flash and
    // sound again on each update.
    shownLevel_ = level;
    engine::Text* label = levelLabel.Get();
    if (label == nullptr) return;
    if (level < 1) {
        label->SetText("");
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", static_cast<int>(level), static_cast<int>(maxItemLevel));
    label->SetText(buffer);
}

void ShopPanelButtons::BuyUpgrade() {
    OnShownItem(family, items.Get(), [](auto& item) { item.BuyUpgrade(); });
}

void ShopPanelButtons::Update() {
    const ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (h == nullptr) return;
    const platform::Localization& localization = LocalizationOf(scene());
    // The lookup walks the page's items, so it runs only when the selection or the language changed.
    if (h->itemIndex != namedIndex_ || localization.Revision() != namedRevision_) {
        namedIndex_ = h->itemIndex;
        namedRevision_ = localization.Revision();
        // Cleared first, so that a failed lookup leaves no earlier item behind: the label is then
        // blanked instead of naming the wrong item.
        shownItem_ = nullptr;
        OnShownItem(family, items.Get(), [&](auto& item) { shownItem_ = &item.gameObject(); });
        if (engine::Text* label = shownText.Get()) {
            const ContentText* name = shownItem_.Get() != nullptr
                                          ? shownItem_.Get()->GetComponentInChildren<ContentText>(true)
                                          : nullptr;
            label->SetText(name != nullptr ? name->TextIn(localization.CurrentLanguage())
                                           : std::string_view());
        }
    }
    // Asks while choosing the shown item would still change the record: it is not the active one, or
    // it is (the first items are, from the start) but its bonus has not been written yet.
    if (engine::GameObject* hint = chooseHint.Get(); hint != nullptr && PlayerStats::Instance != nullptr) {
        // Worked out apart from the selection test above, because upgrading and choosing change
        // the answer while the selection stays the same. An item just bought at level 1 gets the
        // hint until its bonus is in the record.
        const bool unchosen = family < kOtherUpgradesPanel &&
                              LevelAt(FamilyLevels(*PlayerStats::Instance, family), h->itemIndex) >= 1 &&
                              !EquippedOn(family, shownItem_.Get());
        hint->SetActive(unchosen);
    }
}

void ShopPanelButtons::ChoseWeapon() {
    if (family >= kOtherUpgradesPanel) return;
    OnShownItem(family, items.Get(), [](auto& item) {
        // The early return above works only at run time; the lambda is still compiled for
        // OtherShop, which has no ChoseWeapon, so the requires test is what lets it build.
        if constexpr (requires { item.ChoseWeapon(); }) item.ChoseWeapon();
    });
}

}  // namespace stickguard
