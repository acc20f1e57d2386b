#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// The slots of the record's `otherUpgradesUnlock` whose meaning is fixed, named after what their
// level n does. The other slots (8 to 12, 14) have no fixed reader: what buying them does is the shop
// entry's own effect.
enum class OtherUpgrade : size_t {
    ShieldSize = 0,          // the raised shield's scale grows by 0.01 × n on both axes
    SpeedCap = 1,            // the throw speed rises only while below 0.46 − 0.012 × n
    IdleDays = 2,            // n more days of time away are paid (maxDay = 1 + n), set at load
    PriceFactor = 3,         // upgrade prices fall by 2 % per level (priceMultipler), set at load
    ExperiencePerBlock = 4,  // a blocked weapon gives n + 1 experience
    DailyReward = 5,         // n ≥ 1 offers the daily reward
    TrainingExperience = 6,  // training missions give their experience × (n div 4 + 1)
    DoublePay = 7,           // n ≥ 1: a blocked weapon may pay double
    IdleBonus = 13,          // n = 1: the income on return may pay 1.5 times
};

// The bought level of an other upgrade (0 when the record's array is too short to hold the slot).
inline int32_t OtherUpgradeLevel(const PlayerStatsInstance& record, OtherUpgrade slot) {
    return SlotValue(record.otherUpgradesUnlock, static_cast<size_t>(slot));
}

}  // namespace stickguard
