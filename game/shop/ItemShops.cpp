/*
 * Runs buying, upgrading and equipping for the five item families through one set of templated
 * algorithms, Rules, while Family supplies what differs between them. BuyItem either buys an
 * item's first level or opens the family's panel and copies the item's values to ItemBuyHandle.
 * BuyUpgrade, GiveBoost and Chose then act on that shared selection, and UpdatePanelText has to
 * run before BuyUpgrade because it computes the price. Levels, the active item and the bonus
 * fields are written straight to the player's record, so PlayerStats::Instance must be set before
 * these operations run.
 */
#include "game/shop/ItemShops.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/main/Game.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

// An index outside the list, negative ones included, reads as level 0, which the shop treats as
// not owned. Callers can therefore pass an index straight from an item or the open panel.
int32_t LevelAt(const std::vector<int32_t>& levels, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= levels.size()) return 0;
    return levels[static_cast<size_t>(index)];
}

namespace {

// The record's fields of each family, in the family order: the one place a family meets the record.
struct FamilyFields {
    // Pointers to members name a field without binding a record, so the table can be constexpr and
    // serve whichever record is passed in.
    std::vector<int32_t> PlayerStatsInstance::*levels;
    int32_t PlayerStatsInstance::*active;
};
// FamilySlot indexes this table directly. The rows share the same types, so a row in the wrong
// place would still compile and send one family's purchases to another's levels.
constexpr std::array<FamilyFields, kItemFamilyCount> kFamilyFields = {{
    {&PlayerStatsInstance::throwItemUnlock, &PlayerStatsInstance::actualThrowItem},
    {&PlayerStatsInstance::stikcmanUnlock, &PlayerStatsInstance::actualStickmen},
    {&PlayerStatsInstance::shieldUnlock, &PlayerStatsInstance::actualShield},
    {&PlayerStatsInstance::charHelmetUnlock, &PlayerStatsInstance::actualHelmet},
    {&PlayerStatsInstance::charWeaponUnlock, &PlayerStatsInstance::actualCharWeapon},
}};

// Guards the functions that take a plain int: 0 to 4 pass, while kOtherUpgradesPanel (5) and
// negative numbers do not.
bool IsItemFamily(int family) {
    return family >= 0 && static_cast<size_t>(family) < kItemFamilyCount;
}

// Hands out a reference into the record itself, so a level changed through it is changed in the
// record at once.
std::vector<int32_t>& LevelsOf(PlayerStatsInstance& r, ItemFamily family) {
    return r.*kFamilyFields[FamilySlot(family)].levels;
}
int32_t& ActiveOf(PlayerStatsInstance& r, ItemFamily family) {
    return r.*kFamilyFields[FamilySlot(family)].active;
}

}  // namespace

// A number outside the five families selects the other upgrades' levels. The result refers into
// the record and must not outlive it.
const std::vector<int32_t>& FamilyLevels(const PlayerStatsInstance& r, int family) {
    if (!IsItemFamily(family)) return r.otherUpgradesUnlock;
    return r.*kFamilyFields[static_cast<size_t>(family)].levels;
}

// The other upgrades have no active entry; -1 stands for that, as it can equal no valid item
// index.
int32_t FamilyActive(const PlayerStatsInstance& r, int family) {
    if (!IsItemFamily(family)) return -1;
    return r.*kFamilyFields[static_cast<size_t>(family)].active;
}

// Both formulas give a factor of 1 at level 1, so the step from level 1 to 2 costs the plain base
// price. They part after that: at level 10 a throw weapon with more than 20 levels pays 10 / 20 +
// 0.95 = 1.45 times the base, any other item 10 / 2.5 + 0.6 = 4.6 times.
float UpgradePriceFactor(ItemFamily family, int32_t level, int32_t maxLevel) {
    const float l = static_cast<float>(level);
    if (family == ItemFamily::ThrowWeapons && maxLevel > 20) return l / 20.0f + 0.95f;
    return l / 2.5f + 0.6f;
}

namespace {

// Without a Game the key itself is shown; Money and Number fall back in the same way to
// std::to_string, so labels can be built either way.
std::string Text(const char* key) {
    return Game::Instance != nullptr ? Game::Instance->TranslateText(key) : std::string(key);
}
std::string Money(double value) {
    return Game::Instance != nullptr ? Game::Instance->FormatCashNumber(value, false) : std::to_string(value);
}
std::string Number(double value) {
    return Game::Instance != nullptr ? Game::Instance->FormatCashNumber(value, true) : std::to_string(value);
}

// The two per-level values an item gives, or the two bonus fields they become (first and second
// bonus field of the family, in that order).
template <class First, class Second>
struct Bases {
    First first;
    Second second;
    // Compares exactly, with no tolerance. Equipped depends on this: the record's values match
    // only if they equal what Given computes again from the same item and level.
    bool operator==(const Bases&) const = default;
};

// What differs between the families; one specialisation per item class. BasesOf reads an item's two
// per-level values, kHandleFirst and kHandleSecond are where the open panel's state keeps them,
// kFirst and kSecond are the record's two bonus fields of the family, and Given turns the per-level
// values into what those fields hold at a level.
template <class Item>
struct Family;

// Throw weapons and stickmen: idle gain and click gain per level, both growing with the level.
template <class Item>
struct GainFamily {
    // First is click gain and second is idle gain; BasesOf, Given and the record fields named by
    // kFirst and kSecond must keep that order. Both are doubles here, so the compiler would not
    // notice a swap.
    static constexpr auto kHandleFirst = &ItemBuyHandle::ClickGain;
    static constexpr auto kHandleSecond = &ItemBuyHandle::IdleGain;
    static Bases<double, double> BasesOf(const Item& item) {
        return {item.weaponClickGain, item.weaponIdleGain};
    }
    static Bases<double, double> Given(const Bases<double, double>& b, int32_t level) {
        return {b.first * static_cast<double>(level), b.second * static_cast<double>(level)};
    }
    // Reads the handle and not an item, so it can describe the current level and the next one
    // alike. Idle gain is printed first although it is the second value: idle 2 and click 3 at
    // level 4 give 8 and +12.
    static std::string Values(const ItemBuyHandle& h, int32_t l) {
        const double level = static_cast<double>(l);
        return Money(h.IdleGain * level) + " " + Text("idlegain") + " +" + Money(h.ClickGain * level) + " " +
               Text("clickgain");
    }
};

template <>
struct Family<WeaponBuy> : GainFamily<WeaponBuy> {
    // Throw weapons add only their family and the two record fields they fill; the arithmetic
    // comes from GainFamily.
    static constexpr ItemFamily kind = ItemFamily::ThrowWeapons;
    static constexpr auto kFirst = &PlayerStatsInstance::weaponGivedClickGain;
    static constexpr auto kSecond = &PlayerStatsInstance::weaponGivedIdleGain;
};

template <>
struct Family<StickmanBuy> : GainFamily<StickmanBuy> {
    static constexpr ItemFamily kind = ItemFamily::Stickmen;
    static constexpr auto kFirst = &PlayerStatsInstance::stickmanGivedClickGain;
    static constexpr auto kSecond = &PlayerStatsInstance::stickmanGivedIdleGain;
};

// The chance shown on a panel grows by 0.1 per level, in single precision.
double ShownChance(float base, int32_t l) {
    // A base of 5 at level 4 shows about 5.4.
    return static_cast<double>(base + 0.1f * static_cast<float>(l));
}
// The chance written to the record grows by 1.25 per level, in single precision.
float GivenChance(float base, int32_t l) {
    // The growth is added to the base, not multiplied with it: a base of 5 at level 4 becomes 5 +
    // 1.25 * 4 = 10.
    return base + 1.25f * static_cast<float>(l);
}

template <>
struct Family<ShieldBuy> {
    static constexpr ItemFamily kind = ItemFamily::Shields;
    static constexpr auto kHandleFirst = &ItemBuyHandle::blockChance;
    static constexpr auto kHandleSecond = &ItemBuyHandle::defense;
    static constexpr auto kFirst = &PlayerStatsInstance::shieldGivedBlock;
    static constexpr auto kSecond = &PlayerStatsInstance::shieldGivedDefense;
    static Bases<float, double> BasesOf(const ShieldBuy& item) {
        return {item.givedBlockChance, item.givedDefense};
    }
    // The chance is base plus growth while defense scales with the level: block 10 and defense 4
    // at level 2 give 12.5 and 8.
    static Bases<float, double> Given(const Bases<float, double>& b, int32_t level) {
        return {GivenChance(b.first, level), b.second * static_cast<double>(level)};
    }
    static std::string Values(const ItemBuyHandle& h, int32_t l) {
        return Number(h.defense * static_cast<double>(l)) + " " + Text("defense") + " +" +
               Number(ShownChance(h.blockChance, l)) + "% " + Text("blockchance");
    }
};

template <>
struct Family<HelmetBuy> {
    static constexpr ItemFamily kind = ItemFamily::Helmets;
    static constexpr auto kHandleFirst = &ItemBuyHandle::enemyCriticLowerChance;
    static constexpr auto kHandleSecond = &ItemBuyHandle::defense;
    static constexpr auto kFirst = &PlayerStatsInstance::helmetLowerEnemyCrit;
    static constexpr auto kSecond = &PlayerStatsInstance::helmetGivedDefense;
    static Bases<float, double> BasesOf(const HelmetBuy& item) {
        return {item.enemyCriticLowerChance, item.givedDefense};
    }
    static Bases<float, double> Given(const Bases<float, double>& b, int32_t level) {
        // Helmets share the shield's arithmetic, so a change to the shield formula changes helmets
        // as well.
        return Family<ShieldBuy>::Given(b, level);
    }
    static std::string Values(const ItemBuyHandle& h, int32_t l) {
        // The chance carries a minus sign because it is taken from the enemy's critical chance,
        // unlike the bonuses of the other families.
        return Number(h.defense * static_cast<double>(l)) + " " + Text("defense") + " -" +
               Number(ShownChance(h.enemyCriticLowerChance, l)) + "% " + Text("lowerenemycrictchance");
    }
};

template <>
struct Family<CharWeaponBuy> {
    static constexpr ItemFamily kind = ItemFamily::CharWeapons;
    static constexpr auto kHandleFirst = &ItemBuyHandle::criticChance;
    static constexpr auto kHandleSecond = &ItemBuyHandle::attack;
    static constexpr auto kFirst = &PlayerStatsInstance::charWeaponGivedCrict;
    static constexpr auto kSecond = &PlayerStatsInstance::charWeaponGivedAttack;
    static Bases<float, double> BasesOf(const CharWeaponBuy& item) {
        return {item.givedCriticChance, item.givedAttack};
    }
    static Bases<float, double> Given(const Bases<float, double>& b, int32_t level) {
        // Half the level, rounded down, plus a half: levels 1 to 5 give 0.5, 1.5, 1.5, 2.5, 2.5.
        const float steps = static_cast<float>(level / 2) + 0.5f;
        // The attack moves only when the level reaches an even number: a base of 20 gives 50 at
        // levels 4 and 5, then 70 at 6. The critical chance grows at every level.
        return {GivenChance(b.first, level), b.second * static_cast<double>(steps)};
    }
    static std::string Values(const ItemBuyHandle& h, int32_t l) {
        return Number(h.attack * static_cast<double>(l)) + " " + Text("attack") + " +" +
               Number(ShownChance(h.criticChance, l)) + "% " + Text("crictchance");
    }
};

// Null covers a missing Game, a panel list that is too short and an empty reference, so callers
// need just one test.
engine::GameObject* FamilyPanel(ItemFamily family) {
    if (Game::Instance == nullptr) return nullptr;
    const auto& panels = Game::Instance->buyAndUpgradePanel;
    const size_t f = FamilySlot(family);
    return f < panels.size() ? panels[f].Get() : nullptr;
}

// An empty reference is skipped, so an item without that button can still be refreshed.
void SetInteractable(const engine::Ref<engine::Button>& button, bool usable) {
    if (engine::Button* target = button.Get()) target->interactable = usable;
}

// The algorithms every item family shares.
template <class Item>
struct Rules {
    using F = Family<Item>;

    static void Start(Item& item) {
        // Cleared first so that running Start again does not list the panel's buttons twice. Their
        // order matters, because Refresh takes the second one as the upgrade button.
        item.upgrade.clear();
        if (engine::GameObject* panel = FamilyPanel(F::kind)) {
            for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true)) {
                item.upgrade.emplace_back(button);
            }
        }
        item.unlock = item.gameObject().template GetComponent<engine::Button>();
        item.ItemUnlockCash = item.gameObject().template GetComponentInChildren<engine::Text>(true);
        engine::Text* label = item.ItemUnlockCash.Get();
        // The buttons are already collected by now, so an item without a label loses nothing but
        // its price text.
        if (label == nullptr) return;
        label->SetText(Money(item.itemUnlockCost));
        if (LevelAt(LevelsOf(*PlayerStats::Instance, F::kind), item.itemIndex) >= 1)
            label->SetText(Text("open"));
    }

    static void Refresh(Item& item) {
        PlayerStatsInstance& r = *PlayerStats::Instance;
        const int32_t level = LevelAt(LevelsOf(r, F::kind), item.itemIndex);
        const int32_t maxedInFamily = LevelAt(r.actualItemLevel, static_cast<int32_t>(F::kind));
        // The family's entry in actualItemLevel counts its maxed items, which opens items in
        // sequence: item 0 needs only the cash, item 2 also needs two maxed items. An owned item
        // stays usable whatever the cash, since the same button opens its upgrade panel.
        SetInteractable(
            item.unlock,
            (maxedInFamily >= item.itemIndex && r.playerCash >= item.itemUnlockCost) || level >= 1);
        if (item.upgrade.size() < 2) return;
        engine::GameObject* panel = FamilyPanel(F::kind);
        const ItemBuyHandle* h = ItemBuyHandle::Instnace;
        bool usable = false;
        // The handle keeps its values after a panel closes and is shared with the other panels, so
        // its selection is used only while this family's panel is really showing.
        if (panel != nullptr && panel->activeInHierarchy() && h != nullptr) {
            const int32_t shown = LevelAt(LevelsOf(r, F::kind), h->itemIndex);
            // Computed from the handle and the record alone, so every item of the family reaches
            // the same answer for the shared button and their update order does not matter.
            usable = r.playerCash >= h->upgradeCost && shown < h->maxUpgradeLevel;
        }
        SetInteractable(item.upgrade[1], usable);
    }

    // Has two outcomes: an unowned item that can be paid for is bought and nothing opens;
    // otherwise the upgrade panel opens on the item. The unlock sequence is not tested here but in
    // Refresh, through the button's state, so other callers have to respect it themselves.
    static void BuyItem(Item& item) {
        PlayerStatsInstance& r = *PlayerStats::Instance;
        std::vector<int32_t>& levels = LevelsOf(r, F::kind);
        const bool inRange = item.itemIndex >= 0 && static_cast<size_t>(item.itemIndex) < levels.size();
        if (inRange && r.playerCash >= item.itemUnlockCost &&
            levels[static_cast<size_t>(item.itemIndex)] == 0) {
            // Buying sets the first level only. The active item and the bonus fields stay as they
            // are until the item is chosen.
            r.playerCash -= item.itemUnlockCost;
            levels[static_cast<size_t>(item.itemIndex)] += 1;
            if (engine::Text* label = item.ItemUnlockCash.Get()) label->SetText(Text("open"));
            return;
        }
        ItemBuyHandle* h = ItemBuyHandle::Instnace;
        if (h == nullptr) return;
        if (engine::GameObject* panel = FamilyPanel(F::kind)) panel->SetActive(true);
        // The selection must be complete before UpdateWeaponPanelText runs, because that reads the
        // index, the maximum and both per-level values back from the handle.
        h->itemIndex = item.itemIndex;
        h->maxUpgradeLevel = item.maxItemLevel;
        const auto bases = F::BasesOf(item);
        // The family decides which two handle fields receive the values; fields used by other
        // families keep what they held.
        h->*F::kHandleFirst = bases.first;
        h->*F::kHandleSecond = bases.second;
        item.UpdateWeaponPanelText();
    }

    static void UpdatePanelText(Item& item) {
        ItemBuyHandle* h = ItemBuyHandle::Instnace;
        engine::GameObject* panel = FamilyPanel(F::kind);
        if (h == nullptr || panel == nullptr) return;
        const std::vector<engine::Text*> labels = panel->GetComponentsInChildren<engine::Text>(true);
        // The labels are taken by position: the first shows the current level, the second the next
        // level and the third the price. A panel with fewer is left untouched.
        if (labels.size() < 3) return;
        // The level comes from the handle's item but the base price below from `item`, so the two
        // must be the same item for the price to be right.
        const int32_t level = LevelAt(LevelsOf(*PlayerStats::Instance, F::kind), h->itemIndex);
        const int32_t max = h->maxUpgradeLevel;
        labels[0]->SetText("<color='red'>" + Text("actual") + "</color><color='yellow'> +" +
                           F::Values(*h, level) + "</color> " + std::to_string(level) + "/" +
                           std::to_string(max));
        // No new price is computed at the maximum, so upgradeCost keeps its last value; what
        // disables the button then is the level test in Refresh.
        if (level >= max) {
            labels[1]->SetText("<color='red'>MAX</color>");
            labels[2]->SetText("");
            return;
        }
        const float factor = UpgradePriceFactor(F::kind, level, max);
        // A base of 200 at level 5 has a factor of 2.6 and costs about 520; a priceMultipler of
        // 0.5 halves that to about 260. The result is stored because Refresh and BuyUpgrade
        // compare the cash with this very number.
        h->upgradeCost = item.upgradeCost * static_cast<double>(factor);
        h->upgradeCost = h->upgradeCost * static_cast<double>(PlayerStats::Instance->priceMultipler);
        labels[2]->SetText(Text("upgradecost") + " " + Money(h->upgradeCost));
        labels[1]->SetText("<color='red'>" + Text("upgrade") + ": </color><color='yellow'>+" +
                           F::Values(*h, level + 1) + "</color> " + std::to_string(level + 1) + "/" +
                           std::to_string(max));
    }

    // Raises the level of the item selected in the handle, at the price the last panel refresh
    // stored there.
    static void BuyUpgrade(Item& item, void (Item::*bonus)()) {
        PlayerStatsInstance& r = *PlayerStats::Instance;
        ItemBuyHandle* h = ItemBuyHandle::Instnace;
        if (h == nullptr || r.playerCash < h->upgradeCost) return;
        std::vector<int32_t>& levels = LevelsOf(r, F::kind);
        if (h->itemIndex < 0 || static_cast<size_t>(h->itemIndex) >= levels.size()) return;
        // Cash is taken only after the handle, the price and the index have passed their tests, so
        // an early return costs the player nothing.
        r.playerCash -= h->upgradeCost;
        int32_t& level = levels[static_cast<size_t>(h->itemIndex)];
        level += 1;
        // Reaching the maximum adds one to the family's count of maxed items, and that is what
        // lets Refresh offer the next one: the first item going from 24 to 25 of 25 raises the
        // count from 0 to 1 and opens item 1.
        if (level >= h->maxUpgradeLevel) {
            const size_t f = FamilySlot(F::kind);
            if (f < r.actualItemLevel.size()) r.actualItemLevel[f] += 1;
        }
        // Both calls need the raised level: the panel text stores the price of the following
        // upgrade, and the bonus is worked out from the new level.
        item.UpdateWeaponPanelText();
        (item.*bonus)();
    }

    static void GiveBoost() {
        PlayerStatsInstance& r = *PlayerStats::Instance;
        const ItemBuyHandle* h = ItemBuyHandle::Instnace;
        // Upgrading an item that is not the active one must leave the bonuses alone, as they
        // belong to the item in use.
        if (h == nullptr || ActiveOf(r, F::kind) != h->itemIndex) return;
        // The decltype only names the pair's type and calls nothing, which lets one body serve
        // families with two doubles and those with a float and a double.
        const decltype(F::BasesOf(std::declval<const Item&>())) bases{h->*F::kHandleFirst,
                                                                      h->*F::kHandleSecond};
        const auto given = F::Given(bases, LevelAt(LevelsOf(r, F::kind), h->itemIndex));
        // Assigned, not added: the values replace those of the previous level or item, so repeated
        // calls do not pile up.
        r.*F::kFirst = given.first;
        r.*F::kSecond = given.second;
    }

    // Whether the record holds what choosing the owned `item` would write: it is the active one and
    // the bonus fields hold its values at its level. The first items of two families are active from
    // the start, yet give nothing until they are upgraded or chosen.
    static bool Equipped(const Item& item) {
        // Works from the item's own index and values and not from the handle, so the answer does
        // not depend on which panel was opened last.
        PlayerStatsInstance& r = *PlayerStats::Instance;
        const int32_t level = LevelAt(LevelsOf(r, F::kind), item.itemIndex);
        if (level < 1 || ActiveOf(r, F::kind) != item.itemIndex) return false;
        // Puts the record's two fields into the same type Given returns, so that the chance and
        // the gain are compared in their own precision.
        const auto held = decltype(F::Given(F::BasesOf(item), level)){r.*F::kFirst, r.*F::kSecond};
        return held == F::Given(F::BasesOf(item), level);
    }

    static void Chose(void (Item::*bonus)(), Item& item) {
        const ItemBuyHandle* h = ItemBuyHandle::Instnace;
        if (h == nullptr) return;
        // The active item has to change before the bonus call, because GiveBoost returns early
        // unless the active index equals the handle's. In the opposite order the record would keep
        // the previous item's bonuses.
        ActiveOf(*PlayerStats::Instance, F::kind) = h->itemIndex;
        (item.*bonus)();
        if (engine::GameObject* panel = FamilyPanel(F::kind)) panel->SetActive(false);
    }
};

}  // namespace

// --- the five families: the named operations hand over to the shared rules ------------------------

#define STICKGUARD_ITEM_OPERATIONS(Item, Bonus)       \
    void Item::Start() {                              \
        Rules<Item>::Start(*this);                    \
    }                                                 \
    void Item::Update() {                             \
        Rules<Item>::Refresh(*this);                  \
    }                                                 \
    void Item::BuyItem() {                            \
        Rules<Item>::BuyItem(*this);                  \
    }                                                 \
    void Item::UpdateWeaponPanelText() {              \
        Rules<Item>::UpdatePanelText(*this);          \
    }                                                 \
    void Item::BuyUpgrade() {                         \
        Rules<Item>::BuyUpgrade(*this, &Item::Bonus); \
    }                                                 \
    void Item::Bonus() {                              \
        Rules<Item>::GiveBoost();                     \
    }                                                 \
    void Item::ChoseWeapon() {                        \
        Rules<Item>::Chose(&Item::Bonus, *this);      \
    }

// The second argument names the class's bonus method, which is GiveWeaponBoost for throw weapons
// and GiveBoost for the rest. A further family would need a line here, a Family specialisation, a
// row in kFamilyFields and a new ItemFamily value with a larger kItemFamilyCount.
STICKGUARD_ITEM_OPERATIONS(WeaponBuy, GiveWeaponBoost)
STICKGUARD_ITEM_OPERATIONS(StickmanBuy, GiveBoost)
STICKGUARD_ITEM_OPERATIONS(ShieldBuy, GiveBoost)
STICKGUARD_ITEM_OPERATIONS(HelmetBuy, GiveBoost)
STICKGUARD_ITEM_OPERATIONS(CharWeaponBuy, GiveBoost)

#undef STICKGUARD_ITEM_OPERATIONS

bool IsEquipped(const WeaponBuy& item) {
    // Rules is local to this source file, so these overloads are how other code reaches its
    // Equipped test.
    return Rules<WeaponBuy>::Equipped(item);
}
bool IsEquipped(const StickmanBuy& item) {
    return Rules<StickmanBuy>::Equipped(item);
}
bool IsEquipped(const ShieldBuy& item) {
    return Rules<ShieldBuy>::Equipped(item);
}
bool IsEquipped(const HelmetBuy& item) {
    return Rules<HelmetBuy>::Equipped(item);
}
bool IsEquipped(const CharWeaponBuy& item) {
    return Rules<CharWeaponBuy>::Equipped(item);
}

}  // namespace stickguard
