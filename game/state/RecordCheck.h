#pragma once

#include <optional>
#include <string>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// Whether a record that comes from outside the device (a cloud copy, an imported text) fits this game's
// content, so that taking it over cannot make the game index past a list: every array as long as the game
// indexes it, the active item of each family one of its items (-1, none, where a family allows it), the
// fight ladder's next enemy at most one past its last, the running training one of the missions or none,
// each specialization choice one of the three classes or none, and every number finite. Returns the first
// problem found, as a short text ("actualShield 9 is not a shield"), or none when the record fits.
//
// The list sizes are those of RecordSizes, which the content's loading holds the content files to.
std::optional<std::string> RecordContentProblem(const PlayerStatsInstance& record);

// The fight ladder's length: actualEnemy runs from 0 to this (the whole ladder won).
inline constexpr int32_t kEnemyLadderLength = 17;
// The codes of chosedClass: 0 not chosen yet, 1 mage, 2 warrior, 3 paladin.
inline constexpr int32_t kLastClassCode = 3;

}  // namespace stickguard
