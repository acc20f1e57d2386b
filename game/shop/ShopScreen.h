#pragma once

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

// The state line of one shop entry: its level out of the maximum once owned, and the mark on the
// active item of its family. It rewrites its label only when the level changes.
class ShopItemView final : public engine::Component {
  public:
    int32_t family = 0;  // 0 to 4 for the item families, 5 for an other upgrade
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::GameObject> activeMark;

    void Update() override;

  private:
    int32_t shownLevel_ = -1;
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

    void BuyUpgrade();
    void ChoseWeapon();
    void Update() override;

  private:
    int32_t namedIndex_ = -1;
    uint64_t namedRevision_ = 0;
};

}  // namespace stickguard
