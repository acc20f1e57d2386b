/*
 * Holds the table that says how each record field is stored, and derives from it everything that
 * depends on order. The rows stand in load order; InSaveOrder builds a second array of pointers to
 * the same rows, sorted by save step, and the cloud load's list is a shortened view of that array.
 * StepsAreWhole checks the step numbers at compile time, so a bad edit stops the build before a
 * save can lose a key. All lookups hand out views or pointers into these constant arrays, which
 * live as long as the program.
 */
#include "game/state/StoredKeys.h"

#include <algorithm>

namespace stickguard {
namespace {

using R = PlayerStatsInstance;
using E = StoredEncoding;

// Leaves the default text empty, the array size 0 and savesTheClock false. The "lastTime" row is
// written out in full because it needs that last flag set.
constexpr StoredKey Number(std::string_view key, std::string_view field, StoredMember member, E encoding,
                           double defaultNumber, int load, int save) {
    return {key, field, member, encoding, defaultNumber, {}, 0, load, save};
}
// Elements default to 0; `size` is both the default length and the length the load pads or cuts
// to.
constexpr StoredKey Array(std::string_view key, std::string_view field, std::vector<int32_t> R::*member,
                          size_t size, int load, int save) {
    return {key, field, member, E::IntArray, 0.0, {}, size, load, save};
}
// The default is given twice, as text and as the number the record field takes, and the two must
// agree: "1" goes with 1.0.
constexpr StoredKey Text(std::string_view key, std::string_view field, double R::*member,
                         std::string_view defaultText, double defaultNumber, int load, int save) {
    return {key, field, member, E::NumberText, defaultNumber, defaultText, 0, load, save};
}

// In load order. Save steps follow the order in which the save writes.
constexpr std::array<StoredKey, kStoredKeyCount> kKeys = {{
    Number("sfxVolume", "sfxVolume", &R::sfxVolume, E::Float, 0.7, 1, 4),
    Number("musicVolume", "musicVolume", &R::musicVolume, E::Float, 1.0, 2, 5),
    Number("menuFade", "menuFade", &R::menuFade, E::Bool, 1.0, 3, 1),
    Number("lowerSettings", "lowerSettings", &R::lowerSettings, E::Bool, 0.0, 4, 2),
    Number("particlesEnabled", "particlesEnabled", &R::particlesEnabled, E::Bool, 1.0, 5, 3),
    {"language", "language", &R::language, E::String, 0.0, {}, 0, 6, 0},
    Number("idleGainBoost", "idleGainBoost", &R::idleGainBoost, E::Float, 1.0, 7, 6),
    {"lastTime", "lastTime", &R::lastTime, E::WideInt, 0.0, {}, 0, 8, 7, true},
    Number("checkTime", "savedCheatTime", &R::savedCheatTime, E::WideInt, 0.0, 9, 0),
    Array("actualItemLevel", "actualItemLevel", &R::actualItemLevel, RecordSizes::itemLevels, 10, 21),
    Number("actualthrowitem", "actualThrowItem", &R::actualThrowItem, E::Int, 0.0, 11, 8),
    Number("actualStickmen", "actualStickmen", &R::actualStickmen, E::Int, 0.0, 12, 9),
    Number("actualShield", "actualShield", &R::actualShield, E::Int, -1.0, 13, 29),
    Number("actualSpecializationChose", "actualSpecializationChose", &R::actualSpecializationChose, E::Int,
           1.0, 14, 46),
    Number("actualCharWeapon", "actualCharWeapon", &R::actualCharWeapon, E::Int, -1.0, 15, 10),
    Number("actualHelmet", "actualHelmet", &R::actualHelmet, E::Int, -1.0, 16, 11),
    Array("itemunlock", "throwItemUnlock", &R::throwItemUnlock, RecordSizes::throwItems, 17, 14),
    Array("stikcmanUnlock", "stikcmanUnlock", &R::stikcmanUnlock, RecordSizes::stickmen, 18, 15),
    Array("shieldUnlock", "shieldUnlock", &R::shieldUnlock, RecordSizes::shields, 19, 16),
    Array("charWeaponUnlock", "charWeaponUnlock", &R::charWeaponUnlock, RecordSizes::charWeapons, 20, 17),
    Array("charHelmetUnlock", "charHelmetUnlock", &R::charHelmetUnlock, RecordSizes::helmets, 21, 18),
    Array("otherUpgradesUnlock", "otherUpgradesUnlock", &R::otherUpgradesUnlock, RecordSizes::otherUpgrades,
          22, 19),
    Array("trainingDone", "trainingDone", &R::trainingDone, RecordSizes::trainings, 23, 20),
    Array("chosedClass", "chosedClass", &R::chosedClass, RecordSizes::classes, 24, 47),
    Text("actualCash", "playerCash", &R::playerCash, "0", 0.0, 25, 22),
    Text("weaponclickgain", "weaponGivedClickGain", &R::weaponGivedClickGain, "1", 1.0, 26, 23),
    Text("weaponidlegain", "weaponGivedIdleGain", &R::weaponGivedIdleGain, "0", 0.0, 27, 24),
    Text("stickmanGivedClickGain", "stickmanGivedClickGain", &R::stickmanGivedClickGain, "1", 1.0, 28, 25),
    Text("stickmanGivedIdleGain", "stickmanGivedIdleGain", &R::stickmanGivedIdleGain, "0", 0.0, 29, 26),
    Text("shieldGivedDefense", "shieldGivedDefense", &R::shieldGivedDefense, "0", 0.0, 30, 27),
    Number("shieldGivedBlock", "shieldGivedBlock", &R::shieldGivedBlock, E::Float, 0.0, 31, 28),
    Text("charWeaponGivedAttack", "charWeaponGivedAttack", &R::charWeaponGivedAttack, "0", 0.0, 32, 30),
    Number("charWeaponGivedCrict", "charWeaponGivedCrict", &R::charWeaponGivedCrict, E::Float, 0.0, 33, 31),
    Number("helmetLowerEnemyCrit", "helmetLowerEnemyCrit", &R::helmetLowerEnemyCrit, E::Float, 0.0, 34, 32),
    Text("helmetGivedDefense", "helmetGivedDefense", &R::helmetGivedDefense, "0", 0.0, 35, 33),
    Number("clickGainBoost", "clickGainBoost", &R::clickGainBoost, E::Float, 1.0, 36, 34),
    Number("actualExperience", "actualExperience", &R::actualExperience, E::Int, 0.0, 37, 35),
    Number("playerLevel", "playerLevel", &R::playerLevel, E::Int, 0.0, 38, 36),
    Number("dailyRewardDay", "dailyRewardDay", &R::dailyRewardDay, E::Int, 0.0, 39, 37),
    Number("skillPoints", "skillPoints", &R::skillPoints, E::Int, 0.0, 40, 38),
    Text("basicAttack", "basicAttack", &R::basicAttack, "0", 0.0, 41, 39),
    Text("basicDefense", "basicDefense", &R::basicDefense, "0", 0.0, 42, 40),
    Number("basicCritic", "basicCritic", &R::basicCritic, E::Float, 0.0, 43, 41),
    Number("basicBlock", "basicBlock", &R::basicBlock, E::Float, 0.0, 44, 42),
    Number("actualEnemy", "actualEnemy", &R::actualEnemy, E::Int, 0.0, 45, 12),
    Number("trainingInProgress", "trainingInProgress", &R::trainingInProgress, E::Bool, 0.0, 46, 43),
    Number("leftTrainingTime", "leftTrainingTime", &R::leftTrainingTime, E::Long, 0.0, 47, 44),
    Number("trainingIndexInProgress", "trainingIndexInProgress", &R::trainingIndexInProgress, E::Int, -1.0,
           48, 45),
    Number("showedInformations", "showedInformations", &R::showedInformations, E::Int, 0.0, 49, 13),
    Number("rateGame", "rateGame", &R::rateGame, E::Bool, 0.0, 50, 48),
    Number("showedStartTip", "showedStartTip", &R::showedStartTip, E::Bool, 0.0, 51, 49),
}};

// The table is its own check: load steps run 1 to 51 in order, and every save step from 1 to 49 is
// taken exactly once.
constexpr bool StepsAreWhole() {
    // Row 0 must carry step 1, row 1 step 2 and so on, so a row inserted in the middle means
    // renumbering the load steps after it.
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].loadStep != static_cast<int>(i) + 1) return false;
    }
    // Counts the rows that claim each step: a gap gives 0 and a duplicate gives 2, and both fail.
    for (int step = 1; step <= static_cast<int>(kSavedKeyCount); ++step) {
        int found = 0;
        for (const StoredKey& row : kKeys) found += row.saveStep == step ? 1 : 0;
        if (found != 1) return false;
    }
    // The loop above looks only for steps 1 to 49, so a row with step 50 or -1 would slip past it.
    // Step 50 would make InSaveOrder write to index 49 of a 49-element array. Step 0 is allowed
    // and marks the two rows the save skips, "language" and "checkTime".
    for (const StoredKey& row : kKeys) {
        if (row.saveStep < 0 || row.saveStep > static_cast<int>(kSavedKeyCount)) return false;
    }
    return true;
}
static_assert(StepsAreWhole(), "the key table's load and save steps must each be whole");

// Puts each row at its save step minus one: "actualCash" is loaded 25th but has save step 22, so
// it lands at index 21. The check above guarantees that no slot stays null and none is filled
// twice.
constexpr std::array<const StoredKey*, kSavedKeyCount> InSaveOrder() {
    std::array<const StoredKey*, kSavedKeyCount> order{};
    for (const StoredKey& row : kKeys) {
        if (row.saveStep > 0) order[static_cast<size_t>(row.saveStep - 1)] = &row;
    }
    return order;
}
// Holds pointers into kKeys rather than copies, so both orders show the same rows and a changed
// default needs one edit.
constexpr std::array<const StoredKey*, kSavedKeyCount> kSaveOrder = InSaveOrder();

}  // namespace

std::string_view StoredEncodingName(StoredEncoding encoding) {
    switch (encoding) {
        case E::Bool:
            return "bool";
        case E::Int:
            return "int";
        case E::WideInt:
            return "int (64-bit field)";
        case E::Long:
            return "64-bit";
        case E::Float:
            return "float";
        case E::String:
            return "string";
        case E::IntArray:
            return "int array";
        case E::NumberText:
            return "number text";
    }
    // Reached only by a value outside the enumerators, since each of them returns from the switch.
    return "int";
}

std::span<const StoredKey> StoredKeys() {
    return kKeys;
}

std::span<const StoredKey* const> SavedKeys() {
    return kSaveOrder;
}

std::span<const StoredKey* const> CloudLoadKeys() {
    // Dropping the last entry is right only while that entry is "showedStartTip". Giving save step
    // 49 to a new row stops the build here until the cut below is reconsidered.
    static_assert(kSaveOrder.back()->key == "showedStartTip",
                  "the cloud load writes every saved key but the last");
    return std::span<const StoredKey* const>(kSaveOrder).first(kSavedKeyCount - 1);
}

const StoredKey* FindStoredKey(std::string_view key) {
    // Scans the rows in order and compares the stored key exactly, including case.
    // "actualthrowitem" finds its row, while "actualThrowItem", the field name of the same row,
    // finds none.
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const StoredKey& row) { return row.key == key; });
    return found != kKeys.end() ? &*found : nullptr;
}

void ApplyStoredDefaults(PlayerStatsInstance& record) {
    for (const StoredKey& row : kKeys) {
        // The branch is chosen by the C++ type of the field, not by the row's encoding. A number
        // text is a double in the record, so it takes the last branch and its defaultNumber. A new
        // type in StoredMember must fit one of these branches.
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(record.*member)>;
                // Same rule as for a stored boolean: only exactly 1 gives true.
                if constexpr (std::is_same_v<Field, bool>) {
                    record.*member = row.defaultNumber == 1.0;
                } else if constexpr (std::is_same_v<Field, std::string>) {
                    record.*member = std::string(row.defaultText);
                } else if constexpr (std::is_same_v<Field, std::vector<int32_t>>) {
                    // Replaces the whole array, so whatever length it had before, it ends with
                    // arraySize elements.
                    record.*member =
                        std::vector<int32_t>(row.arraySize, static_cast<int32_t>(row.defaultNumber));
                } else {
                    // Converts the table's double to the field's own type: -1.0 becomes the
                    // integer -1, and 0.7 becomes the nearest float.
                    record.*member = static_cast<Field>(row.defaultNumber);
                }
            },
            row.member);
    }
}

}  // namespace stickguard
