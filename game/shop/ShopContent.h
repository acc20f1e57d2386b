#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/ItemFamily.h"

namespace stickguard {

// The shop's content, read from content/items.json and content/upgrades.json at start-up: every item
// of the five families and every other-upgrade entry with its scene values, picture and texts. A
// file that cannot be used stops the start with one message naming the file, the entry and the
// field ("items.json: shields[3].upgradeCost: must be a number above 0").

// A text in each of the game's languages, in the order of platform::Localization::knownLanguages.
struct LocalizedNames {
    std::array<std::string, 3> texts;
    // The text in the given language, English when the language is not one of the three.
    const std::string& In(std::string_view language) const;
};

// One item. `first` and `second` are the family's two bonus values under their field names:
//   throw weapons, stickmen: weaponIdleGain, weaponClickGain
//   shields: givedDefense, givedBlockChance
//   helmets: givedDefense, enemyCriticLowerChance
//   character weapons: givedAttack, givedCriticChance
struct ItemContent {
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    double itemUnlockCost = 0.0;
    double upgradeCost = 0.0;
    double first = 0.0;
    double second = 0.0;
    std::string sprite;   // the world template's picture (stickmen: the base of _fall/_land/_stand)
    std::string picture;  // the picture on the shop's item button
    LocalizedNames name;
};

struct UpgradeContent {
    int32_t itemIndex = 0;
    int32_t maxItemLevel = 1;
    double upgradeCost = 0.0;
    bool idleGainBoost = false;
    float givedIdleGain = 0.0f;
    std::string picture;
    LocalizedNames description;
};

struct ShopContent {
    // Indexed by the family order (ItemFamily.h); each list is as long as the family's level array,
    // entry i with itemIndex i.
    std::array<std::vector<ItemContent>, kItemFamilyCount> families;
    const std::vector<ItemContent>& Of(ItemFamily family) const { return families[FamilySlot(family)]; }
    std::vector<UpgradeContent> upgrades;  // 15 entries, entry i for slot i
};

// The list names in items.json and the field names of each family's two bonus values.
struct FamilyKeys {
    const char* list;
    const char* first;
    const char* second;
    const char* component;  // the item class, which also names the item objects (WeaponBuy3)
};
const std::array<FamilyKeys, 5>& ShopFamilyKeys();

// Reads and checks both files; throws std::runtime_error with the one message described above.
ShopContent LoadShopContent(const std::string& contentDir);

// The other-upgrade slot whose maximum level must stay below 50, so that the price factor
// 1 - 0.02 × level never reaches zero.
inline constexpr int32_t kCheaperUpgradesSlot = 3;

}  // namespace stickguard
