// The text export of the whole record and its import, whole or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/RecordFields.h"
#include "game/state/RecordJson.h"
#include "game/state/TextExport.h"
#include "platform/serial/Base64.h"

namespace stickguard {
namespace {

using Outcome = TextImport::Outcome;

// The compact JSON of a fresh record, written out from the record's table by hand.
const char* const kFreshJson =
    R"({"language":"","sfxVolume":1,"showedStartTip":false,"actualStickmen":0,"actualThrowItem":0,)"
    R"("actualShield":0,"actualCharWeapon":0,"actualHelmet":0,"guiActivated":0,"playerAbuse":0,)"
    R"("savedCheatTime":0,"lastTime":0,"maxDay":1,"actualExperience":0,"experienceForNextLevel":0,)"
    R"("playerLevel":0,"dailyRewardDay":0,"skillPoints":0,"leftTrainingTime":0,"trainingIndexInProgress":0,)"
    R"("actualSpecializationChose":0,"actualEnemy":0,"showedInformations":0,"trainingInProgress":false,)"
    R"("throwItemUnlock":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"stikcmanUnlock":[0,0,0,0,0,0,0],)"
    R"("shieldUnlock":[0,0,0,0,0,0,0,0],"charHelmetUnlock":[0,0,0,0,0,0,0,0],)"
    R"("charWeaponUnlock":[0,0,0,0,0,0,0,0],"otherUpgradesUnlock":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("trainingDone":[0,0,0,0],"chosedClass":[0,0],"actualItemLevel":[0,0,0,0,0,0],"musicVolume":0,)"
    R"("idleGainBoost":0,"clickGainBoost":0,"shieldGivedBlock":0,"charWeaponGivedCrict":0,)"
    R"("helmetLowerEnemyCrit":0,"priceMultipler":0,"playerCash":0,"weaponGivedIdleGain":0,)"
    R"("weaponGivedClickGain":0,"stickmanGivedIdleGain":0,"stickmanGivedClickGain":0,"shieldGivedDefense":0,)"
    R"("charWeaponGivedAttack":0,"helmetGivedDefense":0,"basicAttack":0,"basicDefense":0,"basicCritic":0,)"
    R"("basicBlock":0,"idleGain":0,"clickGain":0,"actualAttack":0,"actualDefense":0,"actualCritic":0,)"
    R"("actualBlock":0,"lowerSettings":false,"menuFade":true,"particlesEnabled":true,"rateGame":false})";

// A record far from the defaults in every field, with values that trip a careless number writer:
// floats that double would widen (0.7f), doubles past 15 digits, negatives, 64-bit times, a language
// text that needs escaping and UTF-8.
PlayerStatsInstance VariedRecord() {
    // ForEachField hands over each field's name and a reference to it, and the branch for its type
    // writes a value built from n. As n grows with every field, two number fields of one type get
    // different values, so a reader that swapped them would be caught.
    PlayerStatsInstance r;
    int32_t n = 3;
    ForEachField(r, [&](const char*, auto& value) {
        using Value = std::remove_reference_t<decltype(value)>;
        ++n;
        if constexpr (std::is_same_v<Value, bool>) {
            // Flips the default, so a bool lost on the way back shows.
            value = !value;
        } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
            // Keeps the array's length, which the import checks against a fixed count.
            for (size_t i = 0; i < value.size(); ++i) value[i] = n + static_cast<int32_t>(i);
        } else if constexpr (std::is_same_v<Value, float>) {
            value = 0.7f * static_cast<float>(n);
        } else if constexpr (std::is_same_v<Value, double>) {
            value = 0.1 * n + 1e-13;
        } else if constexpr (std::is_same_v<Value, int64_t>) {
            // << binds tighter than |, so this is 2^40 with n in the low bits, 1099511627776 + n,
            // which 32 bits cannot hold.
            value = int64_t{1} << 40 | n;
        } else if constexpr (std::is_same_v<Value, int32_t>) {
            // The index fields get a negative number here too and must be set again below, or the
            // import would refuse the record.
            value = -n;
        }
    });
    r.language = "pl \"ż\"\\";
    // Indices stay within what the game has.
    r.actualThrowItem = 16;
    r.actualStickmen = 6;
    r.actualShield = -1;
    r.actualHelmet = 7;
    r.actualCharWeapon = 0;
    r.actualEnemy = 17;
    r.trainingIndexInProgress = 3;
    // The loop above filled this with values past 3, the largest class code the import accepts.
    r.chosedClass = {3, 1};
    return r;
}

std::string Export(const PlayerStatsInstance& record) {
    return ExportText(record);
}

// The export of `record` with one member's JSON text replaced (the member must be there).
std::string ExportWithMember(const PlayerStatsInstance& record, const std::string& member,
                             const std::string& json) {
    // Edits the JSON text rather than a record, so a member can get a value that the record's type
    // could not hold. The quotes and the colon in the key stop a match inside a longer name.
    std::string text = RecordToJson(record);
    const std::string key = "\"" + member + "\":";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << member;
    size_t end = at + key.size();
    int depth = 0;
    // Runs to the comma or brace that ends the value, stepping over commas inside brackets: for
    // "chosedClass":[0,0], it stops right after the closing bracket. It knows nothing of quoted
    // texts, so the record passed in must not hold a comma or a closing brace in one; a fresh
    // record's language is empty.
    while (end < text.size() && (depth > 0 || (text[end] != ',' && text[end] != '}'))) {
        if (text[end] == '[') ++depth;
        if (text[end] == ']') --depth;
        ++end;
    }
    text.replace(at + key.size(), end - at - key.size(), json);
    return platform::Base64EncodeText(text);
}

TEST(TextExport, AFreshRecordExportsTheExactCompactJson) {
    const std::string text = Export(PlayerStatsInstance{});
    const auto json = platform::Base64DecodeText(text);
    ASSERT_TRUE(json.has_value());
    // Fixes the names, the order and the number forms, so a change made alike in exporter and
    // importer still fails here.
    EXPECT_EQ(*json, kFreshJson);
    // Standard alphabet, padding, no line breaks.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
}

TEST(TextExport, FloatsAreWrittenInTheirShortestForm) {
    PlayerStatsInstance record;
    record.sfxVolume = 0.7f;
    record.playerCash = 0.1;
    const std::string json = *platform::Base64DecodeText(Export(record));
    // 0.7f widened to a double would print as 0.699999988079071. The comma in the searched text
    // matters: without it 0.70000001 would match too.
    EXPECT_NE(json.find(R"("sfxVolume":0.7,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("playerCash":0.1,)"), std::string::npos) << json;
}

TEST(TextExport, ExportThenImportGivesBackTheSameRecordFieldForField) {
    const PlayerStatsInstance original = VariedRecord();
    PlayerStatsInstance live;
    live.guiActivated = original.guiActivated;  // the import keeps the live count
    const TextImport read = ReadImportText(Export(original), live);
    ASSERT_EQ(read.outcome, Outcome::Imported) << read.reason;
    EXPECT_EQ(read.json, RecordToJson(original));
    PlayerStatsInstance copy = read.record;
    // Each field of the copy is looked up by name in the original; same stays false if the name or
    // the type finds no partner. Both lambdas take const auto&, because with different constness
    // the decltype check would fail for every field. Numbers are compared exactly, with no
    // tolerance.
    ForEachField(copy, [&](const char* name, const auto& value) {
        bool same = false;
        ForEachField(original, [&](const char* other, const auto& expected) {
            if constexpr (std::is_same_v<decltype(value), decltype(expected)>) {
                if (std::string_view(name) == other) same = value == expected;
            }
        });
        EXPECT_TRUE(same) << name;
    });
}

// The length is measured on the raw text: 48 letters and 2 blanks make 50 and are refused, though
// 48 letters alone would be ignored. Counting comes first, so a short text is ignored however
// broken it is.
TEST(TextExport, TheLengthRuleCountsSixteenBitUnitsBeforeAnythingElse) {
    const PlayerStatsInstance live;
    EXPECT_EQ(ReadImportText("", live).outcome, Outcome::Ignored);
    // 49 characters are ignored without a word, 50 are decoded (and this one is no record).
    EXPECT_EQ(ReadImportText(std::string(49, 'A'), live).outcome, Outcome::Ignored);
    const TextImport fifty = ReadImportText(std::string(50, 'A'), live);
    EXPECT_EQ(fifty.outcome, Outcome::Refused);
    // Blanks count, though they are skipped when decoding.
    EXPECT_EQ(ReadImportText(std::string(48, 'A') + "  ", live).outcome, Outcome::Refused);
    // A character beyond U+FFFF is two units: 25 of them are 50.
    std::string emoji;
    // One such character is 4 bytes and 2 units. Counted as characters, 25 would stay below 50 and
    // be ignored, so Refused proves that units are counted.
    for (int i = 0; i < 25; ++i) emoji += "\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf16Length(emoji), 50u);
    EXPECT_EQ(ReadImportText(emoji, live).outcome, Outcome::Refused);
    // Six bytes in UTF-8, but one unit for each of the three characters.
    EXPECT_EQ(Utf16Length("z\xC5\xBC\xE2\x82\xAC"), 3u);  // z, ż, €
}

TEST(TextExport, BlanksAndLineBreaksInAPasteAreSkipped) {
    const PlayerStatsInstance original = VariedRecord();
    std::string text = Export(original);
    // The later position goes first so that it still counts from the untouched text. The blanks at
    // 10 fall inside a group of four characters, 8 to 11, so the decoder has to drop them before
    // it forms groups.
    text.insert(40, "\n");
    text.insert(10, "  ");
    text += "\r\n";
    const TextImport read = ReadImportText(text, PlayerStatsInstance{});
    ASSERT_EQ(read.outcome, Outcome::Imported) << read.reason;
    EXPECT_EQ(read.record.playerCash, original.playerCash);
}

TEST(TextExport, MissingMembersTakeTheDefaultsAndUnknownOnesAreIgnored) {
    PlayerStatsInstance live;
    live.guiActivated = 2;
    live.playerLevel = 40;
    const std::string json = R"({"playerLevel":7,"playerCash":12.5,"someFutureField":[1,2],"comment":"x"})";
    const TextImport read = ReadImportText(platform::Base64EncodeText(json), live);
    ASSERT_EQ(read.outcome, Outcome::Imported) << read.reason;
    EXPECT_EQ(read.record.playerLevel, 7);
    EXPECT_EQ(read.record.playerCash, 12.5);
    EXPECT_TRUE(read.record.menuFade);
    // A missing member takes a fresh record's 1, not the 0.7 that the load from the store falls
    // back to.
    EXPECT_EQ(read.record.sfxVolume, 1.0f);
    EXPECT_EQ(read.record.throwItemUnlock.size(), 17u);
    // The count of panels open now is the live one, whatever the text says.
    EXPECT_EQ(read.record.guiActivated, 2);
    const TextImport withCount =
        ReadImportText(ExportWithMember(PlayerStatsInstance{}, "guiActivated", "5"), live);
    ASSERT_EQ(withCount.outcome, Outcome::Imported);
    EXPECT_EQ(withCount.record.guiActivated, 2);
}

// Every text here has at least 50 units, since a shorter one would be ignored and not refused.
// Each case must also fail for its own reason: the part given in the table is looked for in the
// message, so a refusal for another cause does not pass.
TEST(TextExport, EveryFaultyTextIsRefusedWithItsReason) {
    const PlayerStatsInstance base;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // a part of the reason
    };
    const std::string padding(60, ' ');
    // Two layers refuse numbers. 1e999 is beyond a double and stops the JSON reader; 1e300 fits a
    // double but not a float, whose limit is about 3.4e38, so it gets through and the check of
    // musicVolume stops it. 2147483648 is one more than an int32_t holds. The overlong text would
    // fail to parse as well, so its reason shows that the length is checked first.
    const std::vector<Case> cases = {
        {"not Base64", std::string(60, '*'), "not Base64"},
        {"Base64 of no JSON", platform::Base64EncodeText("this is a note, not a saved game at all....."),
         "not JSON"},
        {"a JSON array", platform::Base64EncodeText("[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]"),
         "not an object"},
        {"no UTF-8",
         platform::Base64EncodeText("{\"language\":\"\xff\xfe\",\"playerLevel\":1,\"x\":11111111}"),
         "not UTF-8"},
        {"a text for a number", ExportWithMember(base, "playerCash", "\"100\""), "playerCash"},
        {"a number for a bool", ExportWithMember(base, "menuFade", "1"), "menuFade"},
        {"a fraction for an int", ExportWithMember(base, "playerLevel", "2.5"), "playerLevel"},
        {"an int out of range", ExportWithMember(base, "skillPoints", "2147483648"), "skillPoints"},
        {"a number for a text", ExportWithMember(base, "language", "5"), "language"},
        {"a short array", ExportWithMember(base, "shieldUnlock", "[0,0,0]"), "shieldUnlock needs 8 values"},
        {"a long array", ExportWithMember(base, "chosedClass", "[0,0,0]"), "chosedClass needs 2 values"},
        {"a text in an array", ExportWithMember(base, "trainingDone", R"([0,"1",0,0])"), "trainingDone"},
        // The JSON reader itself refuses a number that overflows a double.
        {"an infinite double", ExportWithMember(base, "playerCash", "1e999"), "not JSON"},
        {"an infinite float", ExportWithMember(base, "sfxVolume", "-1e999"), "not JSON"},
        {"a float beyond its range", ExportWithMember(base, "musicVolume", "1e300"), "musicVolume"},
        {"a null number", ExportWithMember(base, "idleGain", "null"), "idleGain"},
        {"a throw weapon past the list", ExportWithMember(base, "actualThrowItem", "17"), "actualThrowItem"},
        {"a negative throw weapon", ExportWithMember(base, "actualThrowItem", "-1"), "actualThrowItem"},
        {"a stickman past the list", ExportWithMember(base, "actualStickmen", "7"), "actualStickmen"},
        {"a shield past the list", ExportWithMember(base, "actualShield", "8"), "actualShield"},
        {"a shield below none", ExportWithMember(base, "actualShield", "-2"), "actualShield"},
        {"a helmet past the list", ExportWithMember(base, "actualHelmet", "8"), "actualHelmet"},
        {"a weapon past the list", ExportWithMember(base, "actualCharWeapon", "99"), "actualCharWeapon"},
        {"an enemy past the ladder", ExportWithMember(base, "actualEnemy", "18"), "actualEnemy"},
        {"a mission past the list", ExportWithMember(base, "trainingIndexInProgress", "4"),
         "trainingIndexInProgress"},
        {"an unknown class code", ExportWithMember(base, "chosedClass", "[1,4]"), "chosedClass[1]"},
        {"a negative class code", ExportWithMember(base, "chosedClass", "[-1,0]"), "chosedClass[0]"},
        {"too long", Export(base) + std::string(64 * 1024, 'A'), "longer than 64 KiB"},
    };
    for (const Case& c : cases) {
        const TextImport read = ReadImportText(c.text, base);
        EXPECT_EQ(read.outcome, Outcome::Refused) << c.what;
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << c.what << ": " << read.reason;
    }
    // The edges of each range are accepted.
    for (const auto& [member, json] :
         std::vector<std::pair<std::string, std::string>>{{"actualThrowItem", "16"},
                                                          {"actualShield", "-1"},
                                                          {"actualEnemy", "17"},
                                                          {"trainingIndexInProgress", "-1"},
                                                          {"chosedClass", "[3,0]"}}) {
        // -1 is accepted for the shield and the mission but refused above for the throw weapon.
        // For the throw weapon the two tables pin the upper limit from both sides: 16 is taken, 17
        // refused.
        EXPECT_EQ(ReadImportText(ExportWithMember(base, member, json), base).outcome, Outcome::Imported)
            << member;
    }
}

}  // namespace
}  // namespace stickguard
