#include "game/shop/ShopScreen.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/main/LocalizedText.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/state/PlayerStats.h"
#include "game/ui/TabHandle.h"

namespace stickguard {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

void ContentText::Update() {
    const platform::Localization& localization = LocalizationOf(scene());
    if (revision_ == localization.Revision()) return;
    revision_ = localization.Revision();
    if (auto* label = gameObject().GetComponent<engine::Text>()) {
        label->SetText(texts.In(localization.CurrentLanguage()));
    }
}

namespace {

const std::vector<int32_t>* FamilyLevels(const PlayerStatsInstance& r, int family) {
    switch (family) {
        case 0:
            return &r.throwItemUnlock;
        case 1:
            return &r.stikcmanUnlock;
        case 2:
            return &r.shieldUnlock;
        case 3:
            return &r.charHelmetUnlock;
        case 4:
            return &r.charWeaponUnlock;
        default:
            return &r.otherUpgradesUnlock;
    }
}

int32_t FamilyActive(const PlayerStatsInstance& r, int family) {
    switch (family) {
        case 0:
            return r.actualThrowItem;
        case 1:
            return r.actualStickmen;
        case 2:
            return r.actualShield;
        case 3:
            return r.actualHelmet;
        case 4:
            return r.actualCharWeapon;
        default:
            return -1;
    }
}

}  // namespace

void ShopItemView::Update() {
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    const int32_t level = LevelAt(*FamilyLevels(r, family), itemIndex);
    if (GameObject* mark = activeMark.Get()) {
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
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", static_cast<int>(level), static_cast<int>(maxItemLevel));
    label->SetText(buffer);
}

namespace {

const Color kInk = Color::Hex("#1d1d1f");
const Color kGold = Color::Hex("#f5b700");
const Color kPanel = Color::Hex("#fbf7ef");
const Color kCard = Color::Hex("#ffffff");
const Color kText = Color::Hex("#2b2b2e");
const Color kMuted = Color::Hex("#6b6b73");
const Color kBlue = Color::Hex("#2f80ed");
const Color kRed = Color::Hex("#e5484d");

GameObject* UiObject(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform.position = {at.x, at.y, 0.0f};
    object->AddComponent<engine::RectSize>(size.x, size.y);
    return object;
}

engine::Image* Fill(GameObject* object, Color color, float radius, bool shadow = false) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->shadow = shadow;
    return image;
}

engine::Text* Label(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                    float fontSize, Color color, bool bold) {
    GameObject* object = UiObject(scene, parent, name, at, size);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    return text;
}

engine::Image* Picture(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& sprite) {
    auto* image = UiObject(scene, parent, name, at, size)->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

// A pill button with a caption from the localization.
GameObject* TextButton(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                       Color fill, const std::string& captionKey, Color captionColor) {
    GameObject* object = UiObject(scene, parent, name, at, size);
    Fill(object, fill, size.y * 0.5f, true);
    object->AddComponent<engine::Button>();
    engine::Text* caption = Label(scene, object, name + "Caption", {0.0f, 0.0f}, {size.x - 24.0f, size.y},
                                  34.0f, captionColor, true);
    caption->gameObject().AddComponent<LocalizedText>()->key = captionKey;
    return object;
}

// The round close control at a panel's top right: a red disc with a white cross.
GameObject* CloseButton(Scene& scene, GameObject* parent, const std::string& name, Vec2 at) {
    GameObject* object = UiObject(scene, parent, name, at, {96.0f, 96.0f});
    Fill(object, kRed, 48.0f, true);
    object->AddComponent<engine::Button>();
    Label(scene, object, name + "Cross", {0.0f, 4.0f}, {96.0f, 96.0f}, 60.0f, kPanel, true)->text = "\u00d7";
    return object;
}

void OnClick(GameObject* object, std::function<void()> action) {
    auto* button = object->GetComponent<engine::Button>();
    const Scene* scene = &object->scene();
    button->AddListener([scene] {
        if (PlayerStats::Instance != nullptr) {
            engine::PlayClipAtPoint(*scene, {"click"}, {}, PlayerStats::Instance->sfxVolume);
        }
    });
    button->AddListener(std::move(action));
}

constexpr std::array<const char*, 6> kTabKeys = {"shopThrowWeapons", "shopStickmen",    "shopShields",
                                                 "shopHelmets",      "shopCharWeapons", "shopOtherUpgrades"};

// Grid geometry of a page: cells centred in the page's box.
struct Grid {
    int columns;
    Vec2 cell;
    Vec2 gap{14.0f, 14.0f};
    Vec2 At(int i, int count) const {
        const int rows = (count + columns - 1) / columns;
        const int row = i / columns;
        const int column = i % columns;
        const float width = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * gap.x;
        const float height = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
        return {-width * 0.5f + cell.x * 0.5f + static_cast<float>(column) * (cell.x + gap.x),
                height * 0.5f - cell.y * 0.5f - static_cast<float>(row) * (cell.y + gap.y)};
    }
};

// One item button: the price label comes first under it (the item's ItemUnlockCash), then the name,
// the picture, the level and the active mark.
GameObject* ItemCell(Scene& scene, GameObject* page, const std::string& name, Vec2 at, Vec2 size,
                     const std::string& picture, Vec2 pictureSize) {
    GameObject* cell = UiObject(scene, page, name, at, size);
    Fill(cell, kCard, 18.0f, true);
    cell->AddComponent<engine::Button>();
    Label(scene, cell, name + "Price", {0.0f, -size.y * 0.5f + 26.0f}, {size.x - 16.0f, 40.0f}, 28.0f, kInk,
          true);
    Label(scene, cell, name + "Name", {0.0f, -size.y * 0.5f + 64.0f}, {size.x - 16.0f, 34.0f}, 24.0f, kText,
          false);
    Picture(scene, cell, name + "Picture", {0.0f, 28.0f}, pictureSize, picture);
    return cell;
}

void AddItemView(Scene& scene, GameObject* cell, const std::string& name, Vec2 size, int family,
                 int32_t index, int32_t maxLevel) {
    auto* view = cell->AddComponent<ShopItemView>();
    view->family = family;
    view->itemIndex = index;
    view->maxItemLevel = maxLevel;
    view->levelLabel = Label(scene, cell, name + "Level", {size.x * 0.5f - 52.0f, size.y * 0.5f - 22.0f},
                             {90.0f, 32.0f}, 24.0f, kBlue, true);
    if (family < 5) {
        GameObject* mark = UiObject(scene, cell, name + "Active",
                                    {-size.x * 0.5f + 24.0f, size.y * 0.5f - 24.0f}, {32.0f, 32.0f});
        Fill(mark, kGold, 16.0f)->raycastTarget = false;
        mark->SetActive(false);
        view->activeMark = mark;
    }
}

template <class Item>
Item* AddItem(GameObject* cell, const ItemContent& entry) {
    auto* item = cell->AddComponent<Item>();
    item->itemIndex = entry.itemIndex;
    item->maxItemLevel = entry.maxItemLevel;
    item->itemUnlockCost = entry.itemUnlockCost;
    item->upgradeCost = entry.upgradeCost;
    return item;
}

Vec2 PictureSize(int family) {
    switch (family) {
        case 0:
            return {150.0f, 75.0f};
        case 1:
            return {70.0f, 112.0f};
        case 2:
            return {88.0f, 108.0f};
        default:
            return {110.0f, 110.0f};
    }
}

// The item's component with this index under a page, of the family's class.
template <class Item>
Item* ItemOnPage(const engine::Ref<GameObject>& page, int32_t index) {
    GameObject* root = page.Get();
    if (root == nullptr) return nullptr;
    for (Item* item : root->GetComponentsInChildren<Item>(true)) {
        if (item->itemIndex == index) return item;
    }
    return nullptr;
}

// Fills a family page and binds the family panel's buttons to the shown item's component.
template <class Item>
void BuildFamily(Scene& scene, GameObject* page, GameObject* panel, int family, const ShopContent& content,
                 void (*bonus)(Item&, const ItemContent&), Grid grid) {
    const std::vector<ItemContent>& entries = content.families[static_cast<size_t>(family)];
    const std::string prefix = ShopFamilyKeys()[static_cast<size_t>(family)].component;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ItemContent& entry = entries[i];
        const std::string name = prefix + std::to_string(entry.itemIndex);
        GameObject* cell =
            ItemCell(scene, page, name, grid.At(static_cast<int>(i), static_cast<int>(entries.size())),
                     grid.cell, entry.picture, PictureSize(family));
        cell->FindChild(name + "Name")->AddComponent<ContentText>()->texts = entry.name;
        Item* item = AddItem<Item>(cell, entry);
        bonus(*item, entry);
        AddItemView(scene, cell, name, grid.cell, family, entry.itemIndex, entry.maxItemLevel);
        OnClick(cell, [item] { item->BuyItem(); });
    }
    const engine::Ref<GameObject> pageRef(page);
    OnClick(panel->FindChild("upgradeButton"), [pageRef] {
        if (ItemBuyHandle::Instnace == nullptr) return;
        if (Item* shown = ItemOnPage<Item>(pageRef, ItemBuyHandle::Instnace->itemIndex)) shown->BuyUpgrade();
    });
    OnClick(panel->FindChild("choseButton"), [pageRef] {
        if (ItemBuyHandle::Instnace == nullptr) return;
        if (Item* shown = ItemOnPage<Item>(pageRef, ItemBuyHandle::Instnace->itemIndex)) shown->ChoseWeapon();
    });
}

// One upgrade panel over a dimmed screen: the labels the rules fill come first in hierarchy order,
// then the title, then the buttons (close first, upgrade second, choose third).
GameObject* UpgradePanel(Scene& scene, GameObject* canvas, int index, bool chooser) {
    GameObject* panel = UiObject(scene, canvas, "buyAndUpgradePanel" + std::to_string(index), {0.0f, 0.0f},
                                 {1920.0f, 1080.0f});
    Fill(panel, Color{0.0f, 0.0f, 0.0f, 0.45f}, 0.0f);
    panel->AddComponent<GuiHandle>();
    GameObject* card = UiObject(scene, panel, "card", {0.0f, 0.0f}, {1100.0f, 600.0f});
    Fill(card, kPanel, 16.0f, true);
    Label(scene, card, "currentLine", {0.0f, 110.0f}, {1020.0f, 60.0f}, 32.0f, kText, true);
    Label(scene, card, "nextLine", {0.0f, 30.0f}, {1020.0f, 60.0f}, 32.0f, kText, true);
    Label(scene, card, "priceLine", {0.0f, -50.0f}, {1020.0f, 56.0f}, 36.0f, kInk, true);
    engine::Text* title =
        Label(scene, card, "panelTitle", {0.0f, 230.0f}, {860.0f, 70.0f}, 44.0f, kInk, true);
    title->gameObject().AddComponent<LocalizedText>()->key = kTabKeys[static_cast<size_t>(index)];
    GameObject* close = CloseButton(scene, card, "closeButton", {550.0f - 64.0f, 300.0f - 64.0f});
    const engine::Ref<GameObject> self(panel);
    OnClick(close, [self] {
        if (GameObject* shown = self.Get()) shown->SetActive(false);
    });
    const float upgradeX = chooser ? -230.0f : 0.0f;
    TextButton(scene, card, "upgradeButton", {upgradeX, -190.0f}, {400.0f, 104.0f}, kGold, "upgrade", kInk);
    if (chooser)
        TextButton(scene, card, "choseButton", {230.0f, -190.0f}, {400.0f, 104.0f}, kBlue, "choose", kPanel);
    panel->SetActive(false);
    return panel;
}

void ShieldBonus(ShieldBuy& item, const ItemContent& e) {
    item.givedDefense = e.first;
    item.givedBlockChance = static_cast<float>(e.second);
}
void HelmetBonus(HelmetBuy& item, const ItemContent& e) {
    item.givedDefense = e.first;
    item.enemyCriticLowerChance = static_cast<float>(e.second);
}
void CharWeaponBonus(CharWeaponBuy& item, const ItemContent& e) {
    item.givedAttack = e.first;
    item.givedCriticChance = static_cast<float>(e.second);
}
template <class Item>
void GainBonus(Item& item, const ItemContent& e) {
    item.weaponIdleGain = e.first;
    item.weaponClickGain = e.second;
}

}  // namespace

void BuildShopScreen(Scene& scene, GameObject& canvas, GameObject& shopButton, Game& game,
                     const ShopContent& content) {
    GameObject* handle = scene.CreateObject("itemBuyHandle");
    handle->AddComponent<ItemBuyHandle>();

    // The shop panel over a dimmed world.
    GameObject* shop = UiObject(scene, &canvas, "shopPanel", {0.0f, 0.0f}, {1920.0f, 1080.0f});
    Fill(shop, Color{0.0f, 0.0f, 0.0f, 0.45f}, 0.0f);
    shop->AddComponent<GuiHandle>();
    GameObject* card = UiObject(scene, shop, "shopCard", {0.0f, -10.0f}, {1840.0f, 1020.0f});
    Fill(card, kPanel, 16.0f, true);
    Label(scene, card, "shopTitle", {0.0f, 455.0f}, {900.0f, 70.0f}, 48.0f, kInk, true)
        ->gameObject()
        .AddComponent<LocalizedText>()
        ->key = "shop";
    GameObject* close = CloseButton(scene, card, "shopCloseButton", {920.0f - 70.0f, 510.0f - 70.0f});

    GameObject* pages = UiObject(scene, card, "shopPages", {0.0f, -90.0f}, {1780.0f, 780.0f});
    auto* tabs = shop->AddComponent<TabHandle>();
    tabs->panelShow = pages;
    GameObject* tabRow = UiObject(scene, card, "shopTabs", {0.0f, 360.0f}, {1780.0f, 96.0f});
    std::array<GameObject*, 6> page{};
    for (int i = 0; i < 6; ++i) {
        const std::string index = std::to_string(i);
        GameObject* tab =
            TextButton(scene, tabRow, "shopTab" + index, {-725.0f + 290.0f * static_cast<float>(i), 0.0f},
                       {270.0f, 88.0f}, kBlue, kTabKeys[static_cast<size_t>(i)], kPanel);
        tab->FindChild("shopTab" + index + "Caption")->GetComponent<engine::Text>()->fontSize = 28.0f;
        page[static_cast<size_t>(i)] =
            UiObject(scene, pages, "shopPage" + index, {0.0f, 0.0f}, {1780.0f, 780.0f});
        tabs->panels.emplace_back(page[static_cast<size_t>(i)]);
        OnClick(tab, [tabs, i] { tabs->ChangePanel(i); });
        if (i != 0) page[static_cast<size_t>(i)]->SetActive(false);
    }

    // The upgrade panels, above the shop.
    game.buyAndUpgradePanel.clear();
    std::array<GameObject*, 6> panels{};
    for (int i = 0; i < 6; ++i) {
        panels[static_cast<size_t>(i)] = UpgradePanel(scene, &canvas, i, i < 5);
        game.buyAndUpgradePanel.emplace_back(panels[static_cast<size_t>(i)]);
    }

    const Grid wide{6, {262.0f, 236.0f}};
    const Grid items{4, {300.0f, 236.0f}};
    BuildFamily<WeaponBuy>(scene, page[0], panels[0], 0, content, GainBonus<WeaponBuy>, wide);
    BuildFamily<StickmanBuy>(scene, page[1], panels[1], 1, content, GainBonus<StickmanBuy>, items);
    BuildFamily<ShieldBuy>(scene, page[2], panels[2], 2, content, ShieldBonus, items);
    BuildFamily<HelmetBuy>(scene, page[3], panels[3], 3, content, HelmetBonus, items);
    BuildFamily<CharWeaponBuy>(scene, page[4], panels[4], 4, content, CharWeaponBonus, items);

    // The other upgrades: every entry opens panel 5, whose upgrade button buys for the shown entry.
    const Grid upgradeGrid{5, {320.0f, 236.0f}};
    const int count = static_cast<int>(content.upgrades.size());
    for (int i = 0; i < count; ++i) {
        const UpgradeContent& entry = content.upgrades[static_cast<size_t>(i)];
        const std::string name = "OtherShop" + std::to_string(entry.itemIndex);
        const Vec2 size = upgradeGrid.cell;
        GameObject* cell = UiObject(scene, page[5], name, upgradeGrid.At(i, count), size);
        Fill(cell, kCard, 18.0f, true);
        cell->AddComponent<engine::Button>();
        Label(scene, cell, name + "Price", {0.0f, -size.y * 0.5f + 26.0f}, {size.x - 16.0f, 40.0f}, 28.0f,
              kInk, true);
        engine::Text* title = Label(scene, cell, name + "Name", {0.0f, -size.y * 0.5f + 64.0f},
                                    {size.x - 16.0f, 32.0f}, 24.0f, kText, true);
        title->gameObject().AddComponent<LocalizedText>()->key =
            "otherupgrade" + std::to_string(entry.itemIndex);
        engine::Text* description = Label(scene, cell, name + "Description", {0.0f, -size.y * 0.5f + 96.0f},
                                          {size.x - 16.0f, 28.0f}, 17.0f, kMuted, false);
        description->gameObject().AddComponent<ContentText>()->texts = entry.description;
        Picture(scene, cell, name + "Picture", {0.0f, 50.0f}, {92.0f, 92.0f}, entry.picture);
        auto* other = cell->AddComponent<OtherShop>();
        other->itemIndex = entry.itemIndex;
        other->maxItemLevel = entry.maxItemLevel;
        other->upgradeCost = entry.upgradeCost;
        other->idleGainBoost = entry.idleGainBoost;
        other->givedIdleGain = entry.givedIdleGain;
        AddItemView(scene, cell, name, size, 5, entry.itemIndex, entry.maxItemLevel);
        OnClick(cell, [other] { other->ShowBuyPanel(); });
    }
    const engine::Ref<GameObject> upgradesPage(page[5]);
    OnClick(panels[5]->FindChild("upgradeButton"), [upgradesPage] {
        if (ItemBuyHandle::Instnace == nullptr || !upgradesPage) return;
        for (OtherShop* entry : upgradesPage->GetComponentsInChildren<OtherShop>(true)) {
            if (entry->itemIndex == ItemBuyHandle::Instnace->itemIndex) {
                entry->BuyUpgrade();
                return;
            }
        }
    });

    const engine::Ref<GameObject> shopRef(shop);
    OnClick(&shopButton, [shopRef] {
        if (GameObject* shown = shopRef.Get()) shown->SetActive(true);
    });
    OnClick(close, [shopRef] {
        if (GameObject* shown = shopRef.Get()) shown->SetActive(false);
    });
    shop->SetActive(false);
}

}  // namespace stickguard
