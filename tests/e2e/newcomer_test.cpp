// A newcomer's first minute: `scripts/play.sh --help` answers from the built game without building,
// and a game started without a display says so and how to run it without one, instead of running
// on with no window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_game.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(30);

TEST(Newcomer, PlayHelpAnswersFromTheBuiltGameWithoutBuilding) {
    e2e::TempDir dir;
    // A stand-in for a built game that shows what it was started with; a build would replace it.
    const std::filesystem::path build = dir.path / "build";
    std::filesystem::create_directories(build);
    const std::filesystem::path game = build / "stickguard";
    std::ofstream(game) << "#!/bin/sh\necho \"built game $*\"\n";
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    struct Case {
        const char* option;
    };
    for (const Case c : {Case{"--help"}, Case{"-h"}}) {
        SCOPED_TRACE(c.option);
        e2e::Process play({"/bin/bash", std::string(STICKGUARD_SOURCE_DIR) + "/scripts/play.sh", c.option},
                          dir.path, {"STICKGUARD_BUILD_DIR=" + build.string()});
        const e2e::Run run = play.Wait(kDeadline);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "built game --help\n");
    }
}

// A fresh Debian machine where the player is not root and sudo is not installed: the script says what to
// run as root instead of failing inside apt-get.
TEST(Newcomer, InstallingWithoutRootOrSudoSaysWhatToRunAsRoot) {
    e2e::TempDir dir;
    const std::filesystem::path bin = dir.path / "bin";
    std::filesystem::create_directories(bin);
    const auto tool = [&](const char* name, const char* body) {
        std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
    };
    tool("id", "echo 1000");
    tool("dpkg-query", "exit 1");  // nothing is installed
    std::filesystem::create_symlink("/bin/grep", bin / "grep");
    e2e::Process install({"/bin/bash", std::string(STICKGUARD_SOURCE_DIR) + "/scripts/install-deps.sh"},
                         dir.path, {"PATH=" + bin.string()});
    const e2e::Run run = install.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("needs root"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("apt-get install --no-install-recommends g++ cmake"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "nothing is being installed";
}

TEST(Newcomer, WithoutADisplayTheGameSaysHowToRunHeadless) {
    e2e::TempDir dir;
    e2e::Process game({STICKGUARD_BINARY, "--data-dir", (dir.path / "data").string()}, dir.path,
                      {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="});
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut) << "it must not run on without a window";
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("needs one"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--screenshot"), std::string::npos) << run.err;
    // The game's line is all a newcomer reads: the display libraries' own complaints are held back.
    EXPECT_EQ(run.err.rfind("stickguard: no display", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

}  // namespace
