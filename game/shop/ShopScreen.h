#pragma once

#include "engine/audio/Audio.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// The shop screen is data (content/ui/shop.json: the panel, its tabs and pages, an item button per
// entry of content/items.json and content/upgrades.json, the six upgrade panels); these are the
// small components it needs besides the item classes themselves.

// A label that shows a content text in the current language (texts in the order en, de, pl), taken
// again when the language changes.
class ContentText final : public engine::Component {
  public:
    std::vector<std::string> texts;

    // The text in a language (by code), the first one when the language has none.
    const std::string& TextIn(std::string_view language) const;
    void Update() override;

  private:
    uint64_t revision_ = 0;
};

// The state of one shop entry as a player reads it at a glance: its level out of the maximum once
// owned, the badge on the active item of its family, and for an item not owned yet why it cannot be
// bought: a locked one (its family has not maxed enough items) gets a muted card, a lock and a line
// naming what to max first; one that is only too dear shows its price in a dimmed money colour. The
// card's button keeps its texts at full strength while it is disabled (Button.disabledOpacity 1),
// so every state stays readable. It rewrites its labels only when the state changes.
class ShopItemView final : public engine::Component {
  public:
    int32_t family = 0;  // 0 to 4 for the item families, 5 for an other upgrade
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    double itemUnlockCost = 0.0;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::GameObject> activeMark;
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::GameObject> lockMark;
    engine::Ref<engine::Text> lockLine;
    engine::Color cardColor = engine::Color::Hex("#ffffff");
    engine::Color lockedCardColor = engine::Color::Hex("#ebe5d9");
    engine::Color priceColor = engine::Color::Hex("#1d1d1f");
    engine::Color tooDearColor = engine::Color::Hex("#8a6400");  // the money colour, dimmed
    engine::Color lockedPriceColor = engine::Color::Hex("#55555c");
    // A purchase or an upgrade answers: the card flashes in this colour and fades back over
    // `flashSeconds`, and `purchaseSound` plays at the effects volume.
    engine::Color flashColor = engine::Color::Hex("#ffe08a");
    float flashSeconds = 0.45f;
    engine::AudioClip purchaseSound;

    enum class State { Owned, ForSale, TooDear, Locked };
    State state() const { return state_; }

    void Update() override;

  private:
    void ShowState(State state);
    std::string LockText() const;

    int32_t shownLevel_ = -1;
    float flashAge_ = -1.0f;  // below 0: no flash
    State state_ = State::ForSale;
    bool stateShown_ = false;
    uint64_t shownGate_ = ~uint64_t{0};  // a digest of the family's levels the lock line was written for
    uint64_t shownRevision_ = 0;
};

// The buttons of an upgrade panel act on the item the panel shows (ItemBuyHandle::Instnace's
// itemIndex), so the price after an upgrade comes from that item's own base price. `items` is the
// object that holds the family's item components (a shop page's list). While the panel is shown,
// `shownText` (when set) reads the shown item's first content text in the current language: an item's
// name, so that the panel says which item it upgrades, or an other upgrade's description, so that it
// says what the upgrade does.
class ShopPanelButtons final : public engine::Component {
  public:
    int32_t family = 0;
    engine::Ref<engine::GameObject> items;
    engine::Ref<engine::Text> shownText;
    // Shown while the panel shows an owned item that choosing would still change the record for (not
    // the active one, or active but its bonus not written yet): a bought item changes nothing until it
    // is chosen, and this says so ("Choose to equip").
    engine::Ref<engine::GameObject> chooseHint;

    void BuyUpgrade();
    void ChoseWeapon();
    void Update() override;

  private:
    int32_t namedIndex_ = -1;
    uint64_t namedRevision_ = 0;
    engine::Ref<engine::GameObject> shownItem_;  // the shown item's object, found with its name
};

}  // namespace stickguard
