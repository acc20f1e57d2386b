// The character's screens and the unlock panels played with the pointer, as a player in the window
// plays them: every tap goes down and up at the centre of what is drawn, through the interface's hit
// rules, so a control covered by another element or a menu button reachable behind a modal panel
// shows here and not in the tests that click buttons directly.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/shop/ItemBuyHandle.h"
#include "platform/gameservices/GameServices.h"
#include "support/PointerTaps.h"

namespace stickguard::testing {
namespace {

class PointerPlay : public ProgressFixture {
  protected:
    std::optional<engine::Vec2> CentreOf(const std::string& path) {
        return CanvasCentreOf(scene(), Find(path));
    }
    engine::GameObject* Under(const std::string& path) { return ControlUnder(scene(), Find(path)); }

    // Taps the object's centre with the mouse and runs the tick that handles it.
    void Tap(const std::string& path) {
        ASSERT_TRUE(CentreOf(path).has_value()) << path << " is not drawn";
        ASSERT_EQ(Under(path), Find(path)) << path << " is covered where it is drawn";
        QueueTap(scene(), Find(path));
        session->Tick();
    }

    // A tap at the object's centre reaches nothing that can be pressed.
    void ExpectBlocked(const std::string& path) {
        const std::optional<engine::Vec2> at = CentreOf(path);
        ASSERT_TRUE(at.has_value()) << path;
        engine::GameObject* reached = scene().GetSystem<engine::UiSystem>()->HitTest(*at).control;
        EXPECT_TRUE(reached == nullptr || reached != Find(path))
            << path << " can be tapped behind a modal panel";
    }

    void ExpectMenuBlocked() {
        for (const char* entry : {"statisticButton", "trainingButton", "shopButton"}) ExpectBlocked(entry);
    }
};

TEST_F(PointerPlay, StatisticsOpenSpendAPointAndClose) {
    record().skillPoints = 1;
    Tap("statisticButton");
    ASSERT_TRUE(Active("statisticPanel"));
    ExpectMenuBlocked();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Under("raiseStatButtons" + std::to_string(i)), Find("raiseStatButtons" + std::to_string(i)))
            << i;
    Tap("raiseStatButtons3");
    EXPECT_EQ(record().basicBlock, 1.0f);
    EXPECT_EQ(record().skillPoints, 0);
    EXPECT_FALSE(Active("raiseStatButtons0"));
    Tap("statisticPanel/closeButton");
    EXPECT_FALSE(Active("statisticPanel"));
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(PointerPlay, ATrainingIsChosenStartedAndTheListClosed) {
    record().playerLevel = 5;
    record().showedInformations = 1;
    session->Tick();
    Tap("trainingButton");
    ASSERT_TRUE(Active("trainingListPanel"));
    ExpectMenuBlocked();
    Tap("Training0");
    ASSERT_TRUE(Active("trainingPanel"));
    ExpectBlocked("Training0");
    ExpectBlocked("trainingListPanel/closeButton");
    Tap("startTrainingButton");
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_FALSE(Active("trainingPanel"));
    Tap("trainingListPanel/closeButton");
    EXPECT_FALSE(Active("trainingListPanel"));
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(PointerPlay, TheClassIsPickedThroughTheChooserAndItsConfirmation) {
    record().showedInformations = 1;
    record().playerLevel = 10;
    session->Tick();
    ASSERT_TRUE(Active("specializationPanel"));
    ExpectMenuBlocked();
    Tap("mageButton");
    ASSERT_TRUE(Active("chosePanel"));
    ExpectBlocked("warriorButton");
    Tap("backButton");
    EXPECT_FALSE(Active("chosePanel"));
    Tap("warriorButton");
    Tap("choseButton");
    EXPECT_EQ(record().chosedClass[0], 2);
    EXPECT_FALSE(Active("specializationPanel"));
}

TEST_F(PointerPlay, TheUnlockPanelsCloseWithTheirButtonsAndHoldTheMenuBack) {
    record().playerLevel = 4;
    session->Tick();
    ASSERT_TRUE(Active("unlockFightInformation"));
    ExpectMenuBlocked();
    ExpectBlocked("fightButton");
    Tap("unlockFightInformation/closeButton");
    EXPECT_FALSE(Active("unlockFightInformation"));
    // The fight entry, shown by the rules, is drawn and reached like the menu row's other entries.
    EXPECT_TRUE(Active("fightButton"));
    EXPECT_EQ(Under("fightButton"), Find("fightButton"));
    EXPECT_EQ(Under("shopButton"), Find("shopButton"));

    Find("welcomePanel")->SetActive(true);
    session->Tick();
    ExpectMenuBlocked();
    Tap("welcomePanel/closeButton");
    EXPECT_FALSE(Active("welcomePanel"));
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(PointerPlay, TheServiceScreensCloseWithTheirButtons) {
    for (const char* screen : {"achievementsScreen", "leaderboardsScreen"}) {
        SCOPED_TRACE(screen);
        if (std::string(screen) == "achievementsScreen")
            session->gameServices().ShowAchievementsUI();
        else
            session->gameServices().ShowLeaderboardUI();
        session->Tick();
        ASSERT_TRUE(Active(screen));
        ExpectMenuBlocked();
        Tap(std::string(screen) + "/closeButton");
        EXPECT_FALSE(Active(screen));
    }
    EXPECT_EQ(record().guiActivated, 0);
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// Two clicks handled in one frame (a quick double click while a frame is slow) with the points or the
// cap running out after the first: the second finds nothing to spend, as if its button had already
// hidden.
TEST_F(PointerPlay, TwoClicksInOneFrameSpendOnlyThePointsThereAre) {
    struct Case {
        int32_t points;
        float critic;
        const char* first;
        const char* second;
        int32_t pointsLeft;
        double attack;
        double defense;
        float criticAfter;
    };
    const Case cases[] = {
        {1, 0.0f, "raiseStatButtons0", "raiseStatButtons1", 0, 100.0, 0.0, 0.0f},
        {1, 0.0f, "raiseStatButtons0", "raiseStatButtons0", 0, 100.0, 0.0, 0.0f},
        {2, 9.0f, "raiseStatButtons2", "raiseStatButtons2", 1, 0.0, 0.0, 10.0f},
        {2, 0.0f, "raiseStatButtons0", "raiseStatButtons1", 0, 100.0, 100.0, 0.0f},
    };
    Tap("statisticButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second + " with " + std::to_string(c.points));
        record().skillPoints = c.points;
        record().basicAttack = 0;
        record().basicDefense = 0;
        record().basicCritic = c.critic;
        session->Tick();
        for (const char* button : {c.first, c.second}) {
            const std::optional<engine::Vec2> at = CentreOf(button);
            ASSERT_TRUE(at.has_value()) << button;
            scene().input().PushPointer({engine::PointerPhase::Down, *at, 0});
            scene().input().PushPointer({engine::PointerPhase::Up, *at, 0});
        }
        session->Tick();
        EXPECT_EQ(record().skillPoints, c.pointsLeft);
        EXPECT_EQ(record().basicAttack, c.attack);
        EXPECT_EQ(record().basicDefense, c.defense);
        EXPECT_EQ(record().basicCritic, c.criticAfter);
    }
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// A double click on the start button handled in one frame: the first starts the run and closes the
// panel, the second lands on the mission row that lay under the button and must not open the panel
// again for another mission while the run is on.
TEST_F(PointerPlay, ADoubleClickOnStartOpensNoOtherMission) {
    record().playerLevel = 20;
    record().actualItemLevel[5] = 4;
    record().showedInformations = 1;
    record().chosedClass = {1, 1};  // no chooser in the way
    session->Tick();
    Tap("trainingButton");
    Tap("Training1");
    ASSERT_TRUE(Active("trainingPanel"));
    const std::optional<engine::Vec2> at = CentreOf("startTrainingButton");
    ASSERT_TRUE(at.has_value());
    for (int click = 0; click < 2; ++click) {
        scene().input().PushPointer({engine::PointerPhase::Down, *at, 0});
        scene().input().PushPointer({engine::PointerPhase::Up, *at, 0});
    }
    session->Tick();
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_EQ(record().trainingIndexInProgress, 1);
    EXPECT_FALSE(Active("trainingPanel"));
    EXPECT_EQ(ItemBuyHandle::Instnace->itemIndex, 1) << "the selection still names the running mission";
}

}  // namespace
}  // namespace stickguard::testing
