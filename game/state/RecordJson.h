#pragma once

#include <string>
#include <string_view>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// The record as one compact JSON object: every field by name in declared order; floats and doubles in
// their shortest round-trip form (0.7f is written 0.7, not 0.699999988079071).
std::string RecordToJson(const PlayerStatsInstance& record);

// Writes one field from a JSON value of the field's type (a number for number fields, true or false,
// a text, an array of integers). Returns false with a message in `error` when the field is unknown or
// the value does not fit; the record is unchanged then.
bool SetRecordField(PlayerStatsInstance& record, std::string_view field, std::string_view json,
                    std::string& error);

// Reads a record from one JSON object of the export's form into `record`: every member named like a
// field sets that field, members the JSON lacks leave the field as `record` has it, other members are
// ignored. A value of the wrong type, an array of another length than the field's, an integer out of
// its type's range, a number that is not finite or a float beyond the float range is refused: the
// function returns false with the reason in `error`, and `record` may then be partly written, so callers
// read into a copy.
bool RecordFromJson(std::string_view json, PlayerStatsInstance& record, std::string& error);

}  // namespace stickguard
