#include "game/progress/MissionContent.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"

namespace stickguard {
namespace {

constexpr size_t kMissions = 4;

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

int32_t Field(const nlohmann::json& entry, const std::string& file, const std::string& where,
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

}  // namespace

std::vector<MissionContent> LoadMissions(const std::string& contentDir) {
    const std::string file = contentDir + "/missions.json";
    const std::optional<std::string> text = engine::ReadContentFile(file);
    if (!text) Fail(file, "(file)", "cannot be read");
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail(file, "(file)", "is not a JSON object");
    const auto list = root.find("missions");
    if (list == root.end() || !list->is_array()) Fail(file, "missions", "missing or not a list");
    if (list->size() != kMissions) {
        Fail(file, "missions",
             "needs " + std::to_string(kMissions) + " entries, has " + std::to_string(list->size()));
    }
    std::vector<MissionContent> missions;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "missions[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(file, where, "must be an object");
        MissionContent m;
        m.missionID = Field(entry, file, where, "missionID", 0, kMissions - 1);
        if (m.missionID != static_cast<int32_t>(i)) {
            Fail(file, where + ".missionID",
                 "must be " + std::to_string(i) + " (the missions are listed in order)");
        }
        m.unlockLevel = Field(entry, file, where, "unlockLevel", 0, 100);
        m.trainingTimeInSeconds = Field(entry, file, where, "trainingTimeInSeconds", 60, 48 * 3600);
        m.maxLevel = Field(entry, file, where, "maxLevel", 1, 100);
        m.givedAttack = Field(entry, file, where, "givedAttack", 0, 1'000'000);
        m.givedDefense = Field(entry, file, where, "givedDefense", 0, 1'000'000);
        m.givedEXP = Field(entry, file, where, "givedEXP", 0, 1'000'000);
        missions.push_back(m);
    }
    return missions;
}

}  // namespace stickguard
