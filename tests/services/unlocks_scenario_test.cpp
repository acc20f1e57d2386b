/*
 * Runs whole game sessions and checks what opens as the player's record grows: the welcome panel,
 * the fight entry, the specialization chooser and the service's medals. Tests write levels, cash
 * and gains straight into the record, then tick, because the game reacts to the new values during
 * its frames. Panels are then looked up by object name and medals read from the service's list.
 * The welcome panel stays up at the start here, so tests close it first when it would be in the
 * way. One test builds its own offline session instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/services/GPGSIds.h"
#include "platform/gameservices/GameServices.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class UnlocksScenario : public GameFixture {
  protected:
    // Leaves the welcome panel for the tests to handle: the first one inspects it, the others
    // press its closeButton themselves.
    UnlocksScenario() { closeWelcome = false; }

    bool Reached(std::string_view medal) {
        const auto medals = session->gameServices().UnlockedAchievements();
        return std::find(medals.begin(), medals.end(), medal) != medals.end();
    }
};

TEST_F(UnlocksScenario, TheWelcomePanelShowsOnceAcrossARestart) {
    EXPECT_TRUE(Active("welcomePanel")) << "shown on the first idle frame";
    EXPECT_TRUE(record().showedStartTip);
    const std::vector<engine::Text*> lines =
        Find("welcomePanel")->GetComponentsInChildren<engine::Text>(true);
    // An assertion, not an expectation, because lines[0] is read right after it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0]->text, game().TranslateText("welcomeTitle"));
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    session->Tick(5);
    EXPECT_FALSE(Active("welcomePanel"));
    // The second start must find the tip already marked as shown. The five ticks give the panel
    // the chance to come up wrongly.
    Restart();
    session->Tick(5);
    EXPECT_FALSE(Active("welcomePanel"));
}

TEST_F(UnlocksScenario, TheFightEntryOpensWithIdleGainOneOrLevelFourAndIsAnnouncedOnce) {
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    // Level 3 and gain 0.5 both lie just under their limits, so neither condition can open the
    // entry yet.
    record().playerLevel = 3;
    record().weaponGivedIdleGain = 0.5;
    session->Tick(3);
    EXPECT_FALSE(Active("fightPanel"));
    EXPECT_FALSE(Active("unlockFightInformation"));

    // Exactly 1.0 is enough, and the level is still 3, so the gain alone opens the entry.
    record().weaponGivedIdleGain = 1.0;
    session->Tick(2);
    EXPECT_TRUE(Active("fightPanel"));
    EXPECT_TRUE(Active("fightButton"));
    EXPECT_TRUE(Active("unlockFightInformation"));
    EXPECT_EQ(record().showedInformations, 1);
    ASSERT_TRUE(PressUnder("unlockFightInformation", "closeButton"));
    Restart();
    // The roles are swapped after the restart: no gain, but level 4. The entry must open by level
    // alone and stay unannounced.
    record().weaponGivedIdleGain = 0.0;
    record().playerLevel = 4;
    session->Tick(3);
    EXPECT_TRUE(Active("fightPanel"));
    EXPECT_FALSE(Active("unlockFightInformation")) << "announced once per installation";
    EXPECT_TRUE(Press("fightButton"));
    EXPECT_TRUE(Active("Canvas2")) << "the entry starts a fight";
}

TEST_F(UnlocksScenario, TheChooserOpensAtTenAndFifteenOnlyWhileTheScreenIsIdle) {
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    session->Tick();
    record().showedInformations = 1;  // no announcement in the way
    StartSeries();
    record().playerLevel = 10;
    session->Tick(2);
    EXPECT_FALSE(Active("specializationPanel")) << "not while a series runs";
    // Ending the series makes the screen idle again. The level reached meanwhile is not lost: the
    // chooser comes up on the next tick.
    game().LoseGame();
    session->Tick();
    EXPECT_TRUE(Active("specializationPanel"));

    Find("specializationPanel")->SetActive(false);
    // Stands in for a choice made at level ten. The second entry stays 0, so level 14 shows
    // nothing and 15 opens the chooser again.
    record().chosedClass = {1, 0};
    record().playerLevel = 14;
    session->Tick(2);
    EXPECT_FALSE(Active("specializationPanel"));
    record().playerLevel = 15;
    session->Tick();
    EXPECT_TRUE(Active("specializationPanel"));
}

TEST_F(UnlocksScenario, TheFinishedLadderHidesTheEntryAndReachesTheStrongMedal) {
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    record().showedInformations = 1;
    // High enough for the fight entry (four) and below ten, so the chooser stays out of this test.
    record().playerLevel = 8;
    record().actualEnemy = 16;
    session->Tick(2);
    EXPECT_TRUE(Active("fightPanel"));
    EXPECT_FALSE(Reached(GPGSIds::achievement_strong));
    // The step from 16 to 17 is the whole difference: it hides the entry and gives the medal, with
    // the level unchanged.
    record().actualEnemy = 17;
    session->Tick(2);
    EXPECT_FALSE(Active("fightPanel"));
    EXPECT_TRUE(Reached(GPGSIds::achievement_strong));
}

TEST_F(UnlocksScenario, MedalsAreReachedAtTheirThresholdsInOrder) {
    // The vectors are compared element by element, so the order in which medals were reached
    // counts too.
    struct Case {
        double cash;
        int32_t level;
        std::vector<std::string> medals;
    };
    // All rows run in one session, so each list repeats the medals of the row before. Row one
    // stays a cent and a level short of the limits 1000 and 10. The last row passes several limits
    // at once and expects the cash medals ahead of the level medals.
    const Case cases[] = {
        {999.99, 9, {}},
        {1000, 9, {"achievement_rich_i"}},
        {1e5, 10, {"achievement_rich_i", "achievement_rich_ii", "achievement_king_i"}},
        {2e9,
         80,
         {"achievement_rich_i", "achievement_rich_ii", "achievement_king_i", "achievement_rich_iii",
          "achievement_rich_iv", "achievement_king_ii", "achievement_king_iii", "achievement_king_iv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        record().playerCash = c.cash;
        record().playerLevel = c.level;
        session->Tick(2);
        EXPECT_EQ(session->gameServices().UnlockedAchievements(), c.medals);
    }
    // Money spent again takes no medal back.
    record().playerCash = 0;
    session->Tick(2);
    EXPECT_EQ(session->gameServices().UnlockedAchievements().size(), 8u);
}

TEST(UnlocksOffline, ReachingAThresholdReportsNothingAndRaisesNoError) {
    TempDir dir;
    GameSession session(OfflineSessionOptions(dir));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    // The same amount earns achievement_rich_i in the online test above, so the empty list below
    // comes from being offline.
    PlayerStats::Instance->playerCash = 1000.0;
    session.Tick(5);
    EXPECT_TRUE(session.gameServices().UnlockedAchievements().empty());
    EXPECT_TRUE(session.scene().Find("welcomePanel")->activeInHierarchy())
        << "the unlocks go on without the service";
}

TEST_F(UnlocksScenario, TheServiceScreensListMedalsAndBestScores) {
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    // Enough for the medal at 1000 but not for the next one, so the list shows one reached line
    // followed by a locked one.
    record().playerCash = 1500.75;
    record().playerLevel = 3;
    session->Tick(2);
    session->Pause();
    session->gameServices().ShowAchievementsUI();
    ASSERT_TRUE(Active("achievementsScreen"));
    const auto medals = Find("achievementsScreen")->GetComponentsInChildren<engine::Text>(true);
    ASSERT_GE(medals.size(), 10u);
    EXPECT_NE(medals[1]->text.find(game().TranslateText("medalReached")), std::string::npos);
    EXPECT_NE(medals[2]->text.find(game().TranslateText("medalLocked")), std::string::npos);
    ASSERT_TRUE(PressUnder("achievementsScreen", "closeButton"));

    session->gameServices().ShowLeaderboardUI();
    ASSERT_TRUE(Active("leaderboardsScreen"));
    const auto boards = Find("leaderboardsScreen")->GetComponentsInChildren<engine::Text>(true);
    ASSERT_GE(boards.size(), 3u);
    EXPECT_NE(boards[1]->text.find("1500"), std::string::npos) << boards[1]->text;
    // The leading space keeps a number that merely ends in 3, such as 13, from passing.
    EXPECT_NE(boards[2]->text.find(" 3"), std::string::npos) << boards[2]->text;
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// Like every panel, the announcement opens with a title, then says what opened.
TEST_F(UnlocksScenario, TheFightAnnouncementHasATitleAndTheNews) {
    ASSERT_TRUE(PressUnder("welcomePanel", "closeButton"));
    record().playerLevel = 4;
    session->Tick(2);
    ASSERT_TRUE(Active("unlockFightInformation"));
    const std::vector<engine::Text*> lines =
        Find("unlockFightInformation")->GetComponentsInChildren<engine::Text>(true);
    ASSERT_GE(lines.size(), 2u);
    // Expected texts come from the translation keys, so the check does not depend on a language's
    // wording.
    EXPECT_EQ(lines[0]->text, game().TranslateText("fight"));
    EXPECT_EQ(lines[1]->text, game().TranslateText("fightUnlocked"));
}

}  // namespace
}  // namespace stickguard::testing
