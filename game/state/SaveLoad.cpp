#include "game/state/SaveLoad.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/StoredValues.h"
#include "platform/device/Culture.h"
#include "platform/prefs/PrefStore.h"

namespace stickguard {
namespace {

double ReadNumberText(platform::PrefStore& store, std::string_view key, std::string_view defaultText,
                      const platform::Culture& culture) {
    const std::string text = store.GetString(key, defaultText);
    if (std::optional<double> value = culture.ParseNumber(text)) return *value;
    const double defaultValue = culture.ParseNumber(defaultText).value_or(0.0);
    engine::LogWarning("Stored number \"" + std::string(key) + "\" holds \"" + text.substr(0, 40) +
                       "\", which is no number; using " + std::string(defaultText));
    return defaultValue;
}

void WriteNumberText(platform::PrefStore& store, std::string_view key, double value,
                     const platform::Culture& culture) {
    std::array<char, platform::Culture::generalTextCapacity> text;
    store.SetString(key, std::string_view(text.data(), culture.FormatGeneral(value, text)));
}

// The game indexes the arrays up to these sizes; a shorter stored array (a damaged entry reads as empty)
// is padded so that no index runs past its end.
void PadArray(std::vector<int32_t>& values, size_t size, std::string_view key) {
    if (values.size() >= size) return;
    engine::LogWarning("Stored array \"" + std::string(key) + "\" has " + std::to_string(values.size()) +
                       " of " + std::to_string(size) + " entries; padded with 0");
    values.resize(size, 0);
}

}  // namespace

void LoadPlayerStats(platform::PrefStore& store, PlayerStatsInstance& target,
                     const platform::Culture& culture) {
    PlayerStatsInstance r = target;  // the record changes only once every key has been read
    {
        platform::PrefTransaction snapshot(store);  // one consistent view of one save
        r.sfxVolume = store.GetFloat("sfxVolume", 0.7f);
        r.musicVolume = store.GetFloat("musicVolume", 1.0f);
        r.menuFade = StoredValues::GetStoredBool(store, "menuFade", true);
        r.lowerSettings = StoredValues::GetStoredBool(store, "lowerSettings", false);
        r.particlesEnabled = StoredValues::GetStoredBool(store, "particlesEnabled", true);
        r.language = store.GetString("language", "");
        r.idleGainBoost = store.GetFloat("idleGainBoost", 1.0f);
        r.lastTime = store.GetInt("lastTime", 0);
        r.savedCheatTime = store.GetInt("checkTime", 0);
        r.actualItemLevel =
            StoredValues::GetStoredIntArray(store, "actualItemLevel", 0, RecordSizes::itemLevels);
        r.actualThrowItem = store.GetInt("actualthrowitem", 0);
        r.actualStickmen = store.GetInt("actualStickmen", 0);
        r.actualShield = store.GetInt("actualShield", -1);
        r.actualSpecializationChose = store.GetInt("actualSpecializationChose", 1);
        r.actualCharWeapon = store.GetInt("actualCharWeapon", -1);
        r.actualHelmet = store.GetInt("actualHelmet", -1);
        r.throwItemUnlock = StoredValues::GetStoredIntArray(store, "itemunlock", 0, RecordSizes::throwItems);
        r.stikcmanUnlock = StoredValues::GetStoredIntArray(store, "stikcmanUnlock", 0, RecordSizes::stickmen);
        r.shieldUnlock = StoredValues::GetStoredIntArray(store, "shieldUnlock", 0, RecordSizes::shields);
        r.charWeaponUnlock =
            StoredValues::GetStoredIntArray(store, "charWeaponUnlock", 0, RecordSizes::charWeapons);
        r.charHelmetUnlock =
            StoredValues::GetStoredIntArray(store, "charHelmetUnlock", 0, RecordSizes::helmets);
        r.otherUpgradesUnlock =
            StoredValues::GetStoredIntArray(store, "otherUpgradesUnlock", 0, RecordSizes::otherUpgrades);
        r.trainingDone = StoredValues::GetStoredIntArray(store, "trainingDone", 0, RecordSizes::trainings);
        r.chosedClass = StoredValues::GetStoredIntArray(store, "chosedClass", 0, RecordSizes::classes);
        r.playerCash = ReadNumberText(store, "actualCash", "0", culture);
        r.weaponGivedClickGain = ReadNumberText(store, "weaponclickgain", "1", culture);
        r.weaponGivedIdleGain = ReadNumberText(store, "weaponidlegain", "0", culture);
        r.stickmanGivedClickGain = ReadNumberText(store, "stickmanGivedClickGain", "1", culture);
        r.stickmanGivedIdleGain = ReadNumberText(store, "stickmanGivedIdleGain", "0", culture);
        r.shieldGivedDefense = ReadNumberText(store, "shieldGivedDefense", "0", culture);
        r.shieldGivedBlock = store.GetFloat("shieldGivedBlock", 0.0f);
        r.charWeaponGivedAttack = ReadNumberText(store, "charWeaponGivedAttack", "0", culture);
        r.charWeaponGivedCrict = store.GetFloat("charWeaponGivedCrict", 0.0f);
        r.helmetLowerEnemyCrit = store.GetFloat("helmetLowerEnemyCrit", 0.0f);
        r.helmetGivedDefense = ReadNumberText(store, "helmetGivedDefense", "0", culture);
        r.clickGainBoost = store.GetFloat("clickGainBoost", 1.0f);
        r.actualExperience = store.GetInt("actualExperience", 0);
        r.playerLevel = store.GetInt("playerLevel", 0);
        r.dailyRewardDay = store.GetInt("dailyRewardDay", 0);
        r.skillPoints = store.GetInt("skillPoints", 0);
        r.basicAttack = ReadNumberText(store, "basicAttack", "0", culture);
        r.basicDefense = ReadNumberText(store, "basicDefense", "0", culture);
        r.basicCritic = store.GetFloat("basicCritic", 0.0f);
        r.basicBlock = store.GetFloat("basicBlock", 0.0f);
        r.actualEnemy = store.GetInt("actualEnemy", 0);
        r.trainingInProgress = StoredValues::GetStoredBool(store, "trainingInProgress", false);
        r.leftTrainingTime = StoredValues::GetStoredLong(store, "leftTrainingTime", 0);
        r.trainingIndexInProgress = store.GetInt("trainingIndexInProgress", -1);
        r.showedInformations = store.GetInt("showedInformations", 0);
        r.rateGame = StoredValues::GetStoredBool(store, "rateGame", false);
        r.showedStartTip = StoredValues::GetStoredBool(store, "showedStartTip", false);
        snapshot.Commit();
    }
    PadArray(r.actualItemLevel, RecordSizes::itemLevels, "actualItemLevel");
    PadArray(r.throwItemUnlock, RecordSizes::throwItems, "itemunlock");
    PadArray(r.stikcmanUnlock, RecordSizes::stickmen, "stikcmanUnlock");
    PadArray(r.shieldUnlock, RecordSizes::shields, "shieldUnlock");
    PadArray(r.charWeaponUnlock, RecordSizes::charWeapons, "charWeaponUnlock");
    PadArray(r.charHelmetUnlock, RecordSizes::helmets, "charHelmetUnlock");
    PadArray(r.otherUpgradesUnlock, RecordSizes::otherUpgrades, "otherUpgradesUnlock");
    PadArray(r.trainingDone, RecordSizes::trainings, "trainingDone");
    PadArray(r.chosedClass, RecordSizes::classes, "chosedClass");
    target = std::move(r);
}

bool SavePlayerStats(platform::PrefStore& store, const PlayerStatsInstance& r, int32_t nowSeconds,
                     const platform::Culture& culture, std::string* firstError) {
    try {
        platform::PrefTransaction save(store);
        StoredValues::SetStoredBool(store, "menuFade", r.menuFade);
        StoredValues::SetStoredBool(store, "lowerSettings", r.lowerSettings);
        StoredValues::SetStoredBool(store, "particlesEnabled", r.particlesEnabled);
        store.SetFloat("sfxVolume", r.sfxVolume);
        store.SetFloat("musicVolume", r.musicVolume);
        store.SetFloat("idleGainBoost", r.idleGainBoost);
        store.SetInt("lastTime", nowSeconds);
        store.SetInt("actualthrowitem", r.actualThrowItem);
        store.SetInt("actualStickmen", r.actualStickmen);
        store.SetInt("actualCharWeapon", r.actualCharWeapon);
        store.SetInt("actualHelmet", r.actualHelmet);
        store.SetInt("actualEnemy", r.actualEnemy);
        store.SetInt("showedInformations", r.showedInformations);
        StoredValues::SetStoredIntArray(store, "itemunlock", r.throwItemUnlock);
        StoredValues::SetStoredIntArray(store, "stikcmanUnlock", r.stikcmanUnlock);
        StoredValues::SetStoredIntArray(store, "shieldUnlock", r.shieldUnlock);
        StoredValues::SetStoredIntArray(store, "charWeaponUnlock", r.charWeaponUnlock);
        StoredValues::SetStoredIntArray(store, "charHelmetUnlock", r.charHelmetUnlock);
        StoredValues::SetStoredIntArray(store, "otherUpgradesUnlock", r.otherUpgradesUnlock);
        StoredValues::SetStoredIntArray(store, "trainingDone", r.trainingDone);
        StoredValues::SetStoredIntArray(store, "actualItemLevel", r.actualItemLevel);
        WriteNumberText(store, "actualCash", r.playerCash, culture);
        WriteNumberText(store, "weaponclickgain", r.weaponGivedClickGain, culture);
        WriteNumberText(store, "weaponidlegain", r.weaponGivedIdleGain, culture);
        WriteNumberText(store, "stickmanGivedClickGain", r.stickmanGivedClickGain, culture);
        WriteNumberText(store, "stickmanGivedIdleGain", r.stickmanGivedIdleGain, culture);
        WriteNumberText(store, "shieldGivedDefense", r.shieldGivedDefense, culture);
        store.SetFloat("shieldGivedBlock", r.shieldGivedBlock);
        store.SetInt("actualShield", r.actualShield);
        WriteNumberText(store, "charWeaponGivedAttack", r.charWeaponGivedAttack, culture);
        store.SetFloat("charWeaponGivedCrict", r.charWeaponGivedCrict);
        store.SetFloat("helmetLowerEnemyCrit", r.helmetLowerEnemyCrit);
        WriteNumberText(store, "helmetGivedDefense", r.helmetGivedDefense, culture);
        store.SetFloat("clickGainBoost", r.clickGainBoost);
        store.SetInt("actualExperience", r.actualExperience);
        store.SetInt("playerLevel", r.playerLevel);
        store.SetInt("dailyRewardDay", r.dailyRewardDay);
        store.SetInt("skillPoints", r.skillPoints);
        WriteNumberText(store, "basicAttack", r.basicAttack, culture);
        WriteNumberText(store, "basicDefense", r.basicDefense, culture);
        store.SetFloat("basicCritic", r.basicCritic);
        store.SetFloat("basicBlock", r.basicBlock);
        StoredValues::SetStoredBool(store, "trainingInProgress", r.trainingInProgress);
        StoredValues::SetStoredLong(store, "leftTrainingTime", r.leftTrainingTime);
        store.SetInt("trainingIndexInProgress", r.trainingIndexInProgress);
        store.SetInt("actualSpecializationChose", r.actualSpecializationChose);
        StoredValues::SetStoredIntArray(store, "chosedClass", r.chosedClass);
        StoredValues::SetStoredBool(store, "rateGame", r.rateGame);
        StoredValues::SetStoredBool(store, "showedStartTip", r.showedStartTip);
        save.Commit();
        return true;
    } catch (const platform::PrefStoreError& error) {
        engine::LogError(std::string("The game could not be saved, the previous save is kept: ") +
                         error.what());
        if (firstError != nullptr) *firstError = error.what();
        return false;
    }
}

}  // namespace stickguard
