// The game service as a player's machine runs it: signed in on the first tick and keeping the medals
// and scores on disk beside the preference store, or, with --offline, playing on without them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{20000};

e2e::Run RunScript(const e2e::TempDir& dir, const std::string& script, bool offline) {
    const std::filesystem::path file = dir.path / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> arguments = {
        STICKGUARD_BINARY, "--headless", "--data-dir", (dir.path / "data").string(),
        "--clock",         "1800000000", "--script",   file.string()};
    if (offline) arguments.push_back("--offline");
    e2e::Process game(arguments, dir.path);
    return game.Wait(kDeadline);
}

TEST(GameServicesRun, MedalsAndScoresStayOnDiskAndOfflineReachesNone) {
    const std::string script =
        "press welcomePanel/closeButton\nset playerCash 1234.99\nset playerLevel 12\ntick 2\nquit\n";
    struct Case {
        bool offline;
        const char* expected;
    };
    const Case cases[] = {
        {true, "signin failed\n"},
        {false,
         "signin signed-in\nmedal achievement_rich_i\nmedal achievement_king_i\nscore leaderboard_level "
         "1234\n"
         "score leaderboard_money 12\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        e2e::TempDir dir;
        const e2e::Run played = RunScript(dir, script, c.offline);
        ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
        EXPECT_EQ(std::filesystem::exists(dir.path / "data" / "gameservices.sqlite"), true);
        // A later run of the same installation reads back what the service kept.
        const e2e::Run listed = RunScript(dir, "services\n", c.offline);
        ASSERT_EQ(listed.exitCode, 0) << listed.out << listed.err;
        EXPECT_EQ(listed.out, c.expected);
    }
}

}  // namespace
