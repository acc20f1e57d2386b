#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stickguard {

// The one record that describes a player: money, levels, what was bought, the active item of each
// family, the bonuses those items give, combat statistics, training and fight progress, settings and
// one-time flags, plus a block of derived values that PlayerStats recomputes every frame.
//
// The field order below is part of the text export (member order of the JSON object) and mirrors the
// cloud record, so fields must never be reordered or renamed. Arrays keep the length they were given:
// the constructor allocates the sizes the game indexes, a load may replace them with stored arrays.
struct PlayerStatsInstance {
    std::string language;
    float sfxVolume = 1.0f;
    bool showedStartTip = false;
    int32_t actualStickmen = 0;
    int32_t actualThrowItem = 0;
    int32_t actualShield = 0;
    int32_t actualCharWeapon = 0;
    int32_t actualHelmet = 0;
    int32_t guiActivated = 0;
    int32_t playerAbuse = 0;
    int64_t savedCheatTime = 0;
    int64_t lastTime = 0;
    int32_t maxDay = 1;
    int32_t actualExperience = 0;
    int32_t experienceForNextLevel = 0;
    int32_t playerLevel = 0;
    int32_t dailyRewardDay = 0;
    int32_t skillPoints = 0;
    int64_t leftTrainingTime = 0;
    int32_t trainingIndexInProgress = 0;
    int32_t actualSpecializationChose = 0;
    int32_t actualEnemy = 0;
    int32_t showedInformations = 0;
    bool trainingInProgress = false;
    std::vector<int32_t> throwItemUnlock = std::vector<int32_t>(17);
    std::vector<int32_t> stikcmanUnlock = std::vector<int32_t>(7);
    std::vector<int32_t> shieldUnlock = std::vector<int32_t>(8);
    std::vector<int32_t> charHelmetUnlock = std::vector<int32_t>(8);
    std::vector<int32_t> charWeaponUnlock = std::vector<int32_t>(8);
    std::vector<int32_t> otherUpgradesUnlock = std::vector<int32_t>(15);
    std::vector<int32_t> trainingDone = std::vector<int32_t>(4);
    std::vector<int32_t> chosedClass = std::vector<int32_t>(2);
    std::vector<int32_t> actualItemLevel = std::vector<int32_t>(6);
    float musicVolume = 0.0f;
    float idleGainBoost = 0.0f;
    float clickGainBoost = 0.0f;
    float shieldGivedBlock = 0.0f;
    float charWeaponGivedCrict = 0.0f;
    float helmetLowerEnemyCrit = 0.0f;
    float priceMultipler = 0.0f;
    double playerCash = 0.0;
    double weaponGivedIdleGain = 0.0;
    double weaponGivedClickGain = 0.0;
    double stickmanGivedIdleGain = 0.0;
    double stickmanGivedClickGain = 0.0;
    double shieldGivedDefense = 0.0;
    double charWeaponGivedAttack = 0.0;
    double helmetGivedDefense = 0.0;
    double basicAttack = 0.0;
    double basicDefense = 0.0;
    float basicCritic = 0.0f;
    float basicBlock = 0.0f;
    double idleGain = 0.0;
    double clickGain = 0.0;
    double actualAttack = 0.0;
    double actualDefense = 0.0;
    double actualCritic = 0.0;
    double actualBlock = 0.0;
    bool lowerSettings = false;
    bool menuFade = true;
    bool particlesEnabled = true;
    bool rateGame = false;
};

// The array sizes the rest of the game indexes. A stored array may be shorter (a damaged entry reads as
// empty); loading pads such arrays to these sizes.
namespace RecordSizes {
inline constexpr size_t throwItems = 17;
inline constexpr size_t stickmen = 7;
inline constexpr size_t shields = 8;
inline constexpr size_t helmets = 8;
inline constexpr size_t charWeapons = 8;
inline constexpr size_t otherUpgrades = 15;
inline constexpr size_t trainings = 4;
inline constexpr size_t classes = 2;
inline constexpr size_t itemLevels = 6;
}  // namespace RecordSizes

// The value in slot `index` of one of the record's arrays, or 0 (nothing bought) where the array has
// no such slot: a damaged save or a script must never make the game read past the end of an array.
inline int32_t SlotValue(const std::vector<int32_t>& array, size_t index) {
    return index < array.size() ? array[index] : 0;
}

}  // namespace stickguard
