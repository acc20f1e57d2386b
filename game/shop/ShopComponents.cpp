/*
 * Binds the shop's component classes to text names, so that their fields and button operations can
 * be reached by name through the registry. Each entry pairs a string with a member pointer: the
 * compiler checks the pointer, but nothing here checks the string. Renaming a member therefore
 * leaves its registered name as it was, and changing a string changes the name that users of the
 * registry must give. Start and Update are not listed as methods, since they are overrides of the
 * component base and not button operations.
 */
#include "game/shop/ShopComponents.h"

#include "engine/core/Registry.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/shop/ShopScreen.h"

namespace stickguard {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    // The handle has fields but no methods because it carries the current selection between the
    // shop classes. OtherShop uses five of these fields: itemIndex, maxUpgradeLevel, upgradeCost,
    // givedIdleBoost and giveIdleGain. It leaves the others as they were, so a value there can
    // belong to an earlier selection.
    registry.Add<ItemBuyHandle>("ItemBuyHandle")
        .Field("itemIndex", &ItemBuyHandle::itemIndex)
        .Field("maxUpgradeLevel", &ItemBuyHandle::maxUpgradeLevel)
        .Field("trainingTime", &ItemBuyHandle::trainingTime)
        .Field("trainingEXP", &ItemBuyHandle::trainingEXP)
        .Field("IdleGain", &ItemBuyHandle::IdleGain)
        .Field("ClickGain", &ItemBuyHandle::ClickGain)
        .Field("upgradeCost", &ItemBuyHandle::upgradeCost)
        .Field("defense", &ItemBuyHandle::defense)
        .Field("attack", &ItemBuyHandle::attack)
        .Field("blockChance", &ItemBuyHandle::blockChance)
        .Field("criticChance", &ItemBuyHandle::criticChance)
        .Field("givedIdleBoost", &ItemBuyHandle::givedIdleBoost)
        .Field("giveIdleGain", &ItemBuyHandle::giveIdleGain)
        .Field("enemyCriticLowerChance", &ItemBuyHandle::enemyCriticLowerChance)
        .Field("specializationChose", &ItemBuyHandle::specializationChose);

    // Family 0. The class name and the two bonus names, weaponIdleGain and weaponClickGain, are
    // also spelled out in ShopFamilyKeys, so a rename has to be made in both places. Its boost
    // operation is registered as GiveWeaponBoost, unlike the GiveBoost of the other four item
    // families.
    registry.Add<WeaponBuy>("WeaponBuy")
        .Field("itemIndex", &WeaponBuy::itemIndex)
        .Field("maxItemLevel", &WeaponBuy::maxItemLevel)
        .Field("itemUnlockCost", &WeaponBuy::itemUnlockCost)
        .Field("weaponIdleGain", &WeaponBuy::weaponIdleGain)
        .Field("weaponClickGain", &WeaponBuy::weaponClickGain)
        .Field("upgradeCost", &WeaponBuy::upgradeCost)
        .Field("ItemUnlockCash", &WeaponBuy::ItemUnlockCash)
        .Field("unlock", &WeaponBuy::unlock)
        .Field("upgrade", &WeaponBuy::upgrade)
        .Method("BuyItem", &WeaponBuy::BuyItem)
        .Method("UpdateWeaponPanelText", &WeaponBuy::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &WeaponBuy::BuyUpgrade)
        .Method("GiveWeaponBoost", &WeaponBuy::GiveWeaponBoost)
        .Method("ChoseWeapon", &WeaponBuy::ChoseWeapon);
    // Family 1 has the same field names as WeaponBuy, including both gain fields, so code that
    // works by field name can fill either class in the same way.
    registry.Add<StickmanBuy>("StickmanBuy")
        .Field("itemIndex", &StickmanBuy::itemIndex)
        .Field("maxItemLevel", &StickmanBuy::maxItemLevel)
        .Field("itemUnlockCost", &StickmanBuy::itemUnlockCost)
        .Field("weaponIdleGain", &StickmanBuy::weaponIdleGain)
        .Field("weaponClickGain", &StickmanBuy::weaponClickGain)
        .Field("upgradeCost", &StickmanBuy::upgradeCost)
        .Field("ItemUnlockCash", &StickmanBuy::ItemUnlockCash)
        .Field("unlock", &StickmanBuy::unlock)
        .Field("upgrade", &StickmanBuy::upgrade)
        .Method("BuyItem", &StickmanBuy::BuyItem)
        .Method("UpdateWeaponPanelText", &StickmanBuy::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &StickmanBuy::BuyUpgrade)
        .Method("GiveBoost", &StickmanBuy::GiveBoost)
        .Method("ChoseWeapon", &StickmanBuy::ChoseWeapon);
    // Family 2 has givedDefense and givedBlockChance in place of the two gain fields; these are
    // the names under which items.json gives a shield's bonuses.
    registry.Add<ShieldBuy>("ShieldBuy")
        .Field("itemIndex", &ShieldBuy::itemIndex)
        .Field("maxItemLevel", &ShieldBuy::maxItemLevel)
        .Field("itemUnlockCost", &ShieldBuy::itemUnlockCost)
        .Field("givedDefense", &ShieldBuy::givedDefense)
        .Field("upgradeCost", &ShieldBuy::upgradeCost)
        .Field("givedBlockChance", &ShieldBuy::givedBlockChance)
        .Field("ItemUnlockCash", &ShieldBuy::ItemUnlockCash)
        .Field("unlock", &ShieldBuy::unlock)
        .Field("upgrade", &ShieldBuy::upgrade)
        .Method("BuyItem", &ShieldBuy::BuyItem)
        .Method("UpdateWeaponPanelText", &ShieldBuy::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &ShieldBuy::BuyUpgrade)
        .Method("GiveBoost", &ShieldBuy::GiveBoost)
        .Method("ChoseWeapon", &ShieldBuy::ChoseWeapon);
    // Family 3 shares givedDefense with the shields, but its second bonus is
    // enemyCriticLowerChance, so the two classes are not interchangeable by field name.
    registry.Add<HelmetBuy>("HelmetBuy")
        .Field("itemIndex", &HelmetBuy::itemIndex)
        .Field("maxItemLevel", &HelmetBuy::maxItemLevel)
        .Field("itemUnlockCost", &HelmetBuy::itemUnlockCost)
        .Field("givedDefense", &HelmetBuy::givedDefense)
        .Field("upgradeCost", &HelmetBuy::upgradeCost)
        .Field("enemyCriticLowerChance", &HelmetBuy::enemyCriticLowerChance)
        .Field("ItemUnlockCash", &HelmetBuy::ItemUnlockCash)
        .Field("unlock", &HelmetBuy::unlock)
        .Field("upgrade", &HelmetBuy::upgrade)
        .Method("BuyItem", &HelmetBuy::BuyItem)
        .Method("UpdateWeaponPanelText", &HelmetBuy::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &HelmetBuy::BuyUpgrade)
        .Method("GiveBoost", &HelmetBuy::GiveBoost)
        .Method("ChoseWeapon", &HelmetBuy::ChoseWeapon);
    // Family 4 takes givedAttack and givedCriticChance as its bonus pair. Its five operations
    // carry the same names as those of the stickman, shield and helmet classes.
    registry.Add<CharWeaponBuy>("CharWeaponBuy")
        .Field("itemIndex", &CharWeaponBuy::itemIndex)
        .Field("maxItemLevel", &CharWeaponBuy::maxItemLevel)
        .Field("itemUnlockCost", &CharWeaponBuy::itemUnlockCost)
        .Field("givedAttack", &CharWeaponBuy::givedAttack)
        .Field("upgradeCost", &CharWeaponBuy::upgradeCost)
        .Field("givedCriticChance", &CharWeaponBuy::givedCriticChance)
        .Field("ItemUnlockCash", &CharWeaponBuy::ItemUnlockCash)
        .Field("unlock", &CharWeaponBuy::unlock)
        .Field("upgrade", &CharWeaponBuy::upgrade)
        .Method("BuyItem", &CharWeaponBuy::BuyItem)
        .Method("UpdateWeaponPanelText", &CharWeaponBuy::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &CharWeaponBuy::BuyUpgrade)
        .Method("GiveBoost", &CharWeaponBuy::GiveBoost)
        .Method("ChoseWeapon", &CharWeaponBuy::ChoseWeapon);
    // Differs from the item families: there is no itemUnlockCost and no BuyItem, as the first
    // level is bought through the panel like the later ones. ShowBuyPanel opens that panel, and
    // there is no ChoseWeapon because an upgrade is not something to select.
    registry.Add<OtherShop>("OtherShop")
        .Field("itemIndex", &OtherShop::itemIndex)
        .Field("maxItemLevel", &OtherShop::maxItemLevel)
        .Field("upgradeCost", &OtherShop::upgradeCost)
        .Field("idleGainBoost", &OtherShop::idleGainBoost)
        .Field("givedIdleGain", &OtherShop::givedIdleGain)
        .Field("ItemUnlockCash", &OtherShop::ItemUnlockCash)
        .Field("unlock", &OtherShop::unlock)
        .Field("upgrade", &OtherShop::upgrade)
        .Method("ShowBuyPanel", &OtherShop::ShowBuyPanel)
        .Method("UpdateWeaponPanelText", &OtherShop::UpdateWeaponPanelText)
        .Method("BuyUpgrade", &OtherShop::BuyUpgrade);

    // The list holds one text per language, in the order of Localization::knownLanguages. The
    // revision the component last showed is working state and is left out.
    registry.Add<ContentText>("ContentText").Field("texts", &ContentText::texts);
    // The family number selects both the level array and the active item that the view reads from
    // the record. The level it last displayed is a private cache and is not registered.
    registry.Add<ShopItemView>("ShopItemView")
        .Field("family", &ShopItemView::family)
        .Field("itemIndex", &ShopItemView::itemIndex)
        .Field("maxItemLevel", &ShopItemView::maxItemLevel)
        .Field("levelLabel", &ShopItemView::levelLabel)
        .Field("activeMark", &ShopItemView::activeMark);
    // Both methods forward to whichever item the handle currently names under `items`, so a single
    // pair of panel buttons serves a whole family. The family number decides which item class is
    // searched for.
    registry.Add<ShopPanelButtons>("ShopPanelButtons")
        .Field("family", &ShopPanelButtons::family)
        .Field("items", &ShopPanelButtons::items)
        .Field("shownText", &ShopPanelButtons::shownText)
        .Method("BuyUpgrade", &ShopPanelButtons::BuyUpgrade)
        .Method("ChoseWeapon", &ShopPanelButtons::ChoseWeapon);
}

}  // namespace stickguard
