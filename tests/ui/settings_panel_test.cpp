// The settings panel on the real main scene, worked as a player works it: through its controls, the
// driver's slide, toggle and type, the clipboard and the keys.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "engine/ui/Clipboard.h"
#include "engine/ui/UiSystem.h"
#include "game/automation/Driver.h"
#include "game/main/GameText.h"
#include "game/state/RecordJson.h"
#include "game/state/TextExport.h"
#include "game/ui/Settings.h"
#include "platform/TestSupport.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/Links.h"
#include "platform/serial/Base64.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// Works the open settings panel by button presses, driver scripts and key input, then checks what
// reached the record, the scene, the clipboard, the opened links and the sent events. Tests on the
// fixture begin with the panel already showing, so one that needs a fresh show has to close and
// reopen it. Changes that appear in labels or button states are read after a tick, while record
// values are read straight after the press. Two tests stand apart from the fixture: one feeds a
// table to the URL escaper, the other kills a forked game and starts a second session on the same
// directory.
class SettingsPanelTest : public GameFixture {
  protected:
    // The base set-up runs first because the presses need its session. A failed assertion here
    // keeps the test body from running on a panel that never opened.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(Press("settingsButton"));
        ASSERT_TRUE(Active("settingsPanel"));
    }
    // The panel must exist and carry a Settings component, since both pointers are dereferenced at
    // once.
    Settings& settings() { return *Find("settingsPanel")->GetComponent<Settings>(); }
    engine::InputField& Field(const std::string& path) {
        return *Find(path)->GetComponent<engine::InputField>();
    }
    // The events sent so far with this name and parameter.
    size_t Events(const std::string& name, const std::string& parameter) {
        size_t count = 0;
        for (const platform::AnalyticsEvent& event : session->analytics().sent()) {
            // The size test comes before the index, so an event without parameters is skipped and
            // never read. An event with the right name but two parameters, or with a value other
            // than 1, does not count.
            if (event.name == name && event.parameters.size() == 1 && event.parameters[0].name == parameter &&
                event.parameters[0].value == 1)
                ++count;
        }
        return count;
    }
};

TEST_F(SettingsPanelTest, TheMusicSlidersExactValueReachesTheMixerAndTheRecord) {
    // The slide command prints nothing itself, so the whole output is the mixer's line.
    EXPECT_EQ(Run("slide settingsPanel/music 0.37\nmixer\n"), "0.37\n");
    EXPECT_EQ(record().musicVolume, 0.37f);
    // Starts at a value the slider test never sets, so a GetFloat that reported success without
    // writing would fail the next check.
    float volume = -1.0f;
    ASSERT_TRUE(game().music->GetFloat("volume", volume));
    EXPECT_EQ(volume, 0.37f);
    EXPECT_EQ(Run("slide settingsPanel/music 0\nmixer\n"), "0\n");
    // The effects slider writes the effects volume, which the next click sound plays at.
    EXPECT_EQ(Run("slide settingsPanel/sfx 0.25\n"), "");
    EXPECT_EQ(record().sfxVolume, 0.25f);
}

TEST_F(SettingsPanelTest, TheTogglesWriteTheRecordAndLowerSettingsSelectsLevelZeroAndTwo) {
    EXPECT_EQ(Run("toggle settingsPanel/lowerSettings true\nquality\n"), "0\n");
    EXPECT_TRUE(record().lowerSettings);
    EXPECT_EQ(Run("toggle settingsPanel/lowerSettings false\nquality\n"), "2\n");
    EXPECT_FALSE(record().lowerSettings);
    Run("toggle settingsPanel/graphicEffects false\ntoggle settingsPanel/fade false\n");
    EXPECT_FALSE(record().particlesEnabled);
    EXPECT_FALSE(record().menuFade);
}

TEST_F(SettingsPanelTest, ShowingThePanelSetsTheControlsFromTheRecordAndMakesAFreshExport) {
    // Closing first lets the record change behind a hidden panel; the controls still hold what
    // they were given when the set-up opened it.
    ASSERT_TRUE(PressUnder("settingsPanel", "closeButton"));
    record().sfxVolume = 0.2f;
    record().musicVolume = 0.8f;
    record().menuFade = false;
    record().lowerSettings = true;
    record().particlesEnabled = false;
    record().playerCash = 123.5;
    // The set-up has already shown the panel once, so the test compares with a count taken here
    // and not with a fixed number.
    const size_t exports = Events("GameStatistic", "textSave");
    ASSERT_TRUE(Press("settingsButton"));
    EXPECT_EQ(Find("settingsPanel/sfx")->GetComponent<engine::Slider>()->value(), 0.2f);
    EXPECT_EQ(Find("settingsPanel/music")->GetComponent<engine::Slider>()->value(), 0.8f);
    EXPECT_FALSE(Find("settingsPanel/fade")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(Find("settingsPanel/lowerSettings")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(Find("settingsPanel/graphicEffects")->GetComponent<engine::Toggle>()->isOn());
    // The toggle's handler ran on the change and applied the level; the record kept its values.
    EXPECT_EQ(scene().qualityLevel, 0);
    EXPECT_EQ(record().sfxVolume, 0.2f);
    EXPECT_EQ(Events("GameStatistic", "textSave"), exports + 1);
    // The expected text is built from the record as it stands now, so this also fails if exported
    // data changed after the panel made its text.
    EXPECT_EQ(Field("saveTextField").text, ExportText(record()));
    EXPECT_EQ(settings().playerSave, ExportText(record()));
    EXPECT_TRUE(Field("saveTextField").readOnly);
    EXPECT_EQ(Run("type settingsPanel/saveTextField x\n"),
              "error: 'settingsPanel/saveTextField' is read-only\n");
}

TEST_F(SettingsPanelTest, ALanguageIsStoredAtOnceAndShowsInThePanelsTexts) {
    ASSERT_TRUE(Press("language_de"));
    EXPECT_EQ(record().language, "de");
    // Looked up before any tick, so the press itself must have stored the language. The listing
    // separates name, type and value with tabs.
    EXPECT_EQ(Run("prefs\n").find("language\tstring\tde\n") != std::string::npos, true);
    session->Tick();
    EXPECT_EQ(Label("settingsTitle"), "Einstellungen");
    EXPECT_EQ(Label("language_de"), "Deutsch");
    // The row marks the language in use.
    auto fill = [&](const char* path) { return Find(path)->GetComponent<engine::Image>()->color; };
    EXPECT_TRUE(fill("language_de") == engine::Color::Hex("#f5b700"));
    EXPECT_TRUE(fill("language_en") == engine::Color::Hex("#d9d4c7"));
    // Switching on from German shows that a second choice replaces the first.
    ASSERT_TRUE(Press("language_pl"));
    session->Tick();
    EXPECT_EQ(Label("settingsTitle"), "Ustawienia");
}

TEST_F(SettingsPanelTest, TheLinksOpenTheMailWithItsEscapedSubjectAndBodyAndTheStoreOfEachBuild) {
    EXPECT_EQ(game().amazon, kAlternativeStoreBuild);
    // The flag starts as the build sets it; setting it by hand to both values covers both store
    // addresses whichever build runs the test.
    game().amazon = false;
    ASSERT_TRUE(Press("emailButton"));
    ASSERT_TRUE(Press("otherGameButton"));
    game().amazon = true;
    ASSERT_TRUE(Press("otherGameButton"));
    ASSERT_TRUE(Press("twitterButton"));
    ASSERT_TRUE(Press("facebookButton"));
    const std::vector<std::string>& opened = session->links().opened();
    // Stops the test on a wrong count, because the lines below index up to 4. The five are the
    // mail, the store twice, and one for each of the last two buttons.
    ASSERT_EQ(opened.size(), 5u);
    // The ? and & that separate the address's parts stay literal, while the same kind of marks
    // inside the subject and body are escaped: the slash in "add/change" becomes %2f. The body
    // opens with a carriage return and a space, hence %0d%20.
    EXPECT_EQ(
        opened[0],
        "mailto:feedback@stickguard.example?subject=My%20Subject&body=%0d%20Found%20any%20bug%3f%20Got%20idea"
        "%20what%20I%20can%20add%2fchange%20in-game%2c%20got%20any%20business%20%20question%3f%20Write%20it"
        "%20here.");
    EXPECT_EQ(opened[1], "market://details?id=io.github.stickguard.more");
    EXPECT_EQ(opened[2], "amzn://apps/android?p=io.github.stickguard.more");
    // A search that may start only at position 0 is a prefix test: it gives 0 on a match and npos
    // otherwise.
    EXPECT_EQ(opened[3].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[4].rfind("https://", 0), 0u);
    EXPECT_EQ(Run("links\n"),
              opened[0] + "\n" + opened[1] + "\n" + opened[2] + "\n" + opened[3] + "\n" + opened[4] + "\n");
}

TEST_F(SettingsPanelTest, ThePrivacyButtonChoosesNonTargetedAdsAndShowsThatItHolds) {
    // The choice must start unset, or the press below would prove nothing.
    ASSERT_FALSE(PlayerStats::Instance2->disabledAnalitycs);
    session->Tick();
    EXPECT_TRUE(Usable("settingsPanel/privacyButton"));
    ASSERT_TRUE(Press("privacyButton"));
    EXPECT_TRUE(PlayerStats::Instance2->disabledAnalitycs);
    session->Tick();
    EXPECT_FALSE(Usable("settingsPanel/privacyButton"));  // greyed: the choice holds
}

TEST(MyEscapeURL, EscapesTheMarksAndTheBytesOutsidePrintableAscii) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escapes are a percent sign and two lower-case hex digits for each byte: + is 0x2b, so "a+b"
    // gives "a%2bb". The two-byte character in the sixth case becomes two escapes, which needs
    // bytes above 0x7f handled as unsigned values.
    const Case cases[] = {
        {"My Subject", "My%20Subject"},
        {"a+b", "a%2bb"},
        {"\r", "%0d"},
        {"!\"#$%&'+,/:;<=>?@[\\]^`{|}",
         "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        {"-._~*()AZaz09", "-._~*()AZaz09"},
        {"\x7f\xc5\xbc", "%7f%c5%bc"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(SettingsPanelTest, TheMedalAndLeaderboardButtonsOpenTheServicesScreensOverThePanel) {
    ASSERT_TRUE(Press("achievementsButton"));
    session->Tick(2);
    EXPECT_TRUE(Active("achievementsScreen"));
    // Several panels have a control named closeButton, so the parent is named to pick the right
    // one.
    ASSERT_TRUE(PressUnder("achievementsScreen", "closeButton"));
    ASSERT_TRUE(Press("leaderboardsButton"));
    session->Tick(2);
    EXPECT_TRUE(Active("leaderboardsScreen"));
    EXPECT_TRUE(Active("settingsPanel"));
}

TEST_F(SettingsPanelTest, TheInformationButtonsExplainAndEscapeClosesTheTopmostPanelFirst) {
    ASSERT_TRUE(Press("saveTextInformationButton"));
    EXPECT_TRUE(Active("loadSaveInformationPanel"));
    EXPECT_EQ(Label("loadSaveInformationPanel"), game().TranslateText("textsaveinfo"));
    // The tick lets the scene handle the key. With two panels open, one press closes just the
    // information panel.
    Run("key escape\ntick\n");
    EXPECT_FALSE(Active("loadSaveInformationPanel"));
    EXPECT_TRUE(Active("settingsPanel"));
    ASSERT_TRUE(Press("loadTextInformationButton"));
    // The same panel serves both buttons, so its text has to change with the button that opened
    // it.
    EXPECT_EQ(Label("loadSaveInformationPanel"), game().TranslateText("textloadinfo"));
    ASSERT_TRUE(PressUnder("loadSaveInformationPanel", "closeButton"));
    Run("key escape\ntick\n");
    EXPECT_FALSE(Active("settingsPanel"));
    EXPECT_EQ(record().guiActivated, 0);
    // Closing a panel is no back-key press: the quit counter stays at 0 and no toast asks for another.
    EXPECT_EQ(game().exitPush, 0);
    EXPECT_FALSE(Active("exitToastPanel"));
    // With no panel left to close, the same key now reaches the quit counter, which goes from 0 to
    // 1.
    Run("key escape\ntick\n");
    EXPECT_EQ(game().exitPush, 1);
}

TEST_F(SettingsPanelTest, CopyAndPasteGoThroughTheClipboard) {
    engine::Clipboard& clipboard = session->clipboard();
    ASSERT_TRUE(Press("copyTextButton"));
    EXPECT_EQ(clipboard.GetText(), ExportText(record()));
    EXPECT_EQ(Run("clipboard\n"), ExportText(record()) + "\n");
    // With text after it the driver command sets the clipboard; without, as above, it prints it.
    Run("clipboard pasted text\n");
    ASSERT_TRUE(Press("pasteTextButton"));
    EXPECT_EQ(Field("loadTextField").text, "pasted text");

    // Ctrl+V into the focused import field adds the clipboard's text; the export field only copies.
    auto* ui = scene().GetSystem<engine::UiSystem>();
    ui->SetFocus(&Field("loadTextField"));
    // The trailing newline is there to be dropped: the field ends as "pasted text+more" on one
    // line.
    clipboard.SetText("+more\n");
    scene().input().PressKey(engine::Key::Paste);
    session->Tick();
    EXPECT_EQ(Field("loadTextField").text, "pasted text+more");
    ui->SetFocus(&Field("saveTextField"));
    const std::string exported = Field("saveTextField").text;
    // Paste and typed text arrive in the same tick, and the read-only field must refuse both.
    scene().input().PressKey(engine::Key::Paste);
    scene().input().AddTypedText("typed");
    session->Tick();
    EXPECT_EQ(Field("saveTextField").text, exported);
    // Emptied first, so the export text found afterwards can only have come from the copy key.
    clipboard.SetText("");
    scene().input().PressKey(engine::Key::Copy);
    session->Tick();
    EXPECT_EQ(clipboard.GetText(), exported);
}

TEST_F(SettingsPanelTest, ExportThenImportThroughThePanelGivesBackTheSameRecord) {
    record().playerCash = 98765.4321;
    record().sfxVolume = 0.7f;
    record().throwItemUnlock[3] = 4;
    record().lastTime = 1'799'999'000;
    // The export made when the panel opened predates the values just set, so the button has to
    // make a new one.
    ASSERT_TRUE(Press("saveTextButton"));
    const std::string saved = RecordToJson(record());
    const std::string text = Field("saveTextField").text;
    // Play on, then bring the exported game back.
    record().playerCash = 5.0;
    record().throwItemUnlock[3] = 0;
    const size_t imports = Events("GameStatistic", "textLoad");
    Run("type settingsPanel/loadTextField " + text + "\n");
    ASSERT_TRUE(Press("loadTextButton"));
    record().guiActivated = 1;  // as when it was exported: the settings panel was open then too
    EXPECT_EQ(RecordToJson(record()), saved);
    EXPECT_EQ(Field("loadTextField").text, "");
    EXPECT_EQ(Events("GameStatistic", "textLoad"), imports + 1);
    // After an import this holds the record's JSON, not the export text it held when the panel was
    // shown.
    EXPECT_EQ(settings().playerSave, saved);
    EXPECT_EQ(Label("loadTextStatus"), game().TranslateText("gameloaded"));
    // The guard of modal panels still counts the panel that is open.
    ASSERT_TRUE(PressUnder("settingsPanel", "closeButton"));
    EXPECT_EQ(record().guiActivated, 0);
}

TEST_F(SettingsPanelTest, ARefusedOrShortImportChangesNothing) {
    const std::string before = RecordToJson(record());
    const size_t imports = Events("GameStatistic", "textLoad");
    struct Case {
        std::string text;
        bool logged;
    };
    // A copy of the valid record with one index changed, so this text decodes and parses and is
    // refused for its content.
    PlayerStatsInstance wrongIndex = record();
    wrongIndex.actualShield = 30;
    // Each text gets one stage further than the one before. The 60 brackets encode to 80
    // characters, so that case is well past the length that is ignored in silence.
    const Case cases[] = {
        {std::string(49, 'A'), false},                                 // too short: ignored without a word
        {std::string(60, '%'), true},                                  // not Base64
        {platform::Base64EncodeText(std::string(60, '[')), true},      // not JSON
        {platform::Base64EncodeText(RecordToJson(wrongIndex)), true},  // a shield the game does not have
    };
    for (const Case& c : cases) {
        // A new capture for each case, so one case's log line is not counted in the next.
        testsupport::LogCapture log;
        Field("loadTextField").SetText(c.text);
        ASSERT_TRUE(Press("loadTextButton"));
        EXPECT_EQ(RecordToJson(record()), before);
        EXPECT_EQ(Field("loadTextField").text, c.text);  // the pasted text stays to be mended
        EXPECT_EQ(log.Count("the pasted text was not imported"), c.logged ? 1u : 0u) << c.text;
        EXPECT_EQ(Label("loadTextStatus"), "");
    }
    EXPECT_EQ(Events("GameStatistic", "textLoad"), imports);
}

// The child: starts the game on `dir`, chooses German in the settings and reports on the pipe, then
// waits to be killed. It never returns into the test runner.
[[noreturn]] void ChooseGermanAndWait(const std::filesystem::path& dir, int reportFd) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    SessionOptions options;
    options.dataDir = dir.string();
    options.clockUtc = 1.8e9;
    options.offline = true;
    GameSession game(options);
    std::string error;
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // runner through fork. The codes 2, 3 and 4 tell the failed step apart.
    if (!game.Start(error)) _exit(2);
    auto press = [&](const char* path) {
        engine::GameObject* object = engine::FindPath(game.scene(), path);
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr || !button->Click()) _exit(3);
    };
    press("welcomePanel/closeButton");
    press("settingsButton");
    press("language_de");
    const char done = 1;
    // Sent straight after the press with no tick between, so the parent may kill the game before
    // it runs another frame.
    if (write(reportFd, &done, 1) != 1) _exit(4);
    // pause returns after a handled signal, hence the loop. Staying here also keeps the session's
    // destructor from running, so a save at shutdown cannot be what preserves the language.
    for (;;) pause();
}

TEST(SettingsLanguage, AChosenLanguageSurvivesAKillRightAfter) {
    TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        ChooseGermanAndWait(dir.path, pipeFds[1]);
    }
    // With the parent's copy of the write end closed, a child that exits early makes the read
    // return 0; otherwise it would block for good.
    close(pipeFds[1]);
    char done = 0;
    ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so two games never use the directory at once.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Confirms that the signal ended the child and not one of its own exits.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    GameSession game(OfflineSessionOptions(dir));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    // Checks the loaded record and the language actually in use, since the first could be right
    // without being applied.
    EXPECT_EQ(PlayerStats::Instance->language, "de");
    EXPECT_EQ(LocalizationOf(game.scene()).CurrentLanguage(), "de");
}

}  // namespace
}  // namespace stickguard::testing
