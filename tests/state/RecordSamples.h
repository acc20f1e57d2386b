#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/state/PlayerStatsInstance.h"

namespace testsupport {

// A record whose 49 saved fields all differ from their defaults and from each other, derived from one
// number, so that a record read back can be traced to the save it came from.
inline stickguard::PlayerStatsInstance RecordOfGeneration(int32_t g) {
    stickguard::PlayerStatsInstance r;
    auto fill = [g](std::vector<int32_t>& values, int32_t offset) {
        for (size_t i = 0; i < values.size(); ++i) values[i] = g * 10 + offset + static_cast<int32_t>(i);
    };
    r.sfxVolume = 0.25f + static_cast<float>(g % 7) * 0.1f;
    r.musicVolume = 0.5f + static_cast<float>(g % 5) * 0.05f;
    r.menuFade = g % 2 == 0;
    r.lowerSettings = g % 2 == 1;
    r.particlesEnabled = g % 3 != 0;
    r.idleGainBoost = 1.5f + static_cast<float>(g);
    r.actualItemLevel = std::vector<int32_t>(6);
    fill(r.actualItemLevel, 1);
    r.actualThrowItem = g + 2;
    r.actualStickmen = g + 3;
    r.actualShield = g + 4;
    r.actualSpecializationChose = g + 5;
    r.actualCharWeapon = g + 6;
    r.actualHelmet = g + 7;
    fill(r.throwItemUnlock, 2);
    fill(r.stikcmanUnlock, 3);
    fill(r.shieldUnlock, 4);
    fill(r.charWeaponUnlock, 5);
    fill(r.charHelmetUnlock, 6);
    fill(r.otherUpgradesUnlock, 7);
    fill(r.trainingDone, 8);
    fill(r.chosedClass, 9);
    r.playerCash = 1234567.25 * g + 0.5;  // at most 15 digits, so it comes back exactly
    r.weaponGivedClickGain = 2.5 * g + 1;
    r.weaponGivedIdleGain = 3.5 * g;
    r.stickmanGivedClickGain = 4.25 * g + 1;
    r.stickmanGivedIdleGain = 5.75 * g;
    r.shieldGivedDefense = 600.0 * g + 0.5;
    r.shieldGivedBlock = 0.125f * static_cast<float>(g);
    r.charWeaponGivedAttack = 700.0 * g + 0.75;
    r.charWeaponGivedCrict = 0.375f * static_cast<float>(g);
    r.helmetLowerEnemyCrit = 0.625f * static_cast<float>(g);
    r.helmetGivedDefense = 800.0 * g + 0.125;
    r.clickGainBoost = 1.25f + static_cast<float>(g);
    r.actualExperience = g + 8;
    r.playerLevel = g;
    r.dailyRewardDay = g + 9;
    r.skillPoints = g + 10;
    r.basicAttack = 100.0 * g + 12;
    r.basicDefense = 112.0 * g + 13;
    r.basicCritic = static_cast<float>(g) + 0.5f;
    r.basicBlock = static_cast<float>(g) + 0.75f;
    r.actualEnemy = g + 11;
    r.trainingInProgress = g % 2 == 1;
    r.leftTrainingTime = 3000000000LL + g;  // above 2^31: needs both halves
    r.trainingIndexInProgress = g + 12;
    r.showedInformations = g + 13;
    r.rateGame = g % 2 == 0;
    r.showedStartTip = g % 2 == 1;
    return r;
}

// Compares the 49 saved fields (lastTime is not among them: the save writes the clock, not the field).
inline void ExpectSameSavedFields(const stickguard::PlayerStatsInstance& a,
                                  const stickguard::PlayerStatsInstance& b) {
// One compact block of the field names, as the record lists them.
// clang-format off
#define SG_SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SG_SAME(sfxVolume); SG_SAME(musicVolume); SG_SAME(menuFade); SG_SAME(lowerSettings);
    SG_SAME(particlesEnabled); SG_SAME(idleGainBoost); SG_SAME(actualItemLevel); SG_SAME(actualThrowItem);
    SG_SAME(actualStickmen); SG_SAME(actualShield); SG_SAME(actualSpecializationChose);
    SG_SAME(actualCharWeapon); SG_SAME(actualHelmet); SG_SAME(throwItemUnlock); SG_SAME(stikcmanUnlock);
    SG_SAME(shieldUnlock); SG_SAME(charWeaponUnlock); SG_SAME(charHelmetUnlock);
    SG_SAME(otherUpgradesUnlock); SG_SAME(trainingDone); SG_SAME(chosedClass); SG_SAME(playerCash);
    SG_SAME(weaponGivedClickGain); SG_SAME(weaponGivedIdleGain); SG_SAME(stickmanGivedClickGain);
    SG_SAME(stickmanGivedIdleGain); SG_SAME(shieldGivedDefense); SG_SAME(shieldGivedBlock);
    SG_SAME(charWeaponGivedAttack); SG_SAME(charWeaponGivedCrict); SG_SAME(helmetLowerEnemyCrit);
    SG_SAME(helmetGivedDefense); SG_SAME(clickGainBoost); SG_SAME(actualExperience); SG_SAME(playerLevel);
    SG_SAME(dailyRewardDay); SG_SAME(skillPoints); SG_SAME(basicAttack); SG_SAME(basicDefense);
    SG_SAME(basicCritic); SG_SAME(basicBlock); SG_SAME(actualEnemy); SG_SAME(trainingInProgress);
    SG_SAME(leftTrainingTime); SG_SAME(trainingIndexInProgress); SG_SAME(showedInformations);
    SG_SAME(rateGame); SG_SAME(showedStartTip);
    // clang-format on
#undef SG_SAME
}

}  // namespace testsupport
