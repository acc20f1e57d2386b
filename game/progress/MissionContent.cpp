/*
 * Reads the training missions from missions.json into a vector in file order, checking each
 * entry's fields before it is added.
 */
#include "game/progress/MissionContent.h"

#include <nlohmann/json.hpp>

#include "game/main/ContentFields.h"

namespace stickguard {
namespace {

// Serves both as the count given to the list reader and, less one, as the highest missionID, so
// the two limits move together.
constexpr size_t kMissions = 4;

}  // namespace

std::vector<MissionContent> LoadMissions(const std::string& contentDir) {
    const std::string file = contentDir + "/missions.json";
    const nlohmann::json list = ReadContentList(file, "missions", kMissions);
    std::vector<MissionContent> missions;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string where = "missions[" + std::to_string(i) + "]";
        if (!entry.is_object()) ContentFault(file, where, "must be an object");
        MissionContent m;
        m.missionID = ContentWholeNumber(entry, file, where, "missionID", 0, kMissions - 1);
        // Position and ID must agree, so the result can be indexed by missionID: the second entry,
        // at index 1, must carry missionID 1.
        if (m.missionID != static_cast<int32_t>(i)) {
            ContentFault(file, where + ".missionID",
                         "must be " + std::to_string(i) + " (the missions are listed in order)");
        }
        m.unlockLevel = ContentWholeNumber(entry, file, where, "unlockLevel", 0, 100);
        // The upper bound is 48 * 3600 = 172800 seconds.
        m.trainingTimeInSeconds =
            ContentWholeNumber(entry, file, where, "trainingTimeInSeconds", 60, 48 * 3600);
        m.maxLevel = ContentWholeNumber(entry, file, where, "maxLevel", 1, 100);
        m.givedAttack = ContentWholeNumber(entry, file, where, "givedAttack", 0, 1'000'000);
        m.givedDefense = ContentWholeNumber(entry, file, where, "givedDefense", 0, 1'000'000);
        m.givedEXP = ContentWholeNumber(entry, file, where, "givedEXP", 0, 1'000'000);
        missions.push_back(m);
    }
    return missions;
}

}  // namespace stickguard
