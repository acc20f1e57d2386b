#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the shop's components (the item classes, OtherShop, ItemBuyHandle and the shop screen's
// helpers) with their fields in declared order and the operations buttons bind to.
void RegisterShopComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard
