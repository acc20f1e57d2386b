/*
 * Checks the mission loader against the shipped content and against deliberately faulty files.
 * Mission and Missions build JSON text with a single fault in the third entry, LoadMissions reads
 * it from a temporary directory, and the error text must point to the exact place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "game/progress/MissionContent.h"
#include "game/scene/GameSession.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// One mission entry; `field` (when given) takes `value` as written, or is left out when `value` is empty.
std::string Mission(int id, const std::string& field = "", const std::string& value = "-") {
    // These are valid values for every field, so an entry differs from a good one only in the
    // field a case names. With the default empty `field` no name matches and all of them stay.
    const std::pair<std::string, std::string> fields[] = {{"missionID", std::to_string(id)},
                                                          {"unlockLevel", "1"},
                                                          {"trainingTimeInSeconds", "300"},
                                                          {"maxLevel", "3"},
                                                          {"givedAttack", "10"},
                                                          {"givedDefense", "10"},
                                                          {"givedEXP", "5"}};
    std::string text;
    for (const auto& [name, normal] : fields) {
        // The value goes in unquoted: 2.5 becomes a JSON number, while a caller wanting a JSON
        // string must supply the quotes, as with "\"4\"".
        const std::string written = name == field ? value : normal;
        if (written.empty()) continue;
        text += (text.empty() ? "" : ", ") + ("\"" + name + "\": " + written);
    }
    return "{" + text + "}";
}

std::string Missions(const std::string& third) {
    // The varied entry sits at index 2 between valid neighbours, so the expected messages all
    // speak of missions[2].
    return "{\"missions\": [" + Mission(0) + ", " + Mission(1) + ", " + third + ", " + Mission(3) + "]}";
}

TEST(MissionContent, TheShippedMissionsLoadAndRunFromMinutesToHours) {
    const std::vector<MissionContent> missions = LoadMissions(DefaultContentDir());
    ASSERT_EQ(missions.size(), 4u);
    // Starting at -1 lets the first mission have level 0. Equal levels in a row pass too; only a
    // drop fails.
    int previousLevel = -1;
    for (size_t i = 0; i < missions.size(); ++i) {
        EXPECT_EQ(missions[i].missionID, static_cast<int32_t>(i));
        EXPECT_GE(missions[i].unlockLevel, previousLevel) << "later missions open later";
        previousLevel = missions[i].unlockLevel;
    }
    EXPECT_LT(missions.front().trainingTimeInSeconds, 3600) << "the first takes minutes";
    EXPECT_GE(missions.back().trainingTimeInSeconds, 3600) << "the last takes hours";
}

TEST(MissionContent, AFaultNamesTheFileTheEntryAndTheField) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Each message is only a fragment to be found in the error, so range checks stop after the
    // lower limit and do not fix the upper one. Passing Mission(3) as third gives the ids 0, 1, 3,
    // 3, and the fault is reported at index 2, where id 2 belongs.
    const Case cases[] = {
        {"not json", "missions.json: (file): is not a JSON object"},
        {"{\"missions\": []}", "missions: needs 4 entries, has 0"},
        {Missions(Mission(2, "trainingTimeInSeconds", "30")),
         "missions[2].trainingTimeInSeconds: must lie between 60"},
        {Missions(Mission(2, "maxLevel", "0")), "missions[2].maxLevel: must lie between 1"},
        {Missions(Mission(2, "givedEXP", "2.5")), "missions[2].givedEXP: must be a whole number"},
        {Missions(Mission(2, "unlockLevel", "\"4\"")), "missions[2].unlockLevel: must be a whole number"},
        {Missions(Mission(2, "givedDefense", "")), "missions[2].givedDefense: is missing"},
        {Missions(Mission(3)), "missions[2].missionID: must be 2"},
        {Missions("7"), "missions[2]: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TempDir dir;
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // before LoadMissions reads it.
        std::ofstream(dir.path / "missions.json") << c.json;
        try {
            LoadMissions(dir.path.string());
            // Reached only when nothing was thrown; without it, a loader that accepts the faulty
            // file would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace stickguard::testing
