/*
 * Checks how the enemy ladder is read from enemies.json: the shipped file has to be complete and
 * grow harder from step to step, and a damaged one has to be refused with a message that names the
 * faulty entry. The damaged files come from BrokenLadder, which applies one change to the shipped
 * JSON inside a temporary content folder. That folder goes either straight to LoadEnemies or, as
 * the content folder of a session, through GameSession::Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/fight/EnemyContent.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

TEST(EnemyContent, TheShippedLadderHasSeventeenStepsThatGrowHarder) {
    const std::vector<EnemyContent> enemies = LoadEnemies(DefaultContentDir());
    ASSERT_EQ(enemies.size(), 17u);
    // Starts at 1 because each entry is compared with the one before it. Hit points must rise
    // strictly, while attack and defense may stay level between two steps.
    for (size_t i = 1; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(enemies[i].healthPoints, enemies[i - 1].healthPoints);
        EXPECT_GE(enemies[i].attack, enemies[i - 1].attack);
        EXPECT_GE(enemies[i].defense, enemies[i - 1].defense);
        EXPECT_NE(enemies[i].sprite, enemies[i - 1].sprite) << "every enemy has its own look";
    }
}

// The shipped file with one change, in a content folder that shares everything else with the shipped one.
class BrokenLadder {
  public:
    // The change works on the parsed JSON before anything is written, so a test can damage a
    // single value and leave the rest of the ladder valid.
    explicit BrokenLadder(const std::function<void(nlohmann::json&)>& change) {
        std::ifstream in(std::filesystem::path(DefaultContentDir()) / "enemies.json");
        nlohmann::json root = nlohmann::json::parse(in);
        change(root);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // LoadEnemies opens the file.
        std::ofstream(dir.path / "enemies.json") << root.dump();
        for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir())) {
            // The changed file already stands under this name, and create_symlink throws when its
            // target path exists.
            if (entry.path().filename() != "enemies.json")
                std::filesystem::create_symlink(entry.path(), dir.path / entry.path().filename());
        }
    }
    std::string path() const { return dir.path.string(); }
    // Returns the loader's message, or "accepted" when the load succeeds. That word matches no
    // expected message, so a change that goes unnoticed fails its case.
    std::string Error() const {
        try {
            LoadEnemies(dir.path.string());
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "accepted";
    }

  private:
    TempDir dir;
};

// Each case damages one spot, and its message is searched for as a part of the whole error. Upper
// bounds can therefore be left out, as in "must lie between 0".
TEST(EnemyContent, AFaultNamesTheFileTheEntryAndTheField) {
    using Change = std::function<void(nlohmann::json&)>;
    struct Case {
        Change change;
        std::string message;
    };
    const Case cases[] = {
        {[](nlohmann::json& r) { r["enemies"].erase(16); },
         "enemies.json: enemies: needs 17 entries, has 16"},
        {[](nlohmann::json& r) { r["enemies"][3]["attack"] = 2.5; },
         "enemies[3].attack: must be a whole number"},
        {[](nlohmann::json& r) { r["enemies"][3]["defense"] = -1; },
         "enemies[3].defense: must lie between 0"},
        {[](nlohmann::json& r) { r["enemies"][4]["criticalAttackChance"] = 101; },
         "enemies[4].criticalAttackChance: must lie between 0 and 100"},
        {[](nlohmann::json& r) { r["enemies"][5]["healthPoints"] = 0; },
         "enemies[5].healthPoints: must lie between 1"},
        {[](nlohmann::json& r) { r["enemies"][6].erase("healthPoints"); },
         "enemies[6].healthPoints: is missing"},
        {[](nlohmann::json& r) { std::swap(r["enemies"][1], r["enemies"][2]); },
         "enemies[1].step: must be 1 (the enemies are listed in step order)"},
        {[](nlohmann::json& r) {
             // Becomes a JSON array of two strings, one short of the three names an entry needs.
             r["enemies"][2]["names"] = {"Boxer", "Boxer"};
         },
         "enemies[2].names: needs three names"},
        {[](nlohmann::json& r) { r["enemies"][2]["sprite"] = "enemy_99"; },
         "enemies[2].sprite: no picture 'enemy_99_fall' in content/sprites"},
        {[](nlohmann::json& r) { r["enemies"][2]["sprite"] = "../sprites/enemy_1"; },
         "enemies[2].sprite: must be a name of letters, digits and '_'"},
        {[](nlohmann::json& r) { r["enemies"][7]["hitParticle2"] = "fx_ring"; },
         "enemies[7].hitParticle2: no fight effect named 'fx_ring'"},
        {[](nlohmann::json& r) { r["enemies"][8]["attackSound"] = "roar"; },
         "enemies[8].attackSound: no sound 'roar' in content/sounds"},
        {[](nlohmann::json& r) { r["enemies"][9] = 7; }, "enemies[9]: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string error = BrokenLadder(c.change).Error();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The same kind of fault seen from the session: Start returns false and hands the loader's message
// to the caller. A string in place of the number gives the same wording as the fraction 2.5 does
// above.
TEST(EnemyContent, ABrokenLadderStopsTheStartWithItsMessage) {
    BrokenLadder broken([](nlohmann::json& r) { r["enemies"][3]["attack"] = "strong"; });
    TempDir data;
    SessionOptions options = OfflineSessionOptions(data);
    options.contentDir = broken.path();
    GameSession session(options);
    std::string error;
    EXPECT_FALSE(session.Start(error));
    EXPECT_NE(error.find("enemies.json: enemies[3].attack: must be a whole number"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace stickguard::testing
