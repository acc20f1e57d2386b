#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/shop/ShopContent.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace stickguard {

class Game;

// Builds the shop: the panel `shopPanel` (opened by `shopButton`, closed by `shopCloseButton`) with
// one tab and one page per family plus the other upgrades (`shopTab0`..5, `shopPage0`..5), an item
// button per content entry (`WeaponBuy3`, `OtherShop12`, ...: the first label under each is its price
// label), and the six upgrade panels `buyAndUpgradePanel0`..5 with `closeButton`, `upgradeButton`
// and, for the item families, `choseButton`. The panels go into Game::buyAndUpgradePanel and the
// shared ItemBuyHandle is created with them. Each panel's upgrade and choose buttons act on the
// component of the item the panel shows, so the price after an upgrade comes from that item.
void BuildShopScreen(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& shopButton,
                     Game& game, const ShopContent& content);

// A label that shows a content text in the current language, taken again when the language changes.
class ContentText final : public engine::Component {
  public:
    LocalizedNames texts;
    void Update() override;

  private:
    uint64_t revision_ = 0;
};

// The state line of one shop entry: its level out of the maximum once owned, and the mark on the
// active item of its family. It rewrites its label only when the level changes.
class ShopItemView final : public engine::Component {
  public:
    int family = 0;  // 0 to 4 for the item families, 5 for an other upgrade
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::GameObject> activeMark;

    void Update() override;

  private:
    int32_t shownLevel_ = -1;
};

}  // namespace stickguard
