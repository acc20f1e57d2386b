#pragma once

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// Visits the fields of the player record from `actualStickmen` to the end, by name in declared order:
// the part of the record that the cloud record shares with it in the same order. `record` may be const,
// and may be any record with these fields.
template <class Record, class Visitor>
void ForEachFieldAfterStartTip(Record& record, Visitor&& visit) {
    visit("actualStickmen", record.actualStickmen);
    visit("actualThrowItem", record.actualThrowItem);
    visit("actualShield", record.actualShield);
    visit("actualCharWeapon", record.actualCharWeapon);
    visit("actualHelmet", record.actualHelmet);
    visit("guiActivated", record.guiActivated);
    visit("playerAbuse", record.playerAbuse);
    visit("savedCheatTime", record.savedCheatTime);
    visit("lastTime", record.lastTime);
    visit("maxDay", record.maxDay);
    visit("actualExperience", record.actualExperience);
    visit("experienceForNextLevel", record.experienceForNextLevel);
    visit("playerLevel", record.playerLevel);
    visit("dailyRewardDay", record.dailyRewardDay);
    visit("skillPoints", record.skillPoints);
    visit("leftTrainingTime", record.leftTrainingTime);
    visit("trainingIndexInProgress", record.trainingIndexInProgress);
    visit("actualSpecializationChose", record.actualSpecializationChose);
    visit("actualEnemy", record.actualEnemy);
    visit("showedInformations", record.showedInformations);
    visit("trainingInProgress", record.trainingInProgress);
    visit("throwItemUnlock", record.throwItemUnlock);
    visit("stikcmanUnlock", record.stikcmanUnlock);
    visit("shieldUnlock", record.shieldUnlock);
    visit("charHelmetUnlock", record.charHelmetUnlock);
    visit("charWeaponUnlock", record.charWeaponUnlock);
    visit("otherUpgradesUnlock", record.otherUpgradesUnlock);
    visit("trainingDone", record.trainingDone);
    visit("chosedClass", record.chosedClass);
    visit("actualItemLevel", record.actualItemLevel);
    visit("musicVolume", record.musicVolume);
    visit("idleGainBoost", record.idleGainBoost);
    visit("clickGainBoost", record.clickGainBoost);
    visit("shieldGivedBlock", record.shieldGivedBlock);
    visit("charWeaponGivedCrict", record.charWeaponGivedCrict);
    visit("helmetLowerEnemyCrit", record.helmetLowerEnemyCrit);
    visit("priceMultipler", record.priceMultipler);
    visit("playerCash", record.playerCash);
    visit("weaponGivedIdleGain", record.weaponGivedIdleGain);
    visit("weaponGivedClickGain", record.weaponGivedClickGain);
    visit("stickmanGivedIdleGain", record.stickmanGivedIdleGain);
    visit("stickmanGivedClickGain", record.stickmanGivedClickGain);
    visit("shieldGivedDefense", record.shieldGivedDefense);
    visit("charWeaponGivedAttack", record.charWeaponGivedAttack);
    visit("helmetGivedDefense", record.helmetGivedDefense);
    visit("basicAttack", record.basicAttack);
    visit("basicDefense", record.basicDefense);
    visit("basicCritic", record.basicCritic);
    visit("basicBlock", record.basicBlock);
    visit("idleGain", record.idleGain);
    visit("clickGain", record.clickGain);
    visit("actualAttack", record.actualAttack);
    visit("actualDefense", record.actualDefense);
    visit("actualCritic", record.actualCritic);
    visit("actualBlock", record.actualBlock);
    visit("lowerSettings", record.lowerSettings);
    visit("menuFade", record.menuFade);
    visit("particlesEnabled", record.particlesEnabled);
    visit("rateGame", record.rateGame);
}

// Visits every field of the player record by name, in declared order: the one list that the JSON
// writer and reader, the automation driver and the tests share. `record` may be const.
template <class Record, class Visitor>
void ForEachField(Record& record, Visitor&& visit) {
    visit("language", record.language);
    visit("sfxVolume", record.sfxVolume);
    visit("showedStartTip", record.showedStartTip);
    ForEachFieldAfterStartTip(record, visit);
}

// Equals the number of visit calls above. It is a plain constant, so adding or removing a field
// means changing it by hand.
inline constexpr int kRecordFieldCount = 62;

}  // namespace stickguard
