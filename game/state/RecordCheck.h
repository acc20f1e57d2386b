#pragma once

#include <optional>
#include <string>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// Whether a record that comes from outside the device in a form that carries no checks of its own (the
// cloud copy's binary form) fits this game, so that taking it over cannot make the game index past a
// list: every array as long as the game indexes it (RecordSizes, to which the content's loading holds the
// content files), every index within the content (IndexFault, the text import's check), every number
// finite. Returns the first problem found, as one line naming the field, or none when the record fits.
std::optional<std::string> RecordContentProblem(const PlayerStatsInstance& record);

}  // namespace stickguard
