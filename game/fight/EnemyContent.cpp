/*
 * Turns enemies.json into a vector of EnemyContent, checking each entry field by field before it
 * is appended. Names are tested for plain characters first and only then used to build paths to
 * sprites and sounds or looked up among the fight effects. The checks count on ContentFault not
 * returning, because the lines after it use the value just rejected.
 */
#include "game/fight/EnemyContent.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/main/ContentFields.h"

namespace stickguard {
namespace {

// Valid steps are therefore 0 to 16; the same constant is handed to the list reader.
constexpr size_t kSteps = 17;
// Used only to word faults; the order must match the names array.
constexpr const char* kLanguages[] = {"en", "de", "pl"};

// A name that reaches a file path or a template: letters, digits and '_' only.
bool PlainName(const std::string& name) {
    // The search alone would accept an empty string, hence the separate test. A name such as
    // "../x" fails at its first dot, so it cannot lead out of the content folders.
    return !name.empty() && name.find_first_not_of(
                                "abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

// Fetches a required name field; the fault carries its full place, such as "enemies[3].sprite".
std::string Name(const nlohmann::json& entry, const std::string& file, const std::string& where,
                 const char* name) {
    const auto found = entry.find(name);
    const std::string at = where + "." + name;
    if (found == entry.end()) ContentFault(file, at, "is missing");
    // The type test comes first because get<std::string> throws the library's own exception on a
    // non-string, which would lack the file and field.
    if (!found->is_string() || !PlainName(found->get<std::string>()))
        ContentFault(file, at, "must be a name of letters, digits and '_'");
    return found->get<std::string>();
}

bool IsFile(const std::filesystem::path& path) {
    // With an error code the query returns false on failure instead of throwing, so an unreadable
    // path counts as no file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

const std::vector<std::string>& FightEffectNames() {
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    static const std::vector<std::string> names = {"fx_punch",    "fx_slash",   "fx_smash",    "fx_magic",
                                                   "fx_hitSpark", "fx_hitStar", "fx_hitBlood", "fx_hitRing"};
    return names;
}

std::vector<EnemyContent> LoadEnemies(const std::string& contentDir) {
    const std::string file = contentDir + "/enemies.json";
    const nlohmann::json list = ReadContentList(file, "enemies", kSteps);
    const std::vector<std::string>& effects = FightEffectNames();
    std::vector<EnemyContent> enemies;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string where = "enemies[" + std::to_string(i) + "]";
        if (!entry.is_object()) ContentFault(file, where, "must be an object");
        // The entry at index 2 must say step 2, so gaps, duplicates and swapped entries all fail
        // here and the returned vector can be indexed by step.
        if (ContentWholeNumber(entry, file, where, "step", 0, kSteps - 1) != static_cast<int32_t>(i))
            ContentFault(file, where + ".step",
                         "must be " + std::to_string(i) + " (the enemies are listed in step order)");
        EnemyContent e;
        e.attack = ContentWholeNumber(entry, file, where, "attack", 0, 1'000'000);
        e.defense = ContentWholeNumber(entry, file, where, "defense", 0, 1'000'000);
        e.criticalAttackChance = ContentWholeNumber(entry, file, where, "criticalAttackChance", 0, 100);
        // The minimum is 1, unlike the other values, so no enemy is loaded with its hit points
        // already at zero.
        e.healthPoints = ContentWholeNumber(entry, file, where, "healthPoints", 1, 10'000'000);

        const auto names = entry.find("names");
        if (names == entry.end() || !names->is_array() || names->size() != 3)
            ContentFault(file, where + ".names", "needs three names: en, de, pl");
        for (size_t l = 0; l < 3; ++l) {
            const nlohmann::json& name = (*names)[l];
            if (!name.is_string() || name.get<std::string>().empty())
                ContentFault(file, where + ".names[" + std::to_string(l) + "]",
                             std::string("needs the ") + kLanguages[l] + " name as a text");
            e.names[l] = name.get<std::string>();
        }

        e.sprite = Name(entry, file, where, "sprite");
        // Each pose needs its own picture: sprite "ogre" requires ogre_fall.svg, ogre_idle.svg and
        // ogre_attack.svg.
        for (const char* pose : {"_fall", "_idle", "_attack"}) {
            if (!IsFile(std::filesystem::path(contentDir) / "sprites" / (e.sprite + pose + ".svg")))
                ContentFault(file, where + ".sprite",
                             "no picture '" + e.sprite + pose + "' in content/sprites");
        }
        // Captures the current entry and its place by reference, so it is valid only within this
        // pass of the loop.
        auto effect = [&](const char* field) {
            std::string name = Name(entry, file, where, field);
            if (std::find(effects.begin(), effects.end(), name) == effects.end())
                ContentFault(file, where + "." + field, "no fight effect named '" + name + "'");
            return name;
        };
        e.attackParticle = effect("attackParticle");
        e.hitParticle = effect("hitParticle");
        e.hitParticle2 = effect("hitParticle2");
        e.attackSound = Name(entry, file, where, "attackSound");
        if (!IsFile(std::filesystem::path(contentDir) / "sounds" / (e.attackSound + ".json")))
            ContentFault(file, where + ".attackSound", "no sound '" + e.attackSound + "' in content/sounds");
        enemies.push_back(std::move(e));
    }
    return enemies;
}

}  // namespace stickguard
