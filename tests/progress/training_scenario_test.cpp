/*
 * Plays training missions through the real list, panel and start button, and checks the saved
 * record and the labels after each stage. A test sets up the record, opens the list, starts a
 * mission, then moves the manual clock and runs a frame, because the countdown and the rewards are
 * worked out in the frame and not when the clock moves. While a run is on, the record holds the
 * mission's index and the absolute second at which it ends, not the seconds left. Completion
 * clears both and counts the run in trainingDone.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "game/main/GameText.h"
#include "game/progress/MissionContent.h"
#include "game/progress/Training.h"

namespace stickguard::testing {
namespace {

// OpenList comes before Start, since Start presses a button of the open list. A failed ASSERT in
// one of these void helpers leaves only the helper, so the test itself carries on.
class TrainingScenario : public ProgressFixture {
  protected:
    void OpenList() {
        ASSERT_TRUE(Press("trainingButton"));
        session->Tick();
    }
    // The lookup is dereferenced unchecked, so the id must name a mission in the scene. The
    // reference is of no use once the session is replaced.
    Training& Mission(int id) { return *Find("Training" + std::to_string(id))->GetComponent<Training>(); }
    std::string MissionText(int id) { return Label("Training" + std::to_string(id)); }
    // Opens the mission's panel and starts it.
    void Start(int id) {
        ASSERT_TRUE(Press("Training" + std::to_string(id)));
        ASSERT_TRUE(Active("trainingPanel"));
        ASSERT_TRUE(Press("startTrainingButton"));
        session->Tick();
    }
    // The whole span passes in a single frame, and Wait(0.0) just runs one more frame at the same
    // time.
    void Wait(double seconds) {
        session->manualClock()->Advance(seconds);
        session->Tick();
    }
};

TEST(TrainingCountdown, ShowsHoursAndTwoDigitMinutes) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Seconds are cut off, not rounded, so 59 gives 0:00H. 3725 is 1 hour, 2 minutes and 5
    // seconds, hence 1:02H. Hours run on past a day, and a negative value loses its sign: 125
    // seconds are 2 whole minutes.
    const Case cases[] = {{59, "0:00H"},   {60, "0:01H"},   {600, "0:10H"},  {2700, "0:45H"},
                          {3725, "1:02H"}, {7200, "2:00H"}, {-125, "0:02H"}, {90000, "25:00H"}};
    for (const Case& c : cases) EXPECT_EQ(TrainingCountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(TrainingScenario, MissionsOpenByLevelAndThenByOrder) {
    const std::vector<MissionContent> missions = LoadMissions(session->contentDir());
    OpenList();
    record().playerLevel = 0;
    session->Tick();
    EXPECT_EQ(MissionText(0), game().TranslateText("level") + " " + std::to_string(missions[0].unlockLevel));
    EXPECT_FALSE(Usable("Training0"));

    // Reaching the unlock level exactly is enough. It changes the label of mission 1 to the train
    // text, but its button stays locked by the second condition, the order of missions.
    record().playerLevel = missions[1].unlockLevel;
    session->Tick();
    EXPECT_EQ(MissionText(0), game().TranslateText("train"));
    EXPECT_TRUE(Usable("Training0"));
    EXPECT_EQ(MissionText(1), game().TranslateText("train"));
    EXPECT_FALSE(Usable("Training1")) << "mission 1 waits until the last run of mission 0 has started";

    // This entry counts how far the order has opened the missions: 0 leaves only mission 0, 1 adds
    // mission 1. In play the start of a mission's last run raises it.
    record().actualItemLevel[5] = 1;
    session->Tick();
    EXPECT_TRUE(Usable("Training1"));
}

TEST_F(TrainingScenario, TheCountdownShowsOnEveryMissionAndEndsWithTheRewards) {
    record().playerLevel = 20;
    record().actualItemLevel[5] = 4;
    OpenList();
    Training& mission = Mission(2);
    const int32_t seconds = mission.trainingTimeInSeconds;
    // The first step below puts the clock 3725 seconds before the end. A shorter mission would
    // make that a moment before the start, so the clock would run backwards.
    ASSERT_GE(seconds, 3725 + 60);
    const int64_t now = game().GetActualTime();
    Start(2);
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_EQ(record().trainingIndexInProgress, 2);
    EXPECT_EQ(record().leftTrainingTime, now + seconds);
    EXPECT_FALSE(Active("trainingPanel"));

    struct Step {
        int64_t remaining;
        const char* text;
    };
    // The clock is set from the stored end, so each step is exact whatever the mission's length.
    // All four missions show the same countdown and are locked, not just the running one.
    for (const Step& step : {Step{3725, "1:02H"}, Step{600, "0:10H"}, Step{59, "0:00H"}}) {
        session->manualClock()->Set(static_cast<double>(record().leftTrainingTime - step.remaining));
        session->Tick();
        for (int id = 0; id < 4; ++id) {
            EXPECT_EQ(MissionText(id), step.text) << id;
            EXPECT_FALSE(Usable("Training" + std::to_string(id))) << id;
        }
    }
    const double attack = record().basicAttack;
    const double defense = record().basicDefense;
    // The last step left 59 seconds, so 60 more pass the end by one.
    Wait(60);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingIndexInProgress, -1);
    EXPECT_EQ(record().leftTrainingTime, 0);
    EXPECT_EQ(record().trainingDone[2], 1);
    EXPECT_EQ(record().basicAttack, attack + mission.givedAttack);
    EXPECT_EQ(record().basicDefense, defense + mission.givedDefense);
    session->Tick();
    EXPECT_EQ(MissionText(2), game().TranslateText("train"));
}

TEST_F(TrainingScenario, AStartWhileAnotherRunsIsIgnored) {
    record().playerLevel = 20;
    record().actualItemLevel[5] = 4;
    OpenList();
    Start(0);
    const int64_t end = record().leftTrainingTime;
    // The button of mission 1 is locked during a run, so the panel is opened directly. The start
    // button still accepts the press, which shows that the start itself refuses and keeps the
    // first run's index and end.
    Mission(1).ShowTrainingPanel();
    ASSERT_TRUE(Press("startTrainingButton"));
    EXPECT_EQ(record().trainingIndexInProgress, 0);
    EXPECT_EQ(record().leftTrainingTime, end);
}

TEST_F(TrainingScenario, ARunThatEndedWhileTheGameWasClosedCompletesOnTheFirstFrame) {
    record().playerLevel = 5;
    OpenList();
    Training& mission = Mission(0);
    const int32_t seconds = mission.trainingTimeInSeconds;
    const int32_t exp = mission.givedEXP;
    // A level-up would take the level's cost off the experience and raise the level, and the last
    // two checks would fail.
    ASSERT_LT(exp, ExperienceForLevel(5)) << "the check below expects no level-up";
    Start(0);
    Restart();
    EXPECT_TRUE(record().trainingInProgress) << "the run goes on across a restart";
    session->Quit();
    // The time is read before the reset because the clock goes away with the session. Adding the
    // run's length and 3600 puts the next boot at least an hour past the end.
    const double later = session->manualClock()->NowUtc() + seconds + 3600;
    session.reset();
    Boot(later);
    // Boot ran the first frame: the list is closed and the run has been completed.
    EXPECT_FALSE(Active("trainingListPanel"));
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 1);
    EXPECT_EQ(record().basicAttack, static_cast<double>(LoadMissions(session->contentDir())[0].givedAttack));
    EXPECT_EQ(record().actualExperience, exp);
    EXPECT_EQ(record().playerLevel, 5);
}

TEST_F(TrainingScenario, TheTrainingUpgradeMultipliesTheExperienceAtTheStart) {
    struct Case {
        int32_t upgrade;
        int32_t factor;
    };
    // The factor grows by one for every four upgrade levels, rounded down: 3 still gives 1, 4
    // gives 2 and 8 gives 3.
    for (const Case& c : {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{8, 3}}) {
        SCOPED_TRACE(c.upgrade);
        const int32_t base = LoadMissions(session->contentDir())[0].givedEXP;
        // The upgrade is applied when the scene starts, so it must be in the record before the
        // restart. The base comes from the content files, so an earlier pass cannot multiply it.
        record().otherUpgradesUnlock[6] = c.upgrade;
        Restart();
        CloseWelcome();
        record().playerLevel = 5;
        OpenList();
        EXPECT_EQ(Mission(0).givedEXP, base * c.factor);
        ASSERT_TRUE(Press("Training0"));
        const std::vector<std::string> labels = Texts("trainingPanel");
        ASSERT_GE(labels.size(), 2u);
        EXPECT_NE(labels[1].find("+" + std::to_string(base * c.factor) + " EXP"), std::string::npos)
            << labels[1];
        ASSERT_TRUE(PressUnder("trainingPanel", "closeButton"));
        ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));
    }
}

TEST_F(TrainingScenario, ThePanelShowsTheMissionAndItsRuns) {
    record().playerLevel = 5;
    record().trainingDone[0] = 1;
    OpenList();
    Training& mission = Mission(0);
    ASSERT_TRUE(Press("Training0"));
    const std::vector<std::string> labels = Texts("trainingPanel");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], game().TranslateText("trainingtime") + " " +
                             std::to_string(mission.trainingTimeInSeconds / 60) + "M");
    EXPECT_EQ(labels[1], "+" + std::to_string(mission.givedAttack) + " " + game().TranslateText("attack") +
                             " +" + std::to_string(mission.givedDefense) + " " +
                             game().TranslateText("defense") + " +" + std::to_string(mission.givedEXP) +
                             " EXP <color='white'>1/" + std::to_string(mission.maxLevel) + "</color>");
}

TEST_F(TrainingScenario, TheLastRunOpensTheNextMissionAtItsStartAndThenShowsMax) {
    record().playerLevel = 20;
    OpenList();
    Training& mission = Mission(0);
    ASSERT_EQ(mission.maxLevel, 3);
    for (int run = 0; run < mission.maxLevel; ++run) {
        SCOPED_TRACE(run);
        Start(0);
        // The next mission opens when the last run starts, not when it completes. With three runs
        // the value is 0 after the first two starts and 1 after the third.
        EXPECT_EQ(record().actualItemLevel[5], run == mission.maxLevel - 1 ? 1 : 0);
        // Waiting exactly the run's length is enough, as a run is over once the clock reaches its
        // end second.
        Wait(mission.trainingTimeInSeconds);
        EXPECT_EQ(record().trainingDone[0], run + 1);
        session->Tick();
    }
    EXPECT_EQ(MissionText(0), "MAX");
    EXPECT_FALSE(Usable("Training0"));
    EXPECT_TRUE(Usable("Training1"));
}

TEST_F(TrainingScenario, ACompletionRaisesAtMostOneLevel) {
    record().playerLevel = 5;
    OpenList();
    Start(0);
    // Set after the start, so the single frame in Wait is the first to see it. Completion takes
    // off the cost of level 5 only, which leaves the cost of level 6 plus the reward, enough for
    // another level.
    record().actualExperience = ExperienceForLevel(5) + ExperienceForLevel(6);  // two levels' worth already
    const int32_t points = record().skillPoints;
    Wait(Mission(0).trainingTimeInSeconds);
    EXPECT_EQ(record().playerLevel, 6);
    EXPECT_EQ(record().skillPoints, points + 1);
    EXPECT_GE(record().actualExperience, record().experienceForNextLevel) << "the next level waits";
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

TEST_F(TrainingScenario, ARunNamingNoMissionIsDroppedInsteadOfLockingEveryMission) {
    // The scene has missions 0 to 3, so these are one below the range, the first above it and one
    // far above. The end second of 1 is long past, so the run is due but has no mission to reward.
    for (int32_t index : {-1, 4, 99}) {
        SCOPED_TRACE(index);
        record().playerLevel = 5;
        record().trainingInProgress = true;
        record().trainingIndexInProgress = index;
        record().leftTrainingTime = 1;
        session->Tick();
        EXPECT_FALSE(record().trainingInProgress);
        EXPECT_EQ(record().trainingIndexInProgress, -1);
        OpenList();
        EXPECT_TRUE(Usable("Training0"));
        ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));
    }
}

TEST_F(TrainingScenario, ARunNearOrPastTheClocksLimitEnds) {
    // The game's clock stops at the last 32-bit second (2038-01-19 03:14:07 UTC): an end past it would
    // never come, so the end is held there.
    constexpr double limit = 2147483647.0;
    record().playerLevel = 5;
    OpenList();
    const int32_t seconds = Mission(0).trainingTimeInSeconds;
    // The mission must be longer than the 200 seconds left before the limit, or its end would not
    // need holding.
    ASSERT_GT(seconds, 200);

    // Started 200 s before the limit: it neither ends at once nor waits for ever.
    session->manualClock()->Set(limit - 200.0);
    Start(0);
    EXPECT_EQ(record().leftTrainingTime, int64_t{2147483647});
    Wait(100.0);
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 0);
    Wait(100.0);
    Wait(0.0);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 1);

    // Started past it: the clock reads the limit, which is the end.
    session->manualClock()->Set(limit + 86400.0);
    Start(0);
    Wait(0.0);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 2);

    // A stored end beyond the limit (an older run's) ends once the clock reaches the limit.
    record().trainingInProgress = true;
    record().trainingIndexInProgress = 0;
    // Written straight into the record, this end skips the hold that a normal start applies, so
    // completion itself has to cope with it.
    record().leftTrainingTime = int64_t{2147483647} + 5000;
    Wait(0.0);
    Wait(0.0);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 3);
    EXPECT_TRUE(Usable("Training0") || MissionText(0) == "MAX") << "the missions open again";
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// The faded mission buttons are not the only place the countdown shows: the list has one plain line on
// the running mission, which follows the clock and the language and empties when the run ends.
TEST_F(TrainingScenario, TheListNamesTheRunningMissionAndItsCountdownInPlainText) {
    record().playerLevel = 20;
    record().actualItemLevel[5] = 4;
    OpenList();
    EXPECT_EQ(Label("trainingRunning"), "") << "no run, no line";
    Start(1);
    // Kept in a local because completion sets the record's field to 0, and the clock is moved to
    // this second later.
    const int64_t end = record().leftTrainingTime;
    struct Step {
        int64_t remaining;
        const char* language;
        const char* countdown;
    };
    // The list's line is ours: minutes and seconds in the last hour. The mission's own label keeps
    // the rules' countdown.
    const Step steps[] = {{1725, "en", "28:45"},
                          {1665, "en", "27:45"},
                          {1665, "de", "27:45"},
                          {59, "pl", "0:59"},
                          {5, "pl", "0:05"}};
    // Two steps share 1665 seconds and differ only in language, which shows that the line is
    // translated anew without the countdown changing.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.remaining) + " " + step.language);
        LocalizationOf(scene()).SetLanguage(step.language);
        session->manualClock()->Set(static_cast<double>(end - step.remaining));
        session->Tick();
        EXPECT_EQ(Label("trainingRunning"), game().TranslateText("mission1") + " " + step.countdown);
    }
    // Five seconds are left here: the mission's label cuts them to 0:00H while the list's line
    // shows 0:05. From an hour upwards the line uses the hours form too.
    EXPECT_EQ(Label("Training1"), "0:00H");
    EXPECT_EQ(TrainingRunningText(3725), "1:02H");
    LocalizationOf(scene()).SetLanguage("en");
    session->manualClock()->Set(static_cast<double>(end));
    session->Tick(2);
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(Label("trainingRunning"), "");

    // The end is announced once the list is closed and no other panel waits, with what the run
    // gave; Enter closes the notice.
    EXPECT_FALSE(Active("trainingFinished"));
    // The notice waits behind other panels, so the class choice and the information are marked as
    // done and the specialization panel is hidden.
    record().chosedClass = {1, 1};
    record().showedInformations = 1;
    Find("specializationPanel")->SetActive(false);
    ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));
    session->Tick(2);
    ASSERT_TRUE(Active("trainingFinished"));
    EXPECT_EQ(
        Label("trainingFinished/trainingFinishedText").rfind(game().TranslateText("mission1") + ": +", 0), 0u)
        << Label("trainingFinished/trainingFinishedText");
    scene().input().PressKey(engine::Key::Enter);
    session->Tick();
    EXPECT_FALSE(Active("trainingFinished"));
    session->Tick(60);
    EXPECT_FALSE(Active("trainingFinished")) << "it says so once";
}

}  // namespace
}  // namespace stickguard::testing
