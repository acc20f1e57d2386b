#pragma once

#include <cstddef>

namespace stickguard {

// The five item families of the shop, in the order shared by actualItemLevel,
// Game::buyAndUpgradePanel, the shop's tabs and the content's lists (ShopContent::families).
enum class ItemFamily : int { ThrowWeapons = 0, Stickmen = 1, Shields = 2, Helmets = 3, CharWeapons = 4 };
inline constexpr int kOtherUpgradesPanel = 5;
inline constexpr size_t kItemFamilyCount = 5;

// The family's position in the family order.
constexpr size_t FamilySlot(ItemFamily family) {
    return static_cast<size_t>(family);
}

}  // namespace stickguard
