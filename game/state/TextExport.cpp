/*
 * Turns a player record into text that can be copied out and reads such text back. Export is the
 * record's JSON in Base64; import undoes those steps in reverse and checks the result after each
 * one, stopping at the first failure with a reason. IndexFault is the last check, because a record
 * can be well-formed JSON and still hold numbers outside the ranges the game indexes. The live
 * record is only read here; the caller receives the new one in the result.
 */
#include "game/state/TextExport.h"

#include <cstdint>

#include "game/state/RecordJson.h"
#include "platform/serial/Base64.h"
#include "platform/serial/JsonText.h"

namespace stickguard {
namespace {

// The number of fights on the ladder: actualEnemy runs from 0 (the first) to this (every fight won).
constexpr int32_t kLadderLength = 17;
// The number of training missions.
constexpr int32_t kMissions = static_cast<int32_t>(RecordSizes::trainings);
// The highest specialization code: 0 none, 1 mage, 2 warrior, 3 paladin.
constexpr int32_t kLastClassCode = 3;

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Names the first value out of range, in the order listed, then checks the class slots; an empty
// string means that no fault was found.
std::string IndexFault(const PlayerStatsInstance& r) {
    struct Index {
        const char* field;
        int32_t value;
        int32_t low;
        int32_t high;
    };
    // The size becomes signed before 1 is taken off, so a size of 0 would give -1 and not wrap
    // round to a huge number.
    const auto last = [](size_t size) { return static_cast<int32_t>(size) - 1; };
    // The fields that may be -1 are the ones whose default in the key table is -1, so a record of
    // defaults passes.
    const Index indices[] = {
        {"actualThrowItem", r.actualThrowItem, 0, last(RecordSizes::throwItems)},
        {"actualStickmen", r.actualStickmen, 0, last(RecordSizes::stickmen)},
        {"actualShield", r.actualShield, -1, last(RecordSizes::shields)},
        {"actualHelmet", r.actualHelmet, -1, last(RecordSizes::helmets)},
        {"actualCharWeapon", r.actualCharWeapon, -1, last(RecordSizes::charWeapons)},
        {"actualEnemy", r.actualEnemy, 0, kLadderLength},
        {"trainingIndexInProgress", r.trainingIndexInProgress, -1, kMissions - 1},
    };
    for (const Index& index : indices) {
        if (!Within(index.value, index.low, index.high)) {
            return std::string(index.field) + " " + std::to_string(index.value) + " is outside " +
                   std::to_string(index.low) + " to " + std::to_string(index.high);
        }
    }
    for (size_t slot = 0; slot < r.chosedClass.size(); ++slot) {
        if (!Within(r.chosedClass[slot], 0, kLastClassCode)) {
            return "chosedClass[" + std::to_string(slot) + "] " + std::to_string(r.chosedClass[slot]) +
                   " is no specialization code (0 to " + std::to_string(kLastClassCode) + ")";
        }
    }
    return {};
}

std::string ExportText(const PlayerStatsInstance& record) {
    return platform::Base64EncodeText(RecordToJson(record));
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2;
        // A sequence that is cut off or malformed counts as one unit for its first byte, and
        // reading resumes at the next byte. This also covers lead bytes above 0xF4, which the
        // tests above give length 3.
        if (length > 1 && (i + length > text.size() || !platform::IsWellFormedUtf8(text.substr(i, length))))
            length = 1;
        // UTF-16 needs a surrogate pair for a four-byte character: F0 9F 98 80 counts 2, while C3
        // A9 counts 1.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

TextImport ReadImportText(std::string_view pasted, const PlayerStatsInstance& live) {
    TextImport result;
    // A text this short is not treated as a refusal: the outcome keeps its initial value and no
    // reason is set.
    if (pasted.empty() || Utf16Length(pasted) < kImportMinimumLength) return result;
    result.outcome = TextImport::Outcome::Refused;
    // Measures the raw bytes, blanks included, before anything is copied or decoded.
    if (pasted.size() > kImportMaximumBytes) {
        result.reason = "the text is longer than " + std::to_string(kImportMaximumBytes / 1024) + " KiB";
        return result;
    }
    std::string compact;
    compact.reserve(pasted.size());
    for (const char c : pasted) {
        // Drops blanks inside the text as well as at its ends, so a text wrapped over several
        // lines still decodes.
        if (!IsBlank(c)) compact += c;
    }
    std::optional<std::string> json = platform::Base64DecodeText(compact);
    if (!json) {
        result.reason = "the text is not Base64";
        return result;
    }
    // Stored before the remaining checks, so a later refusal still hands back the decoded text.
    result.json = std::move(*json);
    if (!platform::IsWellFormedUtf8(result.json)) {
        result.reason = "the decoded text is not UTF-8";
        return result;
    }
    // Filled apart from the result, so a refusal halfway never leaves a partly read record in
    // result.record.
    PlayerStatsInstance record;
    if (!RecordFromJson(result.json, record, result.reason)) return result;
    if (std::string fault = IndexFault(record); !fault.empty()) {
        result.reason = std::move(fault);
        return result;
    }
    // Taken from the running game, so whatever the pasted text says about this field has no
    // effect.
    record.guiActivated = live.guiActivated;
    result.record = std::move(record);
    result.outcome = TextImport::Outcome::Imported;
    return result;
}

}  // namespace stickguard
