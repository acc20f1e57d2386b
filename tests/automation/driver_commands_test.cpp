// The automation driver's commands: the executable's options, the script's command parsing and its
// error lines, `set` on the record and on component fields, object paths, and `fields`.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ObjectPath.h"
#include "game/automation/CommandLine.h"
#include "game/automation/Driver.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// The table checks only whether a command line is accepted and the exact error text; the values an
// accepted line leaves in the result are checked after the loop, on one full example.
TEST(CommandLineParsing, OptionsAndTheirFaults) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;  // empty: accepted
    };
    // The refused rows cover more than malformed text. An empty value for `--data-dir` gets the
    // same message as a missing one, and `inf` is refused although the standard number conversions
    // read it as a valid floating-point value. `1.5e9` shows that exponent form is accepted. The
    // last row gives `--script` alone, yet its message names all three options that depend on
    // `--headless`.
    const Case cases[] = {
        {{}, ""},
        {{"--headless", "--script", "run.txt", "--clock", "1800000000", "--seed", "7"}, ""},
        {{"--headless", "--clock", "1.5e9"}, ""},
        {{"--fullscreen", "--data-dir", "/tmp/x"}, ""},
        {{"--offline"}, ""},
        {{"--headless", "--offline", "--script", "run.txt"}, ""},
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--headless", "--clock", "soon"},
         "--clock needs a number of seconds since 1970-01-01 UTC, not 'soon'"},
        {{"--headless", "--clock", "inf"},
         "--clock needs a number of seconds since 1970-01-01 UTC, not 'inf'"},
        {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
        {{"--seed", "12x"}, "--seed needs a whole number, not '12x'"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--script", "run.txt"}, "--script, --clock and --screenshot need --headless"},
    };
    // Each row parses into a fresh result and a fresh error string, so an earlier row cannot
    // supply an option or a message to a later one.
    for (const Case& c : cases) {
        CommandLine parsed;
        std::string error;
        const bool ok = ParseCommandLine(c.arguments, parsed, error);
        std::string joined;
        for (const auto& a : c.arguments) joined += a + " ";
        // An empty expected error stands for success, so the return value and the message must
        // agree: an accepted line returns true and leaves the error empty, a refused one returns
        // false with exactly this text.
        EXPECT_EQ(ok, std::string(c.error).empty()) << joined;
        EXPECT_EQ(error, c.error) << joined;
    }
    CommandLine parsed;
    std::string error;
    // ASSERT, not EXPECT: the clock and seed are dereferenced below, so the test has to stop here
    // if the parse fails.
    ASSERT_TRUE(ParseCommandLine(
        {"--headless", "--script", "run.txt", "--clock", "1800000000", "--seed", "7"}, parsed, error));
    EXPECT_TRUE(parsed.headless);
    EXPECT_EQ(parsed.scriptFile, "run.txt");
    EXPECT_DOUBLE_EQ(*parsed.clockUtc, 1.8e9);
    EXPECT_EQ(*parsed.seed, 7u);
    // Checked without the option first, so that the true result below can only come from
    // `--offline` being given.
    EXPECT_FALSE(parsed.offline);
    CommandLine offline;
    ASSERT_TRUE(ParseCommandLine({"--offline"}, offline, error));
    EXPECT_TRUE(offline.offline);
}

// The rows of one table run in the same game, so what a row sets or presses is still in force for
// the rows after it; their order matters. Each TEST_F gets a new fixture object.
class DriverCommands : public GameFixture {
  protected:
    struct Case {
        const char* script;
        const char* printed;
        int failures;
    };
    // Compares the whole printed output, not a part of it, and the count of failed commands
    // separately. EXPECT lets the remaining rows run after a mismatch, with the script as the
    // label.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            int failures = 0;
            EXPECT_EQ(Run(c.script, failures), c.printed) << c.script;
            EXPECT_EQ(failures, c.failures) << c.script;
        }
    }
};

// The last row is the one that proves the run goes on: `jump` fails and is counted once, then the
// tick and the probe still run and print `true`. A script of comments and blank lines prints
// nothing and counts no failure.
TEST_F(DriverCommands, BadCommandsPrintOneErrorLineAndTheRunGoesOn) {
    RunCases({
        {"jump\n", "error: unknown command 'jump'\n", 1},
        {"tick -1\n", "error: tick needs a count from 0 to 10000000, not '-1'\n", 1},
        {"tick 2x\n", "error: tick needs a count from 0 to 10000000, not '2x'\n", 1},
        {"key tab\n", "error: unknown key 'tab' (escape, space or enter)\n", 1},
        {"draws 1 x\n", "error: draws needs numbers, not 'x'\n", 1},
        {"draws\n", "error: draws needs at least one value\n", 1},
        {"clock later\n", "error: clock needs a number, not 'later'\n", 1},
        {"record now\n", "error: unexpected argument 'now'\n", 1},
        {"press\n", "error: press needs an object name\n", 1},
        {"  # only a comment\n\n", "", 0},
        {"jump # a comment after the command\ntick 1\nactive startButton\n",
         "error: unknown command 'jump'\ntrue\n", 1},
    });
}

// A successful `set` prints nothing, so the table alone cannot tell a write from a command that
// did nothing; the checks after it read the fields themselves. They also show what the refused
// rows left behind.
TEST_F(DriverCommands, SetOnTheRecordAndOnComponentFields) {
    RunCases({
        // The record form keeps working.
        {"set playerCash 1234\n", "", 0},
        {"set nosuchField 1\n", "error: no record field named nosuchField\n", 1},
        {"set playerCash\n", "error: set needs a field and a JSON value\n", 1},
        // The component form.
        {"set game Game.throwSpeed 0.25\n", "", 0},
        {"set canvas/startButton Button.interactable false\n", "", 0},
        {"set game Game.levelText \"canvas/gainMultiplerText\"\n", "", 0},
        {"set nowhere Game.throwSpeed 1\n", "error: no object at path 'nowhere'\n", 1},
        {"set game Nope.throwSpeed 1\n", "error: unknown component 'Nope'\n", 1},
        {"set game Button.interactable true\n", "error: 'game' has no Button\n", 1},
        {"set game Game.throwSped 1\n", "error: Game has no field 'throwSped'\n", 1},
        {"set game Game.throwSpeed \"fast\"\n", "error: Game.throwSpeed: needs a number, not \"fast\"\n", 1},
        {"set game Game.throwSpeed\n", "error: set needs a JSON value after 'Game.throwSpeed'\n", 1},
        {"set game Game.exitPush 1.5\n", "error: Game.exitPush: needs an integer, not 1.5\n", 1},
        {"set game Game.startButton \"canvas/nothing\"\n",
         "error: Game.startButton: no object at path 'canvas/nothing'\n", 1},
        {"set game Game.throwItem [\"throwItem_0\", 3]\n",
         "error: Game.throwItem: [1] needs a template name, not 3\n", 1},
    });
    EXPECT_DOUBLE_EQ(record().playerCash, 1234.0);
    EXPECT_FLOAT_EQ(game().throwSpeed, 0.25f);  // the failed writes left it alone
    EXPECT_FALSE(Find("canvas/startButton")->GetComponent<engine::Button>()->interactable);
    // A reference is written as a path in a JSON string and must resolve to the very object found
    // there.
    EXPECT_EQ(game().levelText.Get(), Find("canvas/gainMultiplerText"));
    // Still the original button, after the row that pointed it at `canvas/nothing` was refused.
    EXPECT_EQ(game().startButton.Get(), Find("canvas/startButton"));
    // The refused array had two entries, the first not complained of. The list keeping its 17
    // entries shows that a bad element rejects the whole array instead of shortening it.
    EXPECT_EQ(game().throwItem.size(), 17u);
}

// Hidden objects are found by `active`, while `press` and `box` demand a visible one, hence the
// two wordings, "no object named" and "no visible object named".
TEST_F(DriverCommands, CommandsFindObjectsByPath) {
    RunCases({
        {"active canvas/buttonsPanel/dailyReward\n", "false\n", 0},  // hidden, found all the same
        {"active buttonsPanel/dailyRewardCaption\n", "false\n", 0},  // a descendant, not only a child
        {"active canvas/startButton\n", "true\n", 0},
        {"interactable canvas/startButton\n", "true\n", 0},
        {"interactable canvas/cashPanel\n", "error: 'canvas/cashPanel' has no control\n", 1},
        {"text canvas/startButton\n", "START\n", 0},
        {"press canvas/shieldButton\n", "error: no visible object named 'canvas/shieldButton'\n", 1},
        {"press canvas/startButton/startButtonCaption\n",
         "error: 'canvas/startButton/startButtonCaption' has no button\n", 1},
        {"text canvas/nothing\n", "error: no object named 'canvas/nothing'\n", 1},
        // Anchored at the canvas's bottom edge (y -540), 330 px above it.
        {"box canvas/startButton\n", "0 -210 420 150\n", 0},
        {"box canvas/shieldButton\n", "error: no visible object named 'canvas/shieldButton'\n", 1},
        {"box game\n", "error: 'game' is not drawn on a canvas\n", 1},
        {"box\n", "error: box needs an object name\n", 1},
    });
    // Queued before the script runs, so the draw is already waiting when the press starts the
    // game.
    session->random().Push(0);
    int failures = 0;
    // No tick stands between the press and the probes: the shield control must be shown and the
    // start button hidden as soon as the press command is done.
    EXPECT_EQ(
        Run("press canvas/startButton\nactive canvas/shieldButton\nactive canvas/startButton\n", failures),
        "true\nfalse\n");
    EXPECT_EQ(failures, 0);
}

TEST_F(DriverCommands, FixtureAndDriverFindTheSameObjects) {
    for (const char* path : {"startButton", "canvas/startButton", "dailyReward",
                             "canvas/buttonsPanel/dailyReward", "levelPanel/experienceFill", "game"}) {
        // Checked first because two failed lookups would both give null and pass the comparison
        // below.
        EXPECT_NE(Find(path), nullptr) << path;
        EXPECT_EQ(Find(path), engine::FindPath(scene(), path)) << path;
    }
    // Ties the paths to the references the game itself holds, so the two lookups cannot pass by
    // agreeing on the same wrong object.
    EXPECT_EQ(Find("canvas/startButton"), game().startButton.Get());
    EXPECT_EQ(Find("canvas/buttonsPanel/dailyReward"), game().dailyReward.Get());
    EXPECT_EQ(Label("canvas/startButton"), "START");
}

// Each component prints as one JSON line, and naming a component keeps only its line. References
// print as full paths even when the object was asked for by a short one: `levelPanel` gives
// `canvas/levelPanel/levelLabel`. The rows fix the order of components and keys as well as the
// values, so a new field on one of these components, or a changed size or colour, has to be
// entered here too.
TEST_F(DriverCommands, FieldsPrintsEveryRegisteredComponentInOrder) {
    RunCases({
        {"fields canvas/startButton\n",
         "{\"RectSize\":{\"width\":420.0,\"height\":150.0}}\n"
         "{\"Image\":{\"sprite\":\"\",\"color\":\"#f5b700\",\"cornerRadius\":75.0,\"shadow\":true,"
         "\"preserveAspect\":true,\"raycastTarget\":true}}\n"
         "{\"Button\":{\"interactable\":true,\"clickOnPress\":false,\"disabledOpacity\":0.4}}\n"
         "{\"ClickSound\":{\"clip\":\"click\"}}\n",
         0},
        {"fields canvas/cashPanel UpdateText\n",
         "{\"UpdateText\":{\"cash\":[\"canvas/cashPanel/idleGainText\",\"canvas/cashPanel/clickGainText\","
         "\"canvas/cashPanel/cashText\"]}}\n",
         0},
        {"fields levelPanel LevelDisplay\n",
         "{\"LevelDisplay\":{\"levelLabel\":\"canvas/levelPanel/levelLabel\",\"experienceLabel\":"
         "\"canvas/levelPanel/experienceLabel\",\"experienceFill\":\"canvas/levelPanel/experienceBar/"
         "experienceFill\","
         "\"fullWidth\":400.0}}\n",
         0},
        // The shield control answers on press; the controller switches it off outside a series.
        {"fields canvas/shieldButton Button\n",
         "{\"Button\":{\"interactable\":false,\"clickOnPress\":true,\"disabledOpacity\":0.4}}\n", 0},
        {"fields\n", "error: fields needs an object path\n", 1},
        {"fields nowhere\n", "error: no object at path 'nowhere'\n", 1},
        {"fields game Nope\n", "error: unknown component 'Nope'\n", 1},
        {"fields game Button\n", "error: 'game' has no Button\n", 1},
        {"fields game Game extra\n", "error: unexpected argument 'extra'\n", 1},
    });
    // A value set through the driver reads back the same way.
    int failures = 0;
    // 0.7 has no exact binary form; a single-precision value widened to double would print as
    // 0.699999988..., so the text sought below requires the short form to come back.
    const std::string printed = Run("set game Game.throwSpeed 0.7\nfields game Game\n", failures);
    EXPECT_EQ(failures, 0);
    // The output is searched for single fields, not compared whole, so other fields of Game can
    // change without touching this test.
    EXPECT_NE(printed.find("\"throwSpeed\":0.7,"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"startButton\":\"canvas/startButton\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"shield\":\"shield\""), std::string::npos) << printed;
}

}  // namespace
}  // namespace stickguard::testing
