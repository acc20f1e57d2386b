// The shop through its screen: buying, the gate on later items, upgrade prices, MAX, bonuses from the
// active item only, choosing, and the other upgrades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/main/GameText.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/TabHandle.h"
#include "platform/l10n/Localization.h"
#include "support/Contrast.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class ShopTest : public GameFixture {
  protected:
    engine::GameObject* Panel(int f) { return Find("buyAndUpgradePanel" + std::to_string(f)); }
    engine::Button* PanelButton(int f, const std::string& name) {
        engine::GameObject* object = Panel(f)->FindChild(name);
        return object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    }
    // Clicks a panel's control as a player does, after the frame that refreshes its buttons.
    bool PressInPanel(int f, const std::string& name) {
        session->Tick();
        engine::Button* button = PanelButton(f, name);
        if (button == nullptr || !button->gameObject().activeInHierarchy() || !button->interactable)
            return false;
        return button->Click();
    }
    std::vector<std::string> PanelTexts(int f) {
        std::vector<std::string> texts;
        for (engine::Text* label : Panel(f)->GetComponentsInChildren<engine::Text>(true))
            texts.push_back(label->text);
        return texts;
    }
    void OpenShop(int tab) {
        ASSERT_TRUE(Press("shopButton"));
        ASSERT_TRUE(Press("shopTab" + std::to_string(tab)));
        session->Tick();
    }
    // Presses an item's own button after the frame that refreshes it.
    bool PressItem(const std::string& name) {
        session->Tick();
        return Press(name);
    }
    ItemBuyHandle& H() { return *ItemBuyHandle::Instnace; }
    template <class T>
    T& Item(const std::string& name) {
        return *Find(name)->GetComponent<T>();
    }
};

TEST_F(ShopTest, TheShopOpensFromTheMenuRowCountsAsModalAndCloses) {
    EXPECT_FALSE(Active("shopPanel"));
    ASSERT_TRUE(Press("shopButton"));
    EXPECT_TRUE(Active("shopPanel"));
    EXPECT_TRUE(Active("shopPage0"));
    EXPECT_FALSE(Active("shopPage5"));
    EXPECT_EQ(record().guiActivated, 1);
    // No series starts behind the shop.
    Press("startButton");
    session->Tick();
    EXPECT_EQ(game().spawnedStickmen.Get(), nullptr);

    ASSERT_TRUE(Press("shopTab5"));
    EXPECT_FALSE(Active("shopPage0"));
    EXPECT_TRUE(Active("shopPage5"));
    ASSERT_TRUE(Press("shopCloseButton"));
    EXPECT_FALSE(Active("shopPanel"));
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(ShopTest, BuyingMakesAnItemOwnedWithoutAnyBonusAndTheGateOpensWithTheFirstMaximum) {
    OpenShop(0);
    const WeaponBuy& first = Item<WeaponBuy>("WeaponBuy0");
    EXPECT_EQ(Label("WeaponBuy0"), game().FormatCashNumber(first.itemUnlockCost, false));
    EXPECT_FALSE(Usable("WeaponBuy0"));  // no money yet
    record().playerCash = first.itemUnlockCost;
    session->Tick();
    EXPECT_TRUE(Usable("WeaponBuy0"));  // money equal to the price suffices
    record().playerCash = 1e9;
    session->Tick();
    EXPECT_FALSE(Usable("WeaponBuy1"));  // the gate: no throw weapon at its maximum yet

    const double clickBefore = record().weaponGivedClickGain;
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    EXPECT_EQ(record().throwItemUnlock[0], 1);
    EXPECT_DOUBLE_EQ(record().playerCash, 1e9 - first.itemUnlockCost);
    EXPECT_EQ(Label("WeaponBuy0"), "UNLOCKED");
    EXPECT_DOUBLE_EQ(record().weaponGivedClickGain, clickBefore);  // buying writes no bonus
    EXPECT_FALSE(Active("buyAndUpgradePanel0"));

    // The owned item opens its panel; upgrading it to its maximum opens item 1 for sale.
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    EXPECT_TRUE(Active("buyAndUpgradePanel0"));
    EXPECT_EQ(record().guiActivated, 2);
    for (int level = 1; level < first.maxItemLevel; ++level)
        ASSERT_TRUE(PressInPanel(0, "upgradeButton")) << level;
    EXPECT_EQ(record().throwItemUnlock[0], first.maxItemLevel);
    EXPECT_EQ(record().actualItemLevel[0], 1);
    EXPECT_FALSE(PressInPanel(0, "upgradeButton"));  // at the maximum the button stays disabled
    ASSERT_TRUE(PressInPanel(0, "closeButton"));
    EXPECT_EQ(record().guiActivated, 1);
    EXPECT_TRUE(PressItem("WeaponBuy1"));
    EXPECT_EQ(record().throwItemUnlock[1], 1);
    session->Tick();
    EXPECT_FALSE(Usable("WeaponBuy2"));  // one item at its maximum opens item 1 only
}

// A throw weapon's factor per level, and the flatter one for more than 20 levels.
TEST(UpgradePriceFactor, FollowsTheLevelWithAFlatterFactorAboveTwentyLevels) {
    struct Case {
        ItemFamily family;
        int32_t level;
        int32_t max;
        float factor;
    };
    const Case cases[] = {
        {ItemFamily::ThrowWeapons, 1, 10, 1.0f},  {ItemFamily::ThrowWeapons, 2, 10, 1.4f},
        {ItemFamily::ThrowWeapons, 10, 20, 4.6f}, {ItemFamily::ThrowWeapons, 1, 21, 1.0f},
        {ItemFamily::ThrowWeapons, 2, 21, 1.05f}, {ItemFamily::ThrowWeapons, 10, 40, 1.45f},
        {ItemFamily::Stickmen, 6, 30, 3.0f},      {ItemFamily::Shields, 3, 25, 1.8f},
        {ItemFamily::Helmets, 4, 25, 2.2f},       {ItemFamily::CharWeapons, 5, 25, 2.6f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UpgradePriceFactor(c.family, c.level, c.max), c.factor)
            << static_cast<int>(c.family) << " level " << c.level << " of " << c.max;
    }
}

TEST_F(ShopTest, UpgradePricesFollowTheLevelAndThePriceFactorOfTheLastStart) {
    record().otherUpgradesUnlock[3] = 5;
    record().throwItemUnlock = std::vector<int32_t>(17, 1);
    record().stikcmanUnlock[2] = 4;
    record().playerCash = 1e12;
    Restart();
    ASSERT_FLOAT_EQ(record().priceMultipler, 0.9f);
    record().playerCash = 1e12;
    OpenShop(0);

    struct Case {
        const char* item;
        int tab;
        int panel;
        double factor;  // of the item's upgradeCost, before the price factor
    };
    // Weapon 6 has exactly 20 levels (the steep factor), weapon 8 has 22 (the flat one); stickman 2 is
    // at level 4.
    const Case cases[] = {{"WeaponBuy0", 0, 0, 1.0},
                          {"WeaponBuy6", 0, 0, 1.0},
                          {"WeaponBuy8", 0, 0, 1.0},
                          {"StickmanBuy2", 1, 1, static_cast<double>(4.0f / 2.5f + 0.6f)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Press("shopTab" + std::to_string(c.tab)));
        ASSERT_TRUE(PressItem(c.item)) << c.item;
        const double base =
            c.tab == 0 ? Item<WeaponBuy>(c.item).upgradeCost : Item<StickmanBuy>(c.item).upgradeCost;
        EXPECT_DOUBLE_EQ(H().upgradeCost, base * c.factor * static_cast<double>(0.9f)) << c.item;
        ASSERT_TRUE(PressInPanel(c.panel, "closeButton"));
    }
    ASSERT_EQ(Item<WeaponBuy>("WeaponBuy6").maxItemLevel, 20);
    ASSERT_EQ(Item<WeaponBuy>("WeaponBuy8").maxItemLevel, 22);

    // One level up: the steep factor gives 1.4, the flat one 1.05 (each computed in single precision).
    ASSERT_TRUE(Press("shopTab0"));
    for (const auto& [item, factor] :
         {std::pair{"WeaponBuy6", 2.0f / 2.5f + 0.6f}, std::pair{"WeaponBuy8", 2.0f / 20.0f + 0.95f}}) {
        ASSERT_TRUE(PressItem(item));
        const double before = record().playerCash;
        const double price = H().upgradeCost;
        ASSERT_TRUE(PressInPanel(0, "upgradeButton"));
        EXPECT_DOUBLE_EQ(record().playerCash, before - price);
        EXPECT_DOUBLE_EQ(H().upgradeCost, Item<WeaponBuy>(item).upgradeCost * static_cast<double>(factor) *
                                              static_cast<double>(0.9f))
            << item;
        EXPECT_EQ(PanelTexts(0)[2], "Upgrade cost: " + game().FormatCashNumber(H().upgradeCost, false));
        ASSERT_TRUE(PressInPanel(0, "closeButton"));
    }
}

TEST_F(ShopTest, AnItemAtItsMaximumShowsMaxKeepsItsPriceAndCanStillBeChosen) {
    // Stickman 6 has a single level: bought, it is at its maximum but does not count for the gate.
    OpenShop(1);
    const StickmanBuy& single = Item<StickmanBuy>("StickmanBuy6");
    ASSERT_EQ(single.maxItemLevel, 1);
    record().stikcmanUnlock[6] = 1;
    record().playerCash = 1e15;
    H().upgradeCost = 123.0;
    ASSERT_TRUE(PressItem("StickmanBuy6"));
    const std::vector<std::string> texts = PanelTexts(1);
    EXPECT_EQ(texts[1], "<color='red'>MAX</color>");
    EXPECT_EQ(texts[2], "");
    EXPECT_DOUBLE_EQ(H().upgradeCost, 123.0);
    EXPECT_NE(texts[0].find(" 1/1"), std::string::npos) << texts[0];
    EXPECT_FALSE(PressInPanel(1, "upgradeButton"));
    EXPECT_EQ(record().actualItemLevel[1], 0);

    ASSERT_TRUE(PressInPanel(1, "choseButton"));
    EXPECT_EQ(record().actualStickmen, 6);
    EXPECT_FALSE(Active("buyAndUpgradePanel1"));
    EXPECT_DOUBLE_EQ(record().stickmanGivedClickGain, single.weaponClickGain * 1.0);
    EXPECT_DOUBLE_EQ(record().stickmanGivedIdleGain, single.weaponIdleGain * 1.0);
}

TEST_F(ShopTest, OnlyTheActiveItemGivesItsBonusAndChoosingReplacesBothFields) {
    record().shieldUnlock[0] = 3;
    record().shieldUnlock[1] = 2;
    record().playerCash = 1e12;
    OpenShop(2);
    const ShieldBuy& first = Item<ShieldBuy>("ShieldBuy0");
    const ShieldBuy& second = Item<ShieldBuy>("ShieldBuy1");
    ASSERT_EQ(record().actualShield, -1);

    // Upgrading a shield that is not active changes no bonus field.
    ASSERT_TRUE(PressItem("ShieldBuy1"));
    ASSERT_TRUE(PressInPanel(2, "upgradeButton"));
    EXPECT_EQ(record().shieldUnlock[1], 3);
    EXPECT_EQ(record().shieldGivedDefense, 0.0);
    EXPECT_EQ(record().shieldGivedBlock, 0.0f);

    // Choosing applies the full current level: defense × L and base + 1.25 × L.
    ASSERT_TRUE(PressInPanel(2, "choseButton"));
    EXPECT_EQ(record().actualShield, 1);
    EXPECT_DOUBLE_EQ(record().shieldGivedDefense, second.givedDefense * 3.0);
    EXPECT_FLOAT_EQ(record().shieldGivedBlock, second.givedBlockChance + 1.25f * 3.0f);

    // Choosing another replaces both fields; they never add up.
    ASSERT_TRUE(PressItem("ShieldBuy0"));
    ASSERT_TRUE(PressInPanel(2, "choseButton"));
    EXPECT_EQ(record().actualShield, 0);
    EXPECT_DOUBLE_EQ(record().shieldGivedDefense, first.givedDefense * 3.0);
    EXPECT_FLOAT_EQ(record().shieldGivedBlock, first.givedBlockChance + 1.25f * 3.0f);

    // An upgrade of the active item writes its bonus at once.
    ASSERT_TRUE(PressItem("ShieldBuy0"));
    ASSERT_TRUE(PressInPanel(2, "upgradeButton"));
    EXPECT_DOUBLE_EQ(record().shieldGivedDefense, first.givedDefense * 4.0);
    session->Tick();
    EXPECT_DOUBLE_EQ(record().actualDefense, first.givedDefense * 4.0);
}

TEST_F(ShopTest, EachFamilyWritesItsOwnBonusFields) {
    record().throwItemUnlock[0] = 1;
    record().stikcmanUnlock[0] = 1;
    record().charHelmetUnlock[0] = 1;
    record().charWeaponUnlock[0] = 2;
    record().playerCash = 1e12;
    OpenShop(0);

    ASSERT_TRUE(PressItem("WeaponBuy0"));
    ASSERT_TRUE(PressInPanel(0, "upgradeButton"));
    const WeaponBuy& weapon = Item<WeaponBuy>("WeaponBuy0");
    EXPECT_DOUBLE_EQ(record().weaponGivedClickGain, weapon.weaponClickGain * 2.0);
    EXPECT_DOUBLE_EQ(record().weaponGivedIdleGain, weapon.weaponIdleGain * 2.0);
    ASSERT_TRUE(PressInPanel(0, "closeButton"));

    ASSERT_TRUE(Press("shopTab1"));
    ASSERT_TRUE(PressItem("StickmanBuy0"));
    ASSERT_TRUE(PressInPanel(1, "upgradeButton"));
    const StickmanBuy& stickman = Item<StickmanBuy>("StickmanBuy0");
    EXPECT_DOUBLE_EQ(record().stickmanGivedClickGain, stickman.weaponClickGain * 2.0);
    EXPECT_DOUBLE_EQ(record().stickmanGivedIdleGain, stickman.weaponIdleGain * 2.0);
    session->Tick();
    EXPECT_DOUBLE_EQ(record().clickGain, weapon.weaponClickGain * 2.0 + stickman.weaponClickGain * 2.0);
    ASSERT_TRUE(PressInPanel(1, "closeButton"));

    ASSERT_TRUE(Press("shopTab3"));
    ASSERT_TRUE(PressItem("HelmetBuy0"));
    ASSERT_TRUE(PressInPanel(3, "choseButton"));
    const HelmetBuy& helmet = Item<HelmetBuy>("HelmetBuy0");
    EXPECT_DOUBLE_EQ(record().helmetGivedDefense, helmet.givedDefense);
    EXPECT_FLOAT_EQ(record().helmetLowerEnemyCrit, helmet.enemyCriticLowerChance + 1.25f);

    // The character weapon's attack grows with half the level, rounded down, plus a half; its panel
    // shows attack × level and a chance growing by 0.1.
    ASSERT_TRUE(Press("shopTab4"));
    ASSERT_TRUE(PressItem("CharWeaponBuy0"));
    const CharWeaponBuy& sword = Item<CharWeaponBuy>("CharWeaponBuy0");
    const std::string current = PanelTexts(4)[0];
    EXPECT_NE(current.find(game().FormatCashNumber(sword.givedAttack * 2.0, true) + " " +
                           game().TranslateText("attack")),
              std::string::npos)
        << current;
    EXPECT_NE(current.find(
                  game().FormatCashNumber(static_cast<double>(sword.givedCriticChance + 0.2f), true) + "% "),
              std::string::npos)
        << current;
    ASSERT_TRUE(PressInPanel(4, "choseButton"));
    EXPECT_DOUBLE_EQ(record().charWeaponGivedAttack, sword.givedAttack * 1.5);
    EXPECT_FLOAT_EQ(record().charWeaponGivedCrict, sword.givedCriticChance + 2.5f);
}

TEST_F(ShopTest, OtherUpgradesCostTenAndAHalfTimesPerLevelWithoutThePriceFactor) {
    record().otherUpgradesUnlock[3] = 10;
    Restart();
    ASSERT_FLOAT_EQ(record().priceMultipler, 0.8f);
    record().playerCash = 1e15;
    OpenShop(5);
    const OtherShop& entry = Item<OtherShop>("OtherShop0");
    ASSERT_GE(entry.maxItemLevel, 4);
    EXPECT_EQ(Label("OtherShop0"), "UNLOCKED");

    ASSERT_TRUE(PressItem("OtherShop0"));
    const double prices[] = {1.0, 10.5, 21.0, 31.5};
    for (int level = 0; level < 4; ++level) {
        EXPECT_DOUBLE_EQ(H().upgradeCost, entry.upgradeCost * prices[level]) << level;
        const std::vector<std::string> texts = PanelTexts(5);
        EXPECT_EQ(texts[0], game().TranslateText("otherupgrade0") + "<color='white'> " +
                                std::to_string(level) + "/" + std::to_string(entry.maxItemLevel) +
                                "</color>");
        EXPECT_EQ(texts[1], "Upgrade cost: " + game().FormatCashNumber(H().upgradeCost, false));
        const double before = record().playerCash;
        ASSERT_TRUE(PressInPanel(5, "upgradeButton"));
        EXPECT_DOUBLE_EQ(record().playerCash, before - entry.upgradeCost * prices[level]);
    }
    EXPECT_EQ(record().otherUpgradesUnlock[0], 4);
    // A plain entry changes neither boost factor.
    EXPECT_FLOAT_EQ(record().idleGainBoost, 1.0f);
    EXPECT_FLOAT_EQ(record().clickGainBoost, 1.0f);
}

TEST_F(ShopTest, BoostEntriesRaiseBothFactorsAndTheLastLevelKeepsOpenUntilTheNextStart) {
    record().playerCash = 1e15;
    OpenShop(5);
    // Entry 13 has one level and no boost; entry 8 raises the boosts.
    const OtherShop& lucky = Item<OtherShop>("OtherShop13");
    ASSERT_EQ(lucky.maxItemLevel, 1);
    ASSERT_FALSE(lucky.idleGainBoost);
    ASSERT_TRUE(PressItem("OtherShop13"));
    EXPECT_DOUBLE_EQ(H().upgradeCost, lucky.upgradeCost);
    ASSERT_TRUE(PressInPanel(5, "upgradeButton"));
    EXPECT_EQ(PanelTexts(5)[1], "<color='red'>MAX</color>");
    session->Tick();
    EXPECT_FALSE(Usable("OtherShop13"));
    EXPECT_EQ(Label("OtherShop13"), "UNLOCKED");
    ASSERT_TRUE(PressInPanel(5, "closeButton"));

    const OtherShop& boost = Item<OtherShop>("OtherShop8");
    ASSERT_TRUE(boost.idleGainBoost);
    ASSERT_TRUE(PressItem("OtherShop8"));
    ASSERT_TRUE(PressInPanel(5, "upgradeButton"));
    ASSERT_TRUE(PressInPanel(5, "upgradeButton"));
    EXPECT_FLOAT_EQ(record().idleGainBoost, 1.0f + boost.givedIdleGain + boost.givedIdleGain);
    EXPECT_FLOAT_EQ(record().clickGainBoost, 1.0f + boost.givedIdleGain + boost.givedIdleGain);

    Restart();
    ASSERT_TRUE(Press("shopButton"));
    ASSERT_TRUE(Press("shopTab5"));
    session->Tick();
    EXPECT_EQ(Label("OtherShop13"), "MAX");
    EXPECT_EQ(Label("OtherShop8"), "UNLOCKED");
}

// Levels bought on the other-upgrades page reach the places the game reads them: the shield's size
// and the experience per block at once, the days of absence pay and the price factor at the next
// start.
TEST_F(ShopTest, OtherUpgradesBoughtInTheShopTakeEffectWhereTheGameReadsThem) {
    record().playerCash = 1e15;
    OpenShop(5);
    for (const char* entry : {"OtherShop0", "OtherShop2", "OtherShop3", "OtherShop4"}) {
        ASSERT_TRUE(PressItem(entry)) << entry;
        ASSERT_TRUE(PressInPanel(5, "upgradeButton")) << entry;
        ASSERT_TRUE(PressInPanel(5, "upgradeButton")) << entry;
        ASSERT_TRUE(PressInPanel(5, "closeButton")) << entry;
    }
    ASSERT_EQ(record().otherUpgradesUnlock[0], 2);
    ASSERT_EQ(record().otherUpgradesUnlock[4], 2);
    // Slots read at load are not in force yet.
    EXPECT_EQ(record().maxDay, 1);
    EXPECT_FLOAT_EQ(record().priceMultipler, 1.0f);
    ASSERT_TRUE(Press("shopCloseButton"));

    StartSeries();
    const int32_t experience = record().actualExperience;
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_EQ(record().actualExperience, experience + 3);     // level 2 of slot 4: three per block
    engine::GameObject* shield = game().defenseShield.Get();  // still up right after the block
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->transform.scale.x, 1.0f + 0.02f);
    EXPECT_FLOAT_EQ(shield->transform.scale.y, 1.0f + 0.02f);

    Restart();
    EXPECT_EQ(record().maxDay, 3);
    EXPECT_FLOAT_EQ(record().priceMultipler, 2.0f * -0.02f + 1.0f);
}

// The shop's tab bar: every change hides all pages and shows the chosen one (the one already shown is
// hidden and shown again); an index outside the pages only hides them; the pages' holder is shown and
// hidden with the bar.
TEST_F(ShopTest, TabsShowOnePageAtATime) {
    ASSERT_TRUE(Press("shopButton"));
    auto* tabs = Find("shopPanel")->GetComponent<TabHandle>();
    ASSERT_NE(tabs, nullptr);
    struct Case {
        int index;
        int shown;  // -1: none
    };
    const Case cases[] = {{3, 3}, {3, 3}, {0, 0}, {5, 5}, {6, -1}, {-1, -1}, {1, 1}};
    for (const Case& c : cases) {
        tabs->ChangePanel(c.index);
        for (int page = 0; page < 6; ++page) {
            EXPECT_EQ(Active("shopPage" + std::to_string(page)), page == c.shown)
                << c.index << " page " << page;
        }
    }
    EXPECT_TRUE(Find("shopPages")->activeSelf());
    ASSERT_TRUE(Press("shopCloseButton"));
    EXPECT_FALSE(Find("shopPages")->activeSelf());
    ASSERT_TRUE(Press("shopButton"));
    EXPECT_TRUE(Find("shopPages")->activeSelf());
    EXPECT_TRUE(Active("shopPage1"));
}

TEST_F(ShopTest, TheChosenThrowWeaponAndStickmanAreWhatTheSeriesSpawns) {
    record().actualThrowItem = 5;
    record().actualStickmen = 3;
    StartSeries();
    engine::GameObject* weapon = FlyingWeapon();
    ASSERT_NE(weapon, nullptr);
    auto* look = weapon->FindChild("weaponBody")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(look->sprite, "weapon_5");
    auto* stickman =
        game().spawnedStickmen->FindChild("stickmanBody")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(stickman->sprite.rfind("stickman_3_", 0), 0u) << stickman->sprite;
}

// The shop covers the money display of the main screen, so it shows the money and both gains itself,
// and they follow a purchase at once.
TEST_F(ShopTest, TheShopShowsTheMoneyAndTheGainsWhileItCoversTheMainDisplay) {
    record().playerCash = 1000.0;
    OpenShop(0);
    EXPECT_EQ(Label("shopPanel/shopCashText"), "$1.00K");
    EXPECT_EQ(Label("shopPanel/shopIdleGainText"),
              game().FormatCashNumber(record().idleGain, false) + "<size='10'>/s </size>");
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    ASSERT_TRUE(PressInPanel(0, "upgradeButton"));
    session->Tick();
    EXPECT_EQ(Label("shopPanel/shopCashText"), game().FormatCashNumber(record().playerCash, false));
    EXPECT_EQ(Label("shopPanel/shopClickGainText"), "$3.00<size='10'>/c </size>");
}

// The tab bar tells which page is open: the tab of the shown page carries its mark, the others none,
// also when the shop reopens on the page it showed last.
TEST_F(ShopTest, TheTabOfTheShownPageIsMarked) {
    auto marked = [&] {
        std::string tabs;
        for (int tab = 0; tab < 6; ++tab) {
            if (Active("shopTab" + std::to_string(tab) + "Mark")) tabs += std::to_string(tab);
        }
        return tabs;
    };
    ASSERT_TRUE(Press("shopButton"));
    session->Tick();
    EXPECT_EQ(marked(), "0");
    for (const auto& [tab, expected] :
         {std::pair{3, "3"}, std::pair{5, "5"}, std::pair{5, "5"}, std::pair{1, "1"}}) {
        ASSERT_TRUE(Press("shopTab" + std::to_string(tab)));
        session->Tick();
        EXPECT_EQ(marked(), expected) << tab;
    }
    ASSERT_TRUE(Press("shopCloseButton"));
    ASSERT_TRUE(Press("shopButton"));
    session->Tick();
    EXPECT_EQ(marked(), "1");
    EXPECT_EQ(Label("shopTab1"), "Stickmen");  // the caption stays the tab's first label
}

// Every piece of the current and next lines (the red caption, the yellow values, the white level of an
// other upgrade and the label's own colour) reads clearly on what lies behind the two lines.
TEST_F(ShopTest, ThePanelLinesReadClearlyOnTheirCard) {
    record().throwItemUnlock[0] = 1;
    record().playerCash = 1e6;
    OpenShop(0);
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    ASSERT_TRUE(PressInPanel(0, "closeButton"));
    ASSERT_TRUE(Press("shopTab5"));
    ASSERT_TRUE(PressItem("OtherShop3"));
    for (int f : {0, 5}) {
        engine::GameObject* card = Panel(f)->FindChild("linesCard");
        ASSERT_NE(card, nullptr) << f;
        const engine::Color behind = card->GetComponent<engine::Image>()->color;
        const auto* cardBox = card->GetComponent<engine::RectSize>();
        for (const char* line : {"currentLine", "nextLine"}) {
            engine::GameObject* object = Panel(f)->FindChild(line);
            const auto* box = object->GetComponent<engine::RectSize>();
            // The card lies under the whole line.
            EXPECT_LE(std::abs(object->transform.position.y - card->transform.position.y) + box->height / 2,
                      cardBox->height / 2 + 0.5f)
                << f << " " << line;
            EXPECT_LE(box->width, cardBox->width) << f << " " << line;
            const engine::Text* label = object->GetComponent<engine::Text>();
            ASSERT_FALSE(label->Runs().empty()) << f << " " << line;
            for (const engine::TextRun& run : label->Runs()) {
                EXPECT_GE(Contrast(run.color, behind), 3.0) << f << " " << line << ": \"" << run.text << "\"";
            }
        }
    }
}

// The shop's money and gains sit on a dark plate over the cream panel: every run (the gold money, the
// white gains and their units) reads on the plate as it is blended over the panel, and the units are
// written at a readable size.
TEST_F(ShopTest, TheShopsMoneyReadsOnItsPlate) {
    record().playerCash = 1e6;
    OpenShop(0);
    session->Tick();
    engine::GameObject* plateObject = Find("canvas/shopPanel/shopCashPanel/shopCashBacking");
    ASSERT_NE(plateObject, nullptr) << "no plate under the shop's money";
    const engine::Color panel = Find("canvas/shopPanel")->GetComponent<engine::Image>()->color;
    const engine::Color plate = plateObject->GetComponent<engine::Image>()->color;
    const engine::Color behind = Over(plate, plate.a, panel);
    for (const char* name : {"shopCashText", "shopIdleGainText", "shopClickGainText"}) {
        const auto* label =
            Find(std::string("canvas/shopPanel/shopCashPanel/") + name)->GetComponent<engine::Text>();
        ASSERT_FALSE(label->Runs().empty()) << name;
        for (const engine::TextRun& run : label->Runs()) {
            EXPECT_GE(Contrast(run.color, behind), 4.5) << name << ": \"" << run.text << "\"";
            EXPECT_GE(run.fontSize, 18.0f) << name << ": \"" << run.text << "\"";
        }
    }
}

// The helmet's lines read as a lowering: "-1.10% enemy critical chance", not a doubled negative.
TEST_F(ShopTest, TheHelmetLinesReadAsALoweringOfTheEnemysChance) {
    record().charHelmetUnlock[0] = 1;
    OpenShop(3);
    ASSERT_TRUE(PressItem("HelmetBuy0"));
    const HelmetBuy& cap = Item<HelmetBuy>("HelmetBuy0");
    ASSERT_DOUBLE_EQ(cap.givedDefense, 2.0);
    ASSERT_FLOAT_EQ(cap.enemyCriticLowerChance, 1.0f);
    const std::vector<std::string> texts = PanelTexts(3);
    EXPECT_EQ(texts[0],
              "<color='red'>Now</color><color='yellow'> +2.00 defense -1.10% enemy critical "
              "chance</color> 1/5");
    EXPECT_EQ(texts[1],
              "<color='red'>Upgrade: </color><color='yellow'>+4.00 defense -1.20% enemy critical "
              "chance</color> 2/5");
}

// An item family's panel names the item it shows, in the current language, under the family's title.
TEST_F(ShopTest, TheUpgradePanelNamesTheItemItShows) {
    record().throwItemUnlock[0] = 1;
    record().throwItemUnlock[2] = 1;
    record().charWeaponUnlock[1] = 1;
    OpenShop(0);
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    session->Tick();
    EXPECT_EQ(Label("buyAndUpgradePanel0/itemName"), "Stone");
    EXPECT_EQ(Label("buyAndUpgradePanel0/panelTitle"), "Throw weapons");
    ASSERT_TRUE(PressInPanel(0, "closeButton"));
    ASSERT_TRUE(PressItem("WeaponBuy2"));
    session->Tick();
    EXPECT_EQ(Label("buyAndUpgradePanel0/itemName"), "Axe");

    LocalizationOf(scene()).SetLanguage("pl");
    session->Tick();
    EXPECT_EQ(Label("buyAndUpgradePanel0/itemName"), "Topór");
    ASSERT_TRUE(PressInPanel(0, "closeButton"));
    ASSERT_TRUE(Press("shopTab4"));
    ASSERT_TRUE(PressItem("CharWeaponBuy1"));
    session->Tick();
    EXPECT_EQ(Label("buyAndUpgradePanel4/itemName"), "Pałka");
    // The panel's first three labels are still the ones the rules write.
    EXPECT_EQ(PanelTexts(4)[0].rfind("<color='red'>Obecnie</color>", 0), 0u) << PanelTexts(4)[0];
}

// The other upgrades' panel says what the shown entry does, with the entry's own description; its
// label 2, which the rules never write, stays empty.
TEST_F(ShopTest, TheOtherUpgradesPanelDescribesTheShownEntry) {
    record().playerCash = 1e6;
    OpenShop(5);
    struct Case {
        const char* entry;
        const char* language;
        const char* description;
    };
    const Case cases[] = {{"OtherShop3", "en", "Upgrades 2 % cheaper per level"},
                          {"OtherShop9", "en", "Idle and click gain +10 % per level"},
                          {"OtherShop9", "de", "Alle Einnahmen +10 % je Stufe"},
                          {"OtherShop5", "pl", "Odblokowuje nagrodę dzienną"}};
    for (const Case& c : cases) {
        LocalizationOf(scene()).SetLanguage(c.language);
        ASSERT_TRUE(PressItem(c.entry)) << c.entry;
        session->Tick();
        EXPECT_EQ(Label("buyAndUpgradePanel5/entryDescription"), c.description)
            << c.entry << " " << c.language;
        EXPECT_EQ(PanelTexts(5)[2], "") << c.entry;
        ASSERT_TRUE(PressInPanel(5, "closeButton"));
    }
}

// Every price is paid when the money is at least the price: exactly the price buys and leaves
// nothing, one cent short neither enables the control nor buys when the action runs anyway.
class ExactMoney : public ShopTest {
  protected:
    // One family's item 1 (its gate lifted): its own button unlocks it, then its panel's upgrade
    // button upgrades it. `buy` and `upgrade` call the component's actions directly, past the buttons.
    template <class T>
    void CheckItem(int family, const std::string& prefix) {
        SCOPED_TRACE(prefix);
        record().actualItemLevel[static_cast<size_t>(family)] = 1;
        OpenShop(family);
        const std::string name = prefix + "1";
        T& item = Item<T>(name);
        const double price = item.itemUnlockCost;
        ASSERT_GT(price, 0.01);

        record().playerCash = price - 0.01;
        session->Tick();
        EXPECT_FALSE(Usable(name)) << "one cent short";
        item.BuyItem();
        EXPECT_EQ(item.gameObject().template GetComponentInChildren<engine::Text>(true)->text,
                  game().FormatCashNumber(price, false))
            << "nothing bought";
        EXPECT_DOUBLE_EQ(record().playerCash, price - 0.01);
        if (engine::GameObject* panel = Panel(family)) panel->SetActive(false);

        record().playerCash = price;
        ASSERT_TRUE(PressItem(name)) << "exactly the price";
        EXPECT_EQ(record().playerCash, 0.0);
        EXPECT_FALSE(Active("buyAndUpgradePanel" + std::to_string(family))) << "bought, not opened";

        // The owned item opens its panel; its next level costs H().upgradeCost.
        ASSERT_TRUE(PressItem(name));
        ASSERT_TRUE(Active("buyAndUpgradePanel" + std::to_string(family)));
        const double cost = H().upgradeCost;
        ASSERT_GT(cost, 0.01);
        record().playerCash = cost - 0.01;
        EXPECT_FALSE(PressInPanel(family, "upgradeButton")) << "one cent short";
        item.BuyUpgrade();
        EXPECT_DOUBLE_EQ(record().playerCash, cost - 0.01);
        record().playerCash = cost;
        ASSERT_TRUE(PressInPanel(family, "upgradeButton")) << "exactly the price";
        EXPECT_EQ(record().playerCash, 0.0);
        ASSERT_TRUE(PressInPanel(family, "closeButton"));
        ASSERT_TRUE(Press("shopCloseButton"));
    }
    int32_t Level(int family) {
        const std::vector<int32_t>* levels[] = {&record().throwItemUnlock, &record().stikcmanUnlock,
                                                &record().shieldUnlock, &record().charHelmetUnlock,
                                                &record().charWeaponUnlock};
        return (*levels[family])[1];
    }
};

TEST_F(ExactMoney, EveryItemUnlockAndUpgradeTakesExactlyThePrice) {
    CheckItem<WeaponBuy>(0, "WeaponBuy");
    CheckItem<StickmanBuy>(1, "StickmanBuy");
    CheckItem<ShieldBuy>(2, "ShieldBuy");
    CheckItem<HelmetBuy>(3, "HelmetBuy");
    CheckItem<CharWeaponBuy>(4, "CharWeaponBuy");
    for (int family = 0; family < 5; ++family) EXPECT_EQ(Level(family), 2) << family;
}

TEST_F(ExactMoney, EveryOtherUpgradeTakesExactlyThePrice) {
    OpenShop(5);
    for (int index = 0; Find("OtherShop" + std::to_string(index)) != nullptr; ++index) {
        const std::string name = "OtherShop" + std::to_string(index);
        SCOPED_TRACE(name);
        OtherShop& entry = Item<OtherShop>(name);
        ASSERT_TRUE(PressItem(name));
        const double cost = H().upgradeCost;
        ASSERT_GT(cost, 0.01);
        record().playerCash = cost - 0.01;
        EXPECT_FALSE(PressInPanel(5, "upgradeButton")) << "one cent short";
        entry.BuyUpgrade();
        EXPECT_DOUBLE_EQ(record().playerCash, cost - 0.01);
        EXPECT_EQ(record().otherUpgradesUnlock[static_cast<size_t>(index)], 0);
        record().playerCash = cost;
        ASSERT_TRUE(PressInPanel(5, "upgradeButton")) << "exactly the price";
        EXPECT_EQ(record().playerCash, 0.0);
        EXPECT_EQ(record().otherUpgradesUnlock[static_cast<size_t>(index)], 1);
        ASSERT_TRUE(PressInPanel(5, "closeButton"));
    }
}

// The first item of every family, bought and chosen at level 1, improves on having chosen nothing:
// no value the family gives falls below the start's, and at least one rises.
TEST_F(ShopTest, ChoosingTheFirstItemOfAFamilyImprovesOnNone) {
    const char* items[] = {"WeaponBuy0", "StickmanBuy0", "ShieldBuy0", "HelmetBuy0", "CharWeaponBuy0"};
    record().playerCash = 1e6;
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(items[f]);
        auto values = [&] {
            session->Tick();
            const PlayerStatsInstance& r = record();
            return std::vector<double>{r.idleGain,
                                       r.clickGain,
                                       r.actualAttack,
                                       r.actualDefense,
                                       r.actualCritic,
                                       r.actualBlock,
                                       static_cast<double>(r.helmetLowerEnemyCrit)};
        };
        const std::vector<double> before = values();
        OpenShop(f);
        ASSERT_TRUE(PressItem(items[f]));  // buys it
        ASSERT_TRUE(PressItem(items[f]));  // opens its panel
        ASSERT_TRUE(PressInPanel(f, "choseButton"));
        ASSERT_TRUE(Press("shopCloseButton"));
        const std::vector<double> after = values();
        bool better = false;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_GE(after[i], before[i]) << "value " << i;
            better = better || after[i] > before[i];
        }
        EXPECT_TRUE(better);
    }
}

// A card tells at a glance why its item cannot be bought: locked (a muted card, a lock and a line
// that names what to max first, in the current language) or only too dear (its price in the dimmed
// money colour); its texts stay at full strength while the button is disabled.
TEST_F(ShopTest, ALockedCardSaysWhatToMaxFirstAndADearOneShowsItsPriceDimmed) {
    record().playerCash = 30;
    OpenShop(0);
    session->Tick();
    auto view = [&](const std::string& name) -> ShopItemView& { return Item<ShopItemView>(name); };
    EXPECT_EQ(view("WeaponBuy1").state(), ShopItemView::State::Locked);
    EXPECT_TRUE(Active("WeaponBuy1/WeaponBuy1Lock"));
    EXPECT_EQ(Label("WeaponBuy1/WeaponBuy1LockLine"), "Max the Stone first");
    EXPECT_EQ(Label("WeaponBuy2/WeaponBuy2LockLine"), "Max 2 more first");
    EXPECT_EQ(Find("WeaponBuy1")->GetComponent<engine::Image>()->color, view("WeaponBuy1").lockedCardColor);
    EXPECT_FALSE(Usable("WeaponBuy1"));
    EXPECT_FLOAT_EQ(Find("WeaponBuy1")->GetComponent<engine::Button>()->disabledOpacity, 1.0f);

    // The stone costs 15: for sale, in the ink colour; a stickman at 40 is too dear, not locked.
    EXPECT_EQ(view("WeaponBuy0").state(), ShopItemView::State::ForSale);
    EXPECT_FALSE(Active("WeaponBuy0/WeaponBuy0Lock"));
    ASSERT_TRUE(Press("shopTab1"));
    session->Tick();
    EXPECT_EQ(view("StickmanBuy0").state(), ShopItemView::State::TooDear);
    EXPECT_EQ(Find("StickmanBuy0/StickmanBuy0Price")->GetComponent<engine::Text>()->color,
              view("StickmanBuy0").tooDearColor);
    EXPECT_FALSE(Active("StickmanBuy0/StickmanBuy0Lock"));

    // The stone at its maximum opens the knife; the axe now waits for the knife, named in German.
    record().throwItemUnlock[0] = 12;
    record().actualItemLevel[0] = 1;
    // ... upgraded there while active, so the record holds its bonus.
    const WeaponBuy& stone = Item<WeaponBuy>("WeaponBuy0");
    record().weaponGivedClickGain = stone.weaponClickGain * 12;
    record().weaponGivedIdleGain = stone.weaponIdleGain * 12;
    LocalizationOf(scene()).SetLanguage("de");
    ASSERT_TRUE(Press("shopTab0"));
    session->Tick();
    EXPECT_EQ(view("WeaponBuy1").state(), ShopItemView::State::TooDear);
    EXPECT_FALSE(Active("WeaponBuy1/WeaponBuy1Lock"));
    EXPECT_EQ(Label("WeaponBuy2/WeaponBuy2LockLine"), "Zuerst maximieren: Messer");

    // The owned, active stone wears the badge.
    EXPECT_EQ(view("WeaponBuy0").state(), ShopItemView::State::Owned);
    EXPECT_TRUE(Active("WeaponBuy0/WeaponBuy0Active"));
    EXPECT_EQ(Label("WeaponBuy0/WeaponBuy0Active"), "AUSGERÜSTET");
}

// A purchase answers at once: the card flashes and fades back; the item's panel says "Choose to
// equip" until the bought item is chosen, since buying alone changes no bonus.
TEST_F(ShopTest, APurchaseFlashesTheCardAndThePanelAsksToChooseTheItem) {
    record().playerCash = 1000;
    OpenShop(3);
    const engine::Image& card = *Find("HelmetBuy0")->GetComponent<engine::Image>();
    const ShopItemView& view = Item<ShopItemView>("HelmetBuy0");
    ASSERT_TRUE(PressItem("HelmetBuy0"));  // buys it
    session->Tick();
    EXPECT_EQ(card.color, view.flashColor);
    session->Tick(60);
    EXPECT_EQ(card.color, view.cardColor);

    ASSERT_TRUE(PressItem("HelmetBuy0"));  // opens its panel
    session->Tick();
    EXPECT_TRUE(Active("buyAndUpgradePanel3/chooseHint"));
    EXPECT_EQ(Label("buyAndUpgradePanel3/chooseHint"), "Choose to equip");
    ASSERT_TRUE(PressInPanel(3, "choseButton"));
    ASSERT_TRUE(PressItem("HelmetBuy0"));
    session->Tick();
    EXPECT_FALSE(Active("buyAndUpgradePanel3/chooseHint"));
}

// The stone and the first stickman are active from the start, yet buying them writes no bonus: their
// panels ask until the item is chosen or upgraded, and the card wears the badge only from then on.
// Choosing another item of the family makes the first one ask again.
TEST_F(ShopTest, TheItemsActiveFromTheStartAskToBeChosenUntilTheirBonusIsWritten) {
    record().playerCash = 1e9;
    struct Case {
        int family;
        std::string item;
        bool upgradeInstead;  // an upgrade of the active item writes its bonus too
    };
    for (const Case& c :
         {Case{0, "WeaponBuy0", false}, Case{1, "StickmanBuy0", false}, Case{1, "StickmanBuy0", true}}) {
        SCOPED_TRACE(c.item + (c.upgradeInstead ? " upgraded" : " chosen"));
        // Not owned, and the record's starting bonus fields.
        if (c.family == 0) {
            record().throwItemUnlock[0] = 0;
            record().weaponGivedClickGain = 1.0;
            record().weaponGivedIdleGain = 0.0;
        } else {
            record().stikcmanUnlock[0] = 0;
            record().stickmanGivedClickGain = 1.0;
            record().stickmanGivedIdleGain = 0.0;
        }
        OpenShop(c.family);
        const std::string panel = "buyAndUpgradePanel" + std::to_string(c.family);
        ASSERT_EQ(FamilyActive(record(), c.family), 0);
        ASSERT_TRUE(PressItem(c.item));  // buys it
        session->Tick();
        EXPECT_FALSE(Active(c.item + "/" + c.item + "Active"));
        ASSERT_TRUE(PressItem(c.item));  // opens its panel
        session->Tick();
        EXPECT_TRUE(Active(panel + "/chooseHint"));
        ASSERT_TRUE(PressInPanel(c.family, c.upgradeInstead ? "upgradeButton" : "choseButton"));
        session->Tick();
        if (c.upgradeInstead) {
            EXPECT_FALSE(Active(panel + "/chooseHint"));
            ASSERT_TRUE(PressInPanel(c.family, "closeButton"));
        } else {
            EXPECT_FALSE(Active(panel));  // choosing closes the panel
            ASSERT_TRUE(PressItem(c.item));
            session->Tick();
            EXPECT_FALSE(Active(panel + "/chooseHint"));
            ASSERT_TRUE(PressInPanel(c.family, "closeButton"));
        }
        session->Tick();
        EXPECT_TRUE(Active(c.item + "/" + c.item + "Active"));
        ASSERT_TRUE(Press("shopCloseButton"));
    }

    // Another stone-family item chosen: the stone is owned but no longer the active one, and asks.
    record().throwItemUnlock[1] = 1;
    OpenShop(0);
    ASSERT_TRUE(PressItem("WeaponBuy1"));
    ASSERT_TRUE(PressInPanel(0, "choseButton"));
    ASSERT_TRUE(PressItem("WeaponBuy0"));
    session->Tick();
    EXPECT_TRUE(Active("buyAndUpgradePanel0/chooseHint"));
    EXPECT_FALSE(Active("WeaponBuy0/WeaponBuy0Active"));
    EXPECT_TRUE(Active("WeaponBuy1/WeaponBuy1Active"));
}

}  // namespace
}  // namespace stickguard::testing
