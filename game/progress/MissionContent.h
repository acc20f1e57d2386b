#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stickguard {

// The scene values of one training mission, from content/missions.json. The training list's screen file
// builds one mission button per entry; this reading checks the values first.
struct MissionContent {
    int32_t missionID = 0;              // slot in trainingDone and place in the unlock order, 0 to 3
    int32_t unlockLevel = 0;            // player level the mission needs, 0 to 100
    int32_t trainingTimeInSeconds = 0;  // one run, 60 s to 48 h of wall-clock time
    int32_t maxLevel = 0;               // how many runs, 1 to 100
    int32_t givedAttack = 0;            // added to basicAttack per run
    int32_t givedDefense = 0;           // added to basicDefense per run
    int32_t givedEXP = 0;               // experience per run, before the training upgrade
};

// Reads and checks content/missions.json: four missions in missionID order 0 to 3, every field present
// and in its range. Throws std::runtime_error naming the file, the entry and the field.
std::vector<MissionContent> LoadMissions(const std::string& contentDir);

}  // namespace stickguard
