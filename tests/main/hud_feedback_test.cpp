// The main screen's feedback: the floating pay text and the money pulse on every block, the series
// summary after a lost series, the escape toast, the level bar's run on a level-up, the shield
// control fading while a weapon passes behind it, the HUD's sizes, and wind puffs kept out of the
// HUD corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"
#include "game/main/HudFeedback.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class HudFeedback : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Without the wind, every random draw is the game's own, so the test can script them.
        scene().Destroy(Find("wind"));
        session->Tick();
    }
    // The pay popup on screen (they are made once and reused), or none.
    engine::GameObject* ShownPopup() {
        for (const auto& child : Find("canvas/payFeedback")->children()) {
            if (child->name == "payPopup" && child->activeSelf()) return child.get();
        }
        return nullptr;
    }
    std::string PopupText() {
        engine::GameObject* popup = ShownPopup();
        return popup != nullptr ? popup->GetComponent<engine::Text>()->text : std::string("<none>");
    }
};

TEST_F(HudFeedback, EveryBlockShowsWhatItPaidAndTheMoneyPulses) {
    struct Case {
        const char* name;
        int32_t doublePayLevel;
        const char* expected;
    };
    const Case cases[] = {{"plain", 0, "+$2.00"}, {"double", 1, "+$4.00 <color=white>x2</color>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().otherUpgradesUnlock[7] = c.doublePayLevel;
        StartSeries();
        session->random().Push(5);  // the pay draw: doubles when the upgrade is owned
        ASSERT_TRUE(BlockNextWeapon());
        EXPECT_EQ(PopupText(), c.expected);
        engine::GameObject* cash = Find("canvas/cashPanel/cashText");
        EXPECT_GT(cash->transform.scale.x, 1.0f) << "the money display swells";

        // The popup rises and is gone within a second; the money display settles.
        engine::GameObject* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        const float startY = popup->transform.position.y;
        session->Tick(10);
        EXPECT_GT(popup->transform.position.y, startY);
        session->Tick(60);
        EXPECT_EQ(ShownPopup(), nullptr);
        EXPECT_FLOAT_EQ(cash->transform.scale.x, 1.0f);
        ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    }
}

// The money's plate has room for the swell after a block: the swollen amount never runs over the
// plate's right edge, and the plate keeps its size (and place) through the swell.
TEST_F(HudFeedback, TheMoneyPlateHoldsTheSwell) {
    record().playerCash = 987654.0;  // $987.65K: the widest line of the plate
    session->Tick(2);
    engine::GameObject* backing = Find("canvas/cashPanel/cashBacking");
    const auto* plate = backing->GetComponent<engine::RectSize>();
    const float restWidth = plate->width;
    const float restX = backing->transform.position.x;
    engine::GameObject* cash = Find("canvas/cashPanel/cashText");
    const engine::Text& label = *cash->GetComponent<engine::Text>();
    ASSERT_EQ(label.text.find('<'), std::string::npos) << "a plain amount";
    const float inkAtRest = engine::TableTextMeasurer().Width(label.text, label.fontSize, label.bold);
    const float leftEdge = cash->transform.position.x - cash->GetComponent<engine::RectSize>()->width * 0.5f;
    PayFeedback::Instance->Paid({2.0, false, 1, {-8.0f, -3.0f, 0.0f}});
    float largest = 1.0f;
    for (int tick = 0; tick < 20; ++tick) {
        session->Tick();
        largest = std::max(largest, cash->transform.scale.x);
        const float inkRight = leftEdge + inkAtRest * cash->transform.scale.x;
        EXPECT_LE(inkRight, backing->transform.position.x + plate->width * 0.5f) << "tick " << tick;
        EXPECT_FLOAT_EQ(plate->width, restWidth) << "tick " << tick;
        EXPECT_FLOAT_EQ(backing->transform.position.x, restX) << "tick " << tick;
    }
    EXPECT_GT(largest, 1.1f) << "the money swelled";
    session->Tick(30);
    EXPECT_FLOAT_EQ(cash->transform.scale.x, 1.0f);
}

TEST_F(HudFeedback, ALostSeriesEndsWithItsSummaryUntilATapOrFourSeconds) {
    engine::GameObject* card = Find("canvas/seriesSummary/seriesSummaryPanel");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->activeSelf());
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_FALSE(card->activeSelf()) << "not while the series runs";
    ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    session->Tick();
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(Label("canvas/seriesSummary/seriesSummaryPanel/summaryBlocksText"), "Blocks 2");
    EXPECT_EQ(Label("canvas/seriesSummary/seriesSummaryPanel/summaryMoneyText"), "Money +$4.00");
    EXPECT_EQ(Label("canvas/seriesSummary/seriesSummaryPanel/summaryExperienceText"), "Experience +2");
    EXPECT_EQ(Label("canvas/seriesSummary/seriesSummaryPanel/summaryMultiplierText"), "Best multiplier 1X");
    // The ink splash of the hit is still there to read.
    EXPECT_NE(scene().Find("fx_splash"), nullptr);
    session->Tick(200);
    EXPECT_TRUE(card->activeSelf());
    session->Tick(50);
    EXPECT_FALSE(card->activeSelf()) << "four seconds close it";

    // A tap closes the next one at once, and its counts are the new series' own.
    StartSeries();
    ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    session->Tick();
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(Label("canvas/seriesSummary/seriesSummaryPanel/summaryBlocksText"), "Blocks 0");
    EXPECT_TRUE(card->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(card->activeSelf());
}

TEST_F(HudFeedback, TheEscapeToastShowsWhileASecondPressWouldQuit) {
    engine::GameObject* toast = Find("overlay/exitToast/exitToastPanel");
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->activeSelf());
    scene().input().PressKey(engine::Key::Escape);
    session->Tick(2);
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(Label("overlay/exitToast/exitToastPanel"), "press again to quit");
    session->Tick(60 * 5 - 10);
    EXPECT_TRUE(toast->activeSelf());
    session->Tick(20);
    EXPECT_EQ(game().exitPush, 0);
    EXPECT_FALSE(toast->activeSelf());
}

TEST_F(HudFeedback, TheLevelBarRunsUpToFullOnALevelUp) {
    engine::GameObject* sweep = Find("canvas/levelPanel/experienceBar/experienceLevelUpFill");
    ASSERT_NE(sweep, nullptr);
    auto* box = sweep->GetComponent<engine::RectSize>();
    auto* look = sweep->GetComponent<engine::Image>();
    session->Tick();
    EXPECT_EQ(look->color.a, 0.0f) << "unseen until a level-up";
    record().actualExperience = 5;  // half of level 0's 10
    session->Tick();
    record().actualExperience = 12;
    game().LevelUp();
    session->Tick(5);
    EXPECT_GT(look->color.a, 0.9f);
    EXPECT_GT(box->width, 200.0f) << "it runs on from the half the bar showed";
    session->Tick(20);
    EXPECT_FLOAT_EQ(box->width, 400.0f);
    session->Tick(30);
    EXPECT_EQ(look->color.a, 0.0f);
}

TEST_F(HudFeedback, TheShieldControlFadesWhileAWeaponPassesBehindIt) {
    session->random().Push(0);  // no wall
    ASSERT_TRUE(Press("startButton"));
    engine::GameObject* control = Find("canvas/shieldButton");
    auto* group = control->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    engine::Ref<engine::GameObject> weapon(FlyingWeapon());
    ASSERT_TRUE(weapon);
    // The weapon is behind the control from x 8.9 (its box and margin, 960 reference pixels) to x
    // 5.4; before and after it the control is fully seen.
    float lowestWhileBehind = 1.0f;
    float lowestElsewhere = 1.0f;
    for (int tick = 0; tick < 120 && weapon; ++tick) {
        session->Tick();
        if (!weapon) break;
        const float x = weapon->transform.position.x;
        if (x < 8.0f && x > 5.4f) lowestWhileBehind = std::min(lowestWhileBehind, group->alpha);
        if (x > 9.2f || x < 3.0f) lowestElsewhere = std::min(lowestElsewhere, x < 3.0f ? group->alpha : 1.0f);
    }
    EXPECT_LT(lowestWhileBehind, 0.5f);
    EXPECT_FLOAT_EQ(lowestElsewhere, 1.0f);
    EXPECT_TRUE(control->GetComponent<engine::Button>()->interactable) << "still usable, once landed";
}

// No HUD text is drawn below 18 px on a 1080-pixel screen or 11 px on a 360-pixel one.
TEST_F(HudFeedback, NoHudTextIsTooSmall) {
    record().playerCash = 1234.0;
    session->Tick();
    const char* const labels[] = {"canvas/cashPanel/cashText",         "canvas/cashPanel/idleGainText",
                                  "canvas/cashPanel/clickGainText",    "canvas/levelPanel/levelLabel",
                                  "canvas/levelPanel/experienceLabel", "canvas/gainMultiplerText"};
    for (const char* path : labels) {
        SCOPED_TRACE(path);
        const auto* text = Find(path)->GetComponent<engine::Text>();
        ASSERT_FALSE(text->Runs().empty());
        for (const engine::TextRun& run : text->Runs()) {
            EXPECT_GE(run.fontSize, 18.0f) << "'" << run.text << "' at 1080p";
            EXPECT_GE(std::max(run.fontSize / 3.0f, text->minPixelSize), 11.0f)
                << "'" << run.text << "' at 360p";
        }
    }
    // The gains' "/s" next to the 32 px number: size 10 of the markup is 20 px.
    const auto& runs = Find("canvas/cashPanel/idleGainText")->GetComponent<engine::Text>()->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].fontSize, 32.0f);
    EXPECT_EQ(runs[1].fontSize, 20.0f);
}

TEST_F(HudFeedback, WindPuffsStayUnseenBehindTheHudCorners) {
    struct Case {
        float x, y;
        bool seen;
    };
    const Case cases[] = {{-7.0f, 4.2f, false}, {6.5f, 4.0f, false},  {0.0f, 4.3f, false},
                          {0.0f, 0.0f, true},   {-7.0f, -2.0f, true}, {3.0f, 2.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        engine::GameObject* puff = scene().Instantiate({"windPuff"}, {c.x, c.y, 0.0f});
        ASSERT_NE(puff, nullptr);
        session->Tick(30);
        const float alpha = puff->GetComponent<engine::SpriteRenderer>()->color.a;
        EXPECT_EQ(alpha > 0.0f, c.seen) << alpha;
        scene().Destroy(puff);
        session->Tick();
    }
}

}  // namespace
}  // namespace stickguard::testing
