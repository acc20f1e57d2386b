#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/automation/Driver.h"
#include "platform/gameservices/GameServices.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class GameServicesScenario : public GameFixture {
  protected:
    platform::GameServicesClient& client() { return session->gameServices(); }

    // Returns -1 for a board without an entry, which keeps it apart from a real score of 0.
    int64_t Best(std::string_view leaderboard) {
        for (const auto& best : client().BestScores()) {
            if (best.leaderboard == leaderboard) return best.score;
        }
        return -1;
    }
};

TEST_F(GameServicesScenario, TheGameSignsInOnItsFirstTick) {
    // The session's start-up runs one tick: the sign-in asked for at the controller's creation has
    // been answered by then, on that later tick.
    EXPECT_TRUE(Game::googleLogin);
    EXPECT_TRUE(client().active());
    EXPECT_EQ(client().State(), platform::SignInState::SignedIn);
}

TEST_F(GameServicesScenario, EverySaveRanksMoneyUnderTheLevelBoardAndTheLevelUnderTheMoneyBoard) {
    enum class Save { Pause, Autosave, Quit };
    double cash = 1234.99;
    int32_t level = 12;
    // Cash and level rise on every pass, so a save that sent nothing would leave the previous
    // pass's scores and fail. Quit comes last because it closes the game.
    for (Save save : {Save::Pause, Save::Autosave, Save::Quit}) {
        SCOPED_TRACE(static_cast<int>(save));
        record().playerCash = cash;
        record().playerLevel = level;
        if (save == Save::Pause) session->Pause();
        // The period in seconds times 60 ticks, plus one tick to get past the boundary.
        if (save == Save::Autosave) session->Tick(static_cast<int>(PlayerStats::kAutosavePeriod * 60) + 1);
        if (save == Save::Quit) session->Quit();
        // The money may have grown by the idle gain; there is none on a first start.
        EXPECT_EQ(Best("leaderboard_level"), static_cast<int64_t>(cash));
        // The boards are crossed: leaderboard_level holds the cash cut to whole units, 1234.99 as
        // 1234, and leaderboard_money holds the level.
        EXPECT_EQ(Best("leaderboard_money"), level);
        cash += 1000.0;
        level += 1;
    }
}

TEST_F(GameServicesScenario, TheDriverListsTheStateMedalsAndScores) {
    EXPECT_EQ(Run("services\n"), "signin signed-in\n");
    client().ReportProgress("achievement_rich_i", 100.0, nullptr);
    record().playerCash = 1234.99;
    record().playerLevel = 12;
    session->Pause();
    EXPECT_EQ(Run("services\n"),
              "signin signed-in\nmedal achievement_rich_i\nscore leaderboard_level 1234\nscore "
              "leaderboard_money 12\n");
    EXPECT_EQ(Run("services trophies\n").rfind("error:", 0), 0u);
}

TEST_F(GameServicesScenario, MedalsAndScoresSurviveARestart) {
    client().ReportProgress("achievement_king_i", 100.0, nullptr);
    // No Pause follows, so the restart alone has to carry the level to the board.
    record().playerLevel = 3;
    Restart();
    EXPECT_EQ(client().UnlockedAchievements(), std::vector<std::string>{"achievement_king_i"});
    EXPECT_EQ(Best("leaderboard_money"), 3);
}

TEST(GameServicesOffline, TheGamePlaysOnWithoutSignInMedalsOrScores) {
    TempDir dir;
    GameSession session(OfflineSessionOptions(dir));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    EXPECT_EQ(session.gameServices().State(), platform::SignInState::Failed);
    PlayerStats::Instance->playerCash = 5000.0;
    PlayerStats::Instance->playerLevel = 30;
    session.Tick(10);
    session.Pause();
    EXPECT_TRUE(session.gameServices().UnlockedAchievements().empty());
    EXPECT_TRUE(session.gameServices().BestScores().empty());
    // A lower bound, since the cash may grow during the ticks.
    EXPECT_GT(PlayerStats::Instance->playerCash, 4999.0) << "the game runs on";
}

TEST(GameServicesOffline, TheClientIsSetUpOncePerRunEvenWhenTheMainScreenIsBuiltAgain) {
    TempDir dir;
    GameSession session(OfflineSessionOptions(dir));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_EQ(session.gameServices().State(), platform::SignInState::Failed);
    // The main screen's controller goes and comes back: the run keeps its set-up client, and the
    // new controller does not ask for a second sign-in.
    session.scene().Destroy(session.scene().Find("game"));
    session.Tick();
    EXPECT_EQ(Game::Instance, nullptr);
    EXPECT_TRUE(Game::googleLogin);
    engine::GameObject* again = session.scene().CreateObject("game");
    again->AddComponent<Game>();
    session.scene().Awaken(again);
    EXPECT_EQ(Game::Instance, again->GetComponent<Game>());
    EXPECT_EQ(session.gameServices().State(), platform::SignInState::Failed);
}

// A session is one run of the game (one process in the field): each sets up its own client.
TEST(GameServicesOffline, EveryRunSetsUpItsOwnClient) {
    for (int run = 0; run < 2; ++run) {
        TempDir dir;
        GameSession session(OfflineSessionOptions(dir));
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        EXPECT_TRUE(session.gameServices().active()) << run;
        EXPECT_TRUE(Game::googleLogin) << run;
    }
}

}  // namespace
}  // namespace stickguard::testing
