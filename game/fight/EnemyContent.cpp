#include "game/fight/EnemyContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"

namespace stickguard {
namespace {

constexpr size_t kSteps = 17;
constexpr const char* kLanguages[] = {"en", "de", "pl"};

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

int32_t Whole(const nlohmann::json& entry, const std::string& file, const std::string& where,
              const char* name, int64_t low, int64_t high) {
    const auto found = entry.find(name);
    const std::string at = where + "." + name;
    if (found == entry.end()) Fail(file, at, "is missing");
    if (!found->is_number_integer()) Fail(file, at, "must be a whole number");
    const int64_t value = found->get<int64_t>();
    if (value < low || value > high) {
        Fail(file, at,
             "must lie between " + std::to_string(low) + " and " + std::to_string(high) + ", not " +
                 std::to_string(value));
    }
    return static_cast<int32_t>(value);
}

// A name that reaches a file path or a template: letters, digits and '_' only.
bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_not_of(
                                "abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

std::string Name(const nlohmann::json& entry, const std::string& file, const std::string& where,
                 const char* name) {
    const auto found = entry.find(name);
    const std::string at = where + "." + name;
    if (found == entry.end()) Fail(file, at, "is missing");
    if (!found->is_string() || !PlainName(found->get<std::string>()))
        Fail(file, at, "must be a name of letters, digits and '_'");
    return found->get<std::string>();
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

const std::vector<std::string>& FightEffectNames() {
    static const std::vector<std::string> names = {"fx_punch",    "fx_slash",   "fx_smash",    "fx_magic",
                                                   "fx_hitSpark", "fx_hitStar", "fx_hitBlood", "fx_hitRing"};
    return names;
}

std::vector<EnemyContent> LoadEnemies(const std::string& contentDir) {
    const std::string file = contentDir + "/enemies.json";
    const std::optional<std::string> text = engine::ReadContentFile(file);
    if (!text) Fail(file, "(file)", "cannot be read");
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail(file, "(file)", "is not a JSON object");
    const auto list = root.find("enemies");
    if (list == root.end() || !list->is_array()) Fail(file, "enemies", "missing or not a list");
    if (list->size() != kSteps) {
        Fail(file, "enemies",
             "needs " + std::to_string(kSteps) + " entries, has " + std::to_string(list->size()));
    }
    const std::vector<std::string>& effects = FightEffectNames();
    std::vector<EnemyContent> enemies;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "enemies[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(file, where, "must be an object");
        if (Whole(entry, file, where, "step", 0, kSteps - 1) != static_cast<int32_t>(i))
            Fail(file, where + ".step",
                 "must be " + std::to_string(i) + " (the enemies are listed in step order)");
        EnemyContent e;
        e.attack = Whole(entry, file, where, "attack", 0, 1'000'000);
        e.defense = Whole(entry, file, where, "defense", 0, 1'000'000);
        e.criticalAttackChance = Whole(entry, file, where, "criticalAttackChance", 0, 100);
        e.healthPoints = Whole(entry, file, where, "healthPoints", 1, 10'000'000);

        const auto names = entry.find("names");
        if (names == entry.end() || !names->is_array() || names->size() != 3)
            Fail(file, where + ".names", "needs three names: en, de, pl");
        for (size_t l = 0; l < 3; ++l) {
            const nlohmann::json& name = (*names)[l];
            if (!name.is_string() || name.get<std::string>().empty())
                Fail(file, where + ".names[" + std::to_string(l) + "]",
                     std::string("needs the ") + kLanguages[l] + " name as a text");
            e.names[l] = name.get<std::string>();
        }

        e.sprite = Name(entry, file, where, "sprite");
        for (const char* pose : {"_fall", "_idle", "_attack"}) {
            if (!IsFile(std::filesystem::path(contentDir) / "sprites" / (e.sprite + pose + ".svg")))
                Fail(file, where + ".sprite", "no picture '" + e.sprite + pose + "' in content/sprites");
        }
        auto effect = [&](const char* field) {
            std::string name = Name(entry, file, where, field);
            if (std::find(effects.begin(), effects.end(), name) == effects.end())
                Fail(file, where + "." + field, "no fight effect named '" + name + "'");
            return name;
        };
        e.attackParticle = effect("attackParticle");
        e.hitParticle = effect("hitParticle");
        e.hitParticle2 = effect("hitParticle2");
        e.attackSound = Name(entry, file, where, "attackSound");
        if (!IsFile(std::filesystem::path(contentDir) / "sounds" / (e.attackSound + ".json")))
            Fail(file, where + ".attackSound", "no sound '" + e.attackSound + "' in content/sounds");
        enemies.push_back(std::move(e));
    }
    return enemies;
}

}  // namespace stickguard
