// The desktop keys over modal panels: Escape closes the topmost panel as its close control would,
// counts towards quitting only while no panel is shown, and Enter answers a one-button notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using PanelKeysTest = GameFixture;

void PressKey(GameSession& session, engine::Key key) {
    session.scene().input().PressKey(key);
    session.Tick();
}

// Every menu entry's panel, and a panel opened above another, closes on Escape, one at a time, and
// no press of it counts towards quitting.
TEST_F(PanelKeysTest, EscapeClosesTheTopmostPanelFirst) {
    struct Case {
        const char* opener;
        const char* panel;
    };
    const Case cases[] = {{"shopButton", "canvas/shopPanel"},
                          {"statisticButton", "canvas/statisticPanel"},
                          {"trainingButton", "canvas/trainingListPanel"},
                          {"cloudButton", "canvas/panell"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Press(c.opener)) << c.opener;
        session->Tick();
        ASSERT_TRUE(Active(c.panel)) << c.panel;
        PressKey(*session, engine::Key::Escape);
        EXPECT_FALSE(Active(c.panel)) << c.panel;
        EXPECT_EQ(record().guiActivated, 0) << c.panel;
        EXPECT_EQ(game().exitPush, 0) << c.panel;
    }

    // The shop, then an item's upgrade panel above it: the first Escape closes the upgrade panel only.
    record().playerCash = 1000;
    ASSERT_TRUE(Press("shopButton"));
    session->Tick();
    ASSERT_TRUE(Press("WeaponBuy0"));  // buys the stone
    ASSERT_TRUE(Press("WeaponBuy0"));  // opens its panel
    session->Tick();
    ASSERT_TRUE(Active("canvas/buyAndUpgradePanel0"));
    PressKey(*session, engine::Key::Escape);
    EXPECT_FALSE(Active("canvas/buyAndUpgradePanel0"));
    EXPECT_TRUE(Active("canvas/shopPanel"));
    PressKey(*session, engine::Key::Escape);
    EXPECT_FALSE(Active("canvas/shopPanel"));
    EXPECT_EQ(game().exitPush, 0);

    // With nothing open the back key counts again: two presses quit.
    PressKey(*session, engine::Key::Escape);
    EXPECT_EQ(game().exitPush, 1);
    EXPECT_FALSE(scene().quitRequested());
    PressKey(*session, engine::Key::Escape);
    EXPECT_TRUE(scene().quitRequested());
}

// Each modal panel of every screen file closes on Escape, or is one of the few that wait for a
// choice: a panel added without a close control is caught here.
TEST_F(PanelKeysTest, EveryModalPanelClosesOnEscapeUnlessAChoiceIsDue) {
    // The interstitial waits too: its close control appears a moment after it is shown.
    const std::set<std::string> waitForAChoice = {"canvas/specializationPanel", "overlay/ads/adInterstitial"};
    std::vector<GuiHandle*> panels;
    for (const auto& root : scene().roots()) root->GetComponentsInChildren(panels, true);
    ASSERT_GE(panels.size(), 8u);
    for (GuiHandle* panel : panels) {
        engine::GameObject& object = panel->gameObject();
        const std::string path = engine::ObjectPath(object);
        // Shows the panel and the panels it sits in, as its entry would.
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* up = &object; up != nullptr; up = up->parent()) {
            if (!up->activeSelf()) {
                up->SetActive(true);
                shown.push_back(up);
            }
        }
        session->Tick();
        ASSERT_EQ(TopmostModalPanel(scene()), panel) << path;
        PressKey(*session, engine::Key::Escape);
        EXPECT_EQ(object.activeInHierarchy(), waitForAChoice.count(path) == 1) << path;
        EXPECT_EQ(game().exitPush, 0) << path;
        for (engine::GameObject* opened : shown) opened->SetActive(false);
        session->Tick();
    }
}

// The welcome panel, a one-button notice, closes with Enter or Escape; the Enter that closes it does
// not also start a series.
TEST_F(PanelKeysTest, ANoticeClosesWithEnterOrEscape) {
    for (engine::Key key : {engine::Key::Enter, engine::Key::Escape}) {
        // A first start again, on an empty data directory.
        session.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            std::filesystem::remove_all(entry);
        closeWelcome = false;
        Boot(kStartClock);
        ASSERT_TRUE(Active("welcomePanel"));
        PressKey(*session, key);
        EXPECT_FALSE(Active("welcomePanel"));
        EXPECT_TRUE(Active("startButton"));
        EXPECT_EQ(game().spawnedStickmen.Get(), nullptr);
        EXPECT_EQ(game().exitPush, 0);
    }
    // A panel of two buttons is no notice: Enter leaves the training panel open and starts nothing.
    record().playerLevel = 5;
    ASSERT_TRUE(Press("trainingButton"));
    session->Tick();
    ASSERT_TRUE(Press("Training0"));
    session->Tick();
    ASSERT_TRUE(Active("trainingPanel"));
    PressKey(*session, engine::Key::Enter);
    EXPECT_TRUE(Active("trainingPanel"));
    EXPECT_FALSE(record().trainingInProgress);
}

// The "press again to quit" toast is on a canvas drawn above the main one and its panels.
TEST_F(PanelKeysTest, TheQuitToastIsDrawnAboveEveryPanel) {
    engine::GameObject* overlay = Find("overlay");
    engine::GameObject* canvas = Find("canvas");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(overlay->GetComponent<engine::Canvas>()->sortingOrder,
              canvas->GetComponent<engine::Canvas>()->sortingOrder);
    PressKey(*session, engine::Key::Escape);
    EXPECT_TRUE(Active("overlay/exitToast/exitToastPanel"));
}

// A panel opened while the toast says "press again to quit" ends the pending quit: the next press
// closes the panel, and only two more presses with nothing open quit.
TEST_F(PanelKeysTest, APanelOpenedAfterOnePressEndsThePendingQuit) {
    PressKey(*session, engine::Key::Escape);
    ASSERT_EQ(game().exitPush, 1);
    ASSERT_TRUE(Press("shopButton"));
    session->Tick();
    EXPECT_EQ(game().exitPush, 0);
    EXPECT_FALSE(Active("overlay/exitToast/exitToastPanel"));
    PressKey(*session, engine::Key::Escape);
    EXPECT_FALSE(Active("canvas/shopPanel"));
    PressKey(*session, engine::Key::Escape);
    EXPECT_FALSE(scene().quitRequested());
    EXPECT_TRUE(Active("overlay/exitToast/exitToastPanel"));
    PressKey(*session, engine::Key::Escape);
    EXPECT_TRUE(scene().quitRequested());
}

}  // namespace
}  // namespace stickguard::testing
