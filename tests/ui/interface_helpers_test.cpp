// The interface helpers on the real main scene: tabs, hiding behind modal panels, the fade-in, the
// effects volume of sound sources, the rating prompt, and what the lower graphics setting leaves out.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/audio/Audio.h"
#include "game/automation/Driver.h"
#include "game/main/Effects.h"
#include "game/ui/InterfaceHelpers.h"
#include "game/ui/TabHandle.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/Links.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// Counts how often its object is shown and hidden.
class ShowCounter final : public engine::Component {
  public:
    int shown = 0;
    int hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

// Each test begins with the session GameFixture has booted and the welcome panel already closed,
// so no modal panel is open until the test opens one. Time moves only when a test ticks.
class InterfaceHelpersTest : public GameFixture {
  protected:
    // An object under the canvas with a box, shown.
    engine::GameObject* MakeUiObject(const std::string& name) {
        // The object becomes a child of the canvas, so Find and Active reach it by its name; names
        // must therefore differ within a test.
        engine::GameObject* object = scene().CreateObject(name, Find("canvas"));
        object->AddComponent<engine::RectSize>(200.0f, 100.0f);
        return object;
    }
};

// Showing the chosen page again is checked through a ShowCounter on each page, since Active alone
// would read true whether or not the page had been hidden in between.
TEST_F(InterfaceHelpersTest, ChangePanelHidesEveryPageAndShowsTheChosenOneEvenWhenItIsShown) {
    engine::GameObject* bar = MakeUiObject("tabBar");
    engine::GameObject* shown = MakeUiObject("tabBarShown");
    auto* tabs = bar->AddComponent<TabHandle>();
    // The companion is a sibling of the bar, not its child, so hiding the bar doesn't hide it
    // through the hierarchy. Only TabHandle can make it follow.
    tabs->panelShow = shown;
    std::vector<ShowCounter*> counters;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* page = MakeUiObject("page" + std::to_string(i));
        counters.push_back(page->AddComponent<ShowCounter>());
        tabs->panels.push_back(page);
    }
    session->Tick();
    tabs->ChangePanel(1);
    EXPECT_FALSE(Active("page0"));
    EXPECT_TRUE(Active("page1"));
    EXPECT_FALSE(Active("page2"));
    // The counts are taken after the first change, so whatever the creation, the tick and that
    // change added to them is left out and the second call must add exactly one hide and one show.
    const int shownBefore = counters[1]->shown;
    const int hiddenBefore = counters[1]->hidden;
    tabs->ChangePanel(1);  // the page already shown: hidden, then shown again
    EXPECT_TRUE(Active("page1"));
    EXPECT_EQ(counters[1]->hidden, hiddenBefore + 1);
    EXPECT_EQ(counters[1]->shown, shownBefore + 1);
    // The bar's companion follows the bar.
    bar->SetActive(false);
    EXPECT_FALSE(Active("tabBarShown"));
    bar->SetActive(true);
    EXPECT_TRUE(Active("tabBarShown"));
}

// PanelAppear compares nothing by itself: guiActivated rises when the shop opens, and the hint
// changes only when DisbaleOrEnable reads that count. Above zero hides it, zero shows it.
TEST_F(InterfaceHelpersTest, PanelAppearHidesWhileAModalPanelIsOpenAtTheNextCall) {
    engine::GameObject* hint = MakeUiObject("hint");
    auto* appear = hint->AddComponent<PanelAppear>();
    // The count has to be zero here, or the first call would hide the hint and the shop would
    // prove nothing.
    ASSERT_EQ(record().guiActivated, 0);
    appear->DisbaleOrEnable();
    EXPECT_TRUE(hint->activeSelf());
    ASSERT_TRUE(Press("shopButton"));
    ASSERT_GT(record().guiActivated, 0);
    EXPECT_TRUE(hint->activeSelf());  // nothing happens until an event calls it
    appear->DisbaleOrEnable();
    EXPECT_FALSE(hint->activeSelf());
    // Closing the shop takes the count back to zero; the hint needs one more call to return.
    ASSERT_TRUE(Press("shopCloseButton"));
    ASSERT_EQ(record().guiActivated, 0);
    appear->DisbaleOrEnable();
    EXPECT_TRUE(hint->activeSelf());
}

// The cases run one after another in the same scene, each on a new object that is hidden while it
// is set up and then shown once.
TEST_F(InterfaceHelpersTest, FadeRunsInRealTimeOnlyWithTheSettingAndAKnownElement) {
    struct Case {
        bool menuFade;
        const char* nameFade;
        float afterShow;  // the opacity right after the object is shown
        float later;      // 1.3 s later, with the game's time stopped
    };
    // With the setting on, "image" and "text" rise from the start opacity to 1, while the unknown
    // "sprite" drops to the start opacity and stays there. With the setting off the name doesn't
    // matter and the opacity is 1 throughout.
    const Case cases[] = {
        {true, "image", Fade::kStartOpacity, 1.0f},
        {true, "text", Fade::kStartOpacity, 1.0f},
        {true, "sprite", Fade::kStartOpacity, Fade::kStartOpacity},
        {false, "image", 1.0f, 1.0f},
        {false, "nothing", 1.0f, 1.0f},
    };
    // Objects of earlier cases stay in the scene, so the number keeps the names apart.
    int n = 0;
    for (const Case& c : cases) {
        engine::GameObject* object = MakeUiObject("faded" + std::to_string(n++));
        object->SetActive(false);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Text>()->text = "hello";
        auto* group = object->AddComponent<engine::CanvasGroup>();
        object->AddComponent<Fade>()->nameFade = c.nameFade;
        record().menuFade = c.menuFade;
        // With the time scale at zero, scaled time stands still, so a fade that still reaches 1
        // must be counting real time.
        scene().time().timeScale = 0.0f;
        object->SetActive(true);
        EXPECT_FLOAT_EQ(group->alpha, c.afterShow) << c.nameFade << " " << c.menuFade;
        // The two steps make 30 + 48 = 78 ticks, which is 1.3 s at 60 ticks a second; this first
        // one stops at 0.5 s.
        session->Tick(30);
        // Halfway, a running fade must still be below 0.9, which rules out a jump to full opacity.
        // The unknown element and the cases without a fade have no such middle state and are
        // skipped.
        if (c.later == 1.0f && c.menuFade) {
            EXPECT_LT(group->alpha, 0.9f);
        }
        session->Tick(48);
        EXPECT_FLOAT_EQ(group->alpha, c.later) << c.nameFade << " " << c.menuFade;
        // The scale is put back so that the next case creates its object under normal time.
        scene().time().timeScale = 1.0f;
    }
}

TEST_F(InterfaceHelpersTest, EffectSourcesFollowTheEffectsVolumeAndPlayWhenShown) {
    // The headless session's output keeps a list of what was played, and the test reads clips and
    // volumes from it.
    auto* output = dynamic_cast<engine::SilentAudioOutput*>(&engine::AudioOutputOf(scene()));
    ASSERT_NE(output, nullptr);
    const std::string musicBefore = output->musicClip;
    engine::GameObject* object = scene().CreateObject("chime");
    object->SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = {"click"};
    source->loop = false;
    // With playOnAwake off, the single new entry in the list can only come from SetSFX and its
    // PlayOnStart.
    source->playOnAwake = false;
    object->AddComponent<SetSFX>()->PlayOnStart = true;
    scene().Awaken(object);
    // The volume is set after Awaken and before the object is shown, so the sound must start at
    // the volume in force when it is shown.
    record().sfxVolume = 0.3f;
    const size_t played = output->played.size();
    object->SetActive(true);
    ASSERT_EQ(output->played.size(), played + 1);
    EXPECT_EQ(output->played.back().clip, "click");
    EXPECT_FLOAT_EQ(output->played.back().volume, 0.3f);
    session->Tick(2);
    // A source already shown takes up a changed volume by the next tick, not only when it starts
    // to play.
    record().sfxVolume = 0.55f;
    session->Tick();
    EXPECT_FLOAT_EQ(source->volume, 0.55f);
    // An effect source never touches the music.
    EXPECT_EQ(output->musicClip, musicBefore);
    object->SetActive(false);
    EXPECT_EQ(output->musicClip, musicBefore);
}

// The prompt is decided when the game starts, so each change to the record is followed by Restart,
// which saves it and boots a new session on the same data.
TEST_F(InterfaceHelpersTest, TheRatingPromptShowsOnceAtLevelFiveWithAnIdleGainOfTwo) {
    EXPECT_FALSE(Active("androidPanel"));
    // 1.9 a second is not enough, however often the game starts.
    record().playerLevel = 5;
    // 1.9 with a boost of 1.0 stays under the limit of 2, and rateGame must stay false, or the
    // later start with 2.0 would not prompt.
    record().weaponGivedIdleGain = 1.9;
    record().idleGainBoost = 1.0f;
    Restart();
    EXPECT_FALSE(Active("androidPanel"));
    EXPECT_FALSE(record().rateGame);
    record().weaponGivedIdleGain = 2.0;
    Restart();
    ASSERT_TRUE(Active("androidPanel"));
    EXPECT_TRUE(record().rateGame);
    EXPECT_EQ(Label("androidPanel"), game().TranslateText("rategame"));
    EXPECT_GT(record().guiActivated, 0);  // modal: no series starts behind it
    ASSERT_TRUE(PressUnder("androidPanel", "closeButton"));
    EXPECT_FALSE(Active("androidPanel"));
    // Level and gain still qualify at this start; the saved rateGame alone keeps the prompt away.
    Restart();
    EXPECT_FALSE(Active("androidPanel"));
    EXPECT_TRUE(session->links().opened().empty());
    // The empty list is tested first because back() on an empty vector is undefined.
    EXPECT_TRUE(session->analytics().sent().empty() || session->analytics().sent().back().name != "Android");
}

TEST_F(InterfaceHelpersTest, RatingOpensTheStorePageAndOnlyTheMainStoreBuildSendsTheEvent) {
    for (const bool alternativeStore : {false, true}) {
        record().playerLevel = 5;
        record().weaponGivedIdleGain = 2.0;
        record().idleGainBoost = 1.0f;
        // Both passes share one data directory, and the first leaves rateGame true. Without this
        // reset the second pass would get no prompt.
        record().rateGame = false;
        Restart();
        ASSERT_TRUE(Active("androidPanel"));
        // Restart builds a new Game, so the store flag is set after it and before the button is
        // pressed.
        game().amazon = alternativeStore;
        // Counted just before the press, so events sent while starting don't matter.
        const size_t events = session->analytics().sent().size();
        ASSERT_TRUE(PressUnder("androidPanel", "rateButton"));
        EXPECT_FALSE(Active("androidPanel"));
        ASSERT_EQ(session->links().opened().size(), 1u);
        EXPECT_EQ(session->links().opened()[0], alternativeStore
                                                    ? "amzn://apps/android?p=io.github.stickguard.game"
                                                    : "market://details?id=io.github.stickguard.game");
        if (alternativeStore) {
            EXPECT_EQ(session->analytics().sent().size(), events);
        } else {
            ASSERT_EQ(session->analytics().sent().size(), events + 1);
            // The time is the fixture's start clock, which Restart hands on to the next session.
            EXPECT_EQ(platform::LocalAnalytics::EventLine(session->analytics().sent().back()),
                      R"({"time":1800000000,"name":"Android","parameters":{"rateAndroid":1}})");
        }
    }
}

TEST_F(InterfaceHelpersTest, LowerGraphicsLeaveOutTheWindTheSparksAndThePanelShadows) {
    EXPECT_EQ(Run("quality\n"), "2\n");
    // Lower settings on: level 0; the wind blows no puffs, blocks show their ring but not the sparks.
    record().lowerSettings = true;
    // Changing the record alone isn't enough: QuatilitySet applies it, and is called after each
    // change of lowerSettings.
    game().QuatilitySet();
    EXPECT_EQ(Run("quality\n"), "0\n");
    ASSERT_TRUE(LowQuality(scene()));
    scene().input().PressKey(engine::Key::Space);  // input keeps the wind blowing
    session->Tick(150);
    EXPECT_EQ(Find("windPuff"), nullptr);
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    session->Tick();
    // The ring proves that the block's effect did run, which gives the missing sparks their
    // meaning.
    EXPECT_NE(Find("fx_ring"), nullptr);
    EXPECT_EQ(Find("fx_spark"), nullptr);
    record().lowerSettings = false;
    game().QuatilitySet();
    EXPECT_EQ(Run("quality\n"), "2\n");
    // The same series goes on with full graphics. Sparks at this second block show that the name
    // looked for above is the right one.
    ASSERT_TRUE(BlockNextWeapon());
    session->Tick();
    EXPECT_NE(Find("fx_spark"), nullptr);
}

TEST_F(InterfaceHelpersTest, TheDriverListsTheMixerVolumeTheLinksAndTheEvents) {
    game().SetMusic(0.3f);
    EXPECT_EQ(Run("mixer\n"), "0.3\n");
    // Empty lists print nothing at all, not even a blank line, so both commands together give an
    // empty string.
    EXPECT_EQ(Run("links\nanalytics\n"), "");
    session->links().Open("https://example.org/");
    session->analytics().CustomEvent("GameStatistic", {{"textSave", 1}});
    EXPECT_EQ(Run("links\nanalytics\n"),
              "https://example.org/"
              "\n{\"time\":1800000000,\"name\":\"GameStatistic\",\"parameters\":{\"textSave\":1}}\n");
    // An extra argument is refused with an error line and the list isn't printed, although it
    // holds a link by now.
    EXPECT_EQ(Run("links now\n"), "error: unexpected argument 'now'\n");
}

}  // namespace
}  // namespace stickguard::testing
