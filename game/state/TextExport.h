#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// The whole record as one line of text, and back: the Base64 (standard alphabet, "=" padding, no line
// breaks) of the UTF-8 bytes of the record's compact JSON, members in declared order (RecordToJson).

// The first index of the record that points outside what the game has (an item, a training mission,
// the fight ladder's next enemy, a specialization code), as one line naming the field, or empty when
// every index fits. The text import and the cloud load refuse such a record.
std::string IndexFault(const PlayerStatsInstance& record);

// The export text of a record.
std::string ExportText(const PlayerStatsInstance& record);

// Pasted texts shorter than this many 16-bit text units are ignored without a word.
inline constexpr size_t kImportMinimumLength = 50;
// Pasted texts longer than this many bytes are refused before they are decoded: a whole record is
// about 2 KB of text, so a longer one is no export.
inline constexpr size_t kImportMaximumBytes = 64 * 1024;

// The length of a UTF-8 text in 16-bit text units (a character beyond U+FFFF counts two); a byte that
// starts no well-formed sequence counts one.
size_t Utf16Length(std::string_view text);

// What became of a pasted text.
struct TextImport {
    enum class Outcome {
        Ignored,   // empty or shorter than kImportMinimumLength: nothing happens
        Refused,   // not an export of a record this game can use: `reason` says why
        Imported,  // `record` is the record to make the live one
    };
    Outcome outcome = Outcome::Ignored;
    std::string json;    // the decoded text, once the Base64 decoded
    std::string reason;  // for Refused: one line saying why
    PlayerStatsInstance record;
};

// Reads a pasted text, whole or not at all. Blanks and line breaks inside it (a paste that carried a
// line break) are skipped before decoding; the length rule counts them. A text is refused when it is
// longer than kImportMaximumBytes, is not Base64, does not decode to UTF-8, is not a JSON object, has a
// member of the wrong type or an array of another length than the record's, holds a number that is not
// finite, or names an item, mission, enemy or specialization that the game does not have. Members the
// JSON lacks take a fresh record's values; `guiActivated` keeps `live`'s value, since it counts the
// panels that are open now.
TextImport ReadImportText(std::string_view pasted, const PlayerStatsInstance& live);

}  // namespace stickguard
