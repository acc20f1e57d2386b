#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/state/PlayerStatsInstance.h"
#include "game/state/RecordFields.h"

namespace stickguard {

// The cloud record: the player record's fields with the same names, types and order, less
// `showedStartTip`, which stays on the device. The cloud saved game holds one of these in the .NET binary
// form (MS-NRBF), as class "SaveData" of the library "Stickguard", so a .NET build of the game reads it.
struct SaveData {
    std::string language;
    float sfxVolume = 1.0f;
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

inline constexpr int kSaveDataFieldCount = 61;
inline constexpr const char* kSaveDataClass = "SaveData";
inline constexpr const char* kSaveDataLibrary = "Stickguard";

// Visits the cloud record's fields by name in declared order. `data` may be const.
template <class Data, class Visitor>
void ForEachSaveDataField(Data& data, Visitor&& visit) {
    visit("language", data.language);
    visit("sfxVolume", data.sfxVolume);
    ForEachFieldAfterStartTip(data, visit);
}

// The cloud record of the live record: every field of the same name, except `maxDay`, which is one more.
SaveData SaveDataFromRecord(const PlayerStatsInstance& record);

// The record a cloud load leads to: `live` with the fields of the keys the load writes (CloudLoadKeys)
// taken from `data`. The rest keep their live values: `showedStartTip`, `language`, `savedCheatTime`, and
// the values computed on the device (`maxDay`, `priceMultipler`, `experienceForNextLevel`, the derived
// values, `guiActivated`, `playerAbuse`).
PlayerStatsInstance RecordWithSaveData(const PlayerStatsInstance& live, const SaveData& data);

// The cloud record's bytes (MS-NRBF), and the cloud record back from such bytes: none, with the reason in
// `error`, when they are not a "SaveData" object with every member in its type. Members the record does
// not know are passed over; a null text reads as empty, a null array is an error.
std::vector<uint8_t> SerializeSaveData(const SaveData& data);
std::optional<SaveData> DeserializeSaveData(std::span<const uint8_t> bytes, std::string& error);

}  // namespace stickguard
