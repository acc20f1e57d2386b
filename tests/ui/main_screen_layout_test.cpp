// The main screen's interface from content/ui/main.json: every box where the hand-placed interface had
// it (canvas pixels, origin at the centre, y up), with the looks and wiring its controls had.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/main/LocalizedText.h"
#include "game/scene/GameComponents.h"
#include "game/scene/GameSession.h"

namespace stickguard {
namespace {

// Loads the screens of content/ui into a bare scene, with a Game but no session. No frame is ever
// ticked, so the tests see the interface as the loader leaves it, before play can change it.
struct MainScreen {
    engine::Scene scene;
    // The loader is built from the scene, and members are initialised in the order they are
    // declared, so the scene has to stay above it.
    engine::ScreenLoader loader{scene, GameComponents(), DefaultContentDir()};
    Game* game = nullptr;

    MainScreen() {
        // The Game must exist before Build, because the screen files wire its references to the
        // objects they create. The scene owns it; the pointer here is only for looking.
        game = scene.CreateObject("game")->AddComponent<Game>();
        loader.AddFolder(DefaultContentDir() + "/ui");
        loader.Build();
    }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* object = engine::FindPath(scene, path);
        // At returns a reference and so can't report a missing object as null. The exception fails
        // the test and names the path.
        if (object == nullptr) throw std::runtime_error("no object at " + path);
        return *object;
    }
};

// Adds up the local positions from the object to its root, which gives canvas pixels as long as no
// parent is scaled or rotated. The experience bar, for example, lies 14 below the centre of its
// panel: (0, -14) + (690, 445) + (0, 0) for the canvas = (690, 431).
engine::Vec2 Centre(const engine::GameObject& object) {
    engine::Vec2 centre{};
    for (const engine::GameObject* at = &object; at != nullptr; at = at->parent()) {
        centre.x += at->transform.position.x;
        centre.y += at->transform.position.y;
    }
    return centre;
}

// Compares the centre and size of each listed box with fixed numbers. Moving or resizing a box in
// the screen file means changing its row here too, and moving a parent shifts the rows of its
// children.
TEST(MainScreenLayout, BoxesSitWhereTheyWere) {
    struct Case {
        const char* path;
        engine::Vec2 centre;
        engine::Vec2 size;
    };
    // Centres are measured from the middle of the canvas, not from the parent. The experience fill
    // starts empty at the left edge of its bar, 690 - 400 / 2 = 490, with width 0. Both button
    // icons take 62% of their button: 140 * 0.62 = 86.8 and 260 * 0.62 = 161.2.
    const Case cases[] = {
        {"canvas", {0, 0}, {1920, 1080}},
        {"canvas/cashPanel", {-520, 420}, {800, 200}},
        {"canvas/cashPanel/cashText", {-520, 465}, {800, 84}},
        {"canvas/cashPanel/idleGainText", {-520, 400}, {800, 44}},
        {"canvas/cashPanel/clickGainText", {-520, 358}, {800, 44}},
        {"canvas/levelPanel", {690, 445}, {440, 130}},
        {"canvas/levelPanel/levelLabel", {690, 475}, {440, 60}},
        {"canvas/levelPanel/experienceBar", {690, 431}, {400, 18}},
        {"canvas/levelPanel/experienceBar/experienceFill", {490, 431}, {0, 18}},
        {"canvas/levelPanel/experienceLabel", {690, 397}, {440, 40}},
        {"canvas/gainMultiplerText", {0, 430}, {420, 120}},
        {"canvas/levelText", {0, 160}, {1000, 140}},
        {"canvas/buttonsPanel", {0, -420}, {1920, 220}},
        {"canvas/buttonsPanel/dailyReward", {700, -410}, {140, 140}},
        {"canvas/buttonsPanel/dailyReward/dailyRewardIcon", {700, -410}, {86.8f, 86.8f}},
        {"canvas/buttonsPanel/dailyReward/dailyRewardCaption", {700, -506}, {260, 44}},
        {"canvas/startButton", {0, -210}, {420, 150}},
        {"canvas/startButton/startButtonIcon", {-130, -210}, {96, 96}},
        {"canvas/startButton/startButtonCaption", {40, -210}, {300, 90}},
        {"canvas/shieldButton", {770, -340}, {260, 260}},
        {"canvas/shieldButton/shieldButtonIcon", {770, -340}, {161.2f, 161.2f}},
        {"canvas/shieldButton/shieldButtonCaption", {770, -496}, {380, 44}},
    };
    MainScreen screen;
    // The row places its entries; with every entry shown the daily prize ends it where it always was.
    screen.At("canvas/buttonsPanel/fightPanel").SetActive(true);
    // The daily prize is hidden when loaded, so it has to be shown before the row is laid out.
    screen.At("canvas/buttonsPanel/dailyReward").SetActive(true);
    // No frame runs in this test, so the layout is applied by hand, after both entries are shown
    // and before any centre is read.
    screen.At("canvas/buttonsPanel").GetComponent<engine::GridLayoutGroup>()->ApplyLayout();
    for (const Case& c : cases) {
        engine::GameObject& object = screen.At(c.path);
        const engine::Vec2 centre = Centre(object);
        EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.path;
        EXPECT_FLOAT_EQ(centre.y, c.centre.y) << c.path;
        const auto* rect = object.GetComponent<engine::RectSize>();
        // This check ends the test at a box without a RectSize, since the next lines read through
        // the pointer.
        ASSERT_NE(rect, nullptr) << c.path;
        EXPECT_FLOAT_EQ(rect->width, c.size.x) << c.path;
        EXPECT_FLOAT_EQ(rect->height, c.size.y) << c.path;
    }
}

// Checks what the positions don't cover: which objects start hidden, their colours and text
// styles, the references of the Game and the number of click handlers.
TEST(MainScreenLayout, ControlsLookAndAnswerAsBefore) {
    MainScreen screen;
    const engine::Color gold = engine::Color::Hex("#f5b700");
    const engine::Color blue = engine::Color::Hex("#2f80ed");

    // Hidden at start: the daily prize, the shield control, the multiplier and the level-up label.
    for (const char* path : {"canvas/buttonsPanel/dailyReward", "canvas/shieldButton",
                             "canvas/gainMultiplerText", "canvas/levelText"}) {
        EXPECT_FALSE(screen.At(path).activeSelf()) << path;
    }
    EXPECT_TRUE(screen.At("canvas/startButton").activeSelf());

    EXPECT_EQ(screen.At("canvas/startButton").GetComponent<engine::Image>()->color, gold);
    // A radius of 75 is half the button's height of 150, which gives it fully round ends. The
    // shield's 130 is half of its 260 by 260 box and makes it a circle.
    EXPECT_FLOAT_EQ(screen.At("canvas/startButton").GetComponent<engine::Image>()->cornerRadius, 75.0f);
    EXPECT_EQ(screen.At("canvas/shieldButton").GetComponent<engine::Image>()->color, blue);
    EXPECT_FLOAT_EQ(screen.At("canvas/shieldButton").GetComponent<engine::Image>()->cornerRadius, 130.0f);
    // The two controls differ here on purpose of the test: clickOnPress must be set for the shield
    // and must not be set for start.
    EXPECT_TRUE(screen.At("canvas/shieldButton").GetComponent<engine::Button>()->clickOnPress);
    EXPECT_FALSE(screen.At("canvas/startButton").GetComponent<engine::Button>()->clickOnPress);
    EXPECT_EQ(screen.At("canvas/shieldButton/shieldButtonIcon").GetComponent<engine::Image>()->sprite,
              "icon_shieldbutton");

    const auto* caption = screen.At("canvas/startButton/startButtonCaption").GetComponent<engine::Text>();
    EXPECT_FLOAT_EQ(caption->fontSize, 60.0f);
    EXPECT_TRUE(caption->bold);
    EXPECT_FALSE(caption->shadow);
    EXPECT_EQ(caption->color, engine::Color::Hex("#1d1d1f"));
    // The key is compared, not the words shown, because this scene loads no language tables.
    EXPECT_EQ(screen.At("canvas/startButton/startButtonCaption").GetComponent<LocalizedText>()->key, "start");
    const auto* cash = screen.At("canvas/cashPanel/cashText").GetComponent<engine::Text>();
    EXPECT_EQ(cash->align, engine::TextAlign::Left);
    EXPECT_FLOAT_EQ(cash->fontSize, 64.0f);
    EXPECT_EQ(cash->color, gold);
    EXPECT_EQ(screen.At("canvas/levelPanel/levelLabel").GetComponent<engine::Text>()->align,
              engine::TextAlign::Right);
    EXPECT_EQ(screen.At("canvas/gainMultiplerText").GetComponent<engine::Text>()->text, "1X");
    EXPECT_EQ(screen.At("canvas/levelText").GetComponent<LocalizedText>()->key, "levelUp");

    // The controller's references point at the objects of their names.
    EXPECT_EQ(screen.game->startButton.Get(), &screen.At("canvas/startButton"));
    // Addresses are compared, so a reference to another object with the same name would fail. The
    // shield, the daily prize, the multiplier and the level-up label are hidden at this point, and
    // their references must be set all the same.
    EXPECT_EQ(screen.game->shieldButton.Get(), &screen.At("canvas/shieldButton"));
    EXPECT_EQ(screen.game->buttonsPanel.Get(), &screen.At("canvas/buttonsPanel"));
    EXPECT_EQ(screen.game->dailyReward.Get(), &screen.At("canvas/buttonsPanel/dailyReward"));
    EXPECT_EQ(screen.game->gainMultiplerText.Get(), &screen.At("canvas/gainMultiplerText"));
    EXPECT_EQ(screen.game->levelText.Get(), &screen.At("canvas/levelText"));

    // Start answers with the click and then starts; the shield control only raises the shield; the
    // daily prize's entry clicks and then opens its panel.
    EXPECT_EQ(screen.At("canvas/startButton").GetComponent<engine::Button>()->onClick.size(), 2u);
    // Only the number of handlers is checked here, not what they do or in which order: two for
    // start, one for the shield, two for the daily prize. Adding a handler in the screen file
    // changes the number expected.
    EXPECT_EQ(screen.At("canvas/shieldButton").GetComponent<engine::Button>()->onClick.size(), 1u);
    EXPECT_EQ(screen.At("canvas/buttonsPanel/dailyReward").GetComponent<engine::Button>()->onClick.size(),
              2u);
}

}  // namespace
}  // namespace stickguard
