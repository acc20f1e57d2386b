// The game asked to end at the worst moments: SIGTERM or SIGINT while it is still starting (before
// the window exists) and right at its first frame, when the music is still being made. Each must end
// with the game's own clean exit, never with the signal's default action or a crash.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{20000};

std::vector<std::string> WindowEnvironment() {
    return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
}

TEST(EarlyQuit, ASignalDuringStartUpEndsTheGameCleanly) {
    struct Case {
        int signal;
        int delayMs;  // after the game created its store, well before its window exists
    };
    const Case cases[] = {{SIGTERM, 0}, {SIGTERM, 1}, {SIGTERM, 3}, {SIGTERM, 10},
                          {SIGINT, 0},  {SIGINT, 2},  {SIGINT, 6},  {SIGTERM, 30}};
    for (const Case& c : cases) {
        e2e::TempDir dir;
        const std::filesystem::path data = dir.path / "data";
        e2e::Process game({STICKGUARD_BINARY, "--windowed", "--data-dir", data.string()}, dir.path,
                          WindowEnvironment());
        // The store file appears in the first milliseconds of main, long before the window.
        const auto until = std::chrono::steady_clock::now() + kDeadline;
        while (!std::filesystem::exists(data / "prefs.sqlite") && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        game.Signal(c.signal);
        const e2e::Run run = game.Wait(kDeadline);
        EXPECT_FALSE(run.timedOut) << c.delayMs;
        EXPECT_EQ(run.signal, 0) << "signal " << c.signal << " after " << c.delayMs << " ms\n" << run.err;
        EXPECT_EQ(run.exitCode, 0) << "signal " << c.signal << " after " << c.delayMs << " ms\n" << run.err;
    }
}

TEST(EarlyQuit, QuittingAtTheFirstFrameEndsCleanly) {
    for (int trial = 0; trial < 6; ++trial) {
        e2e::TempDir dir;
        e2e::Process game({STICKGUARD_BINARY, "--windowed", "--data-dir", (dir.path / "data").string()},
                          dir.path, WindowEnvironment());
        game.WaitForErr("first frame presented", kDeadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(trial * 3));
        game.Signal(SIGTERM);
        const e2e::Run run = game.Wait(kDeadline);
        EXPECT_FALSE(run.timedOut) << trial;
        EXPECT_EQ(run.signal, 0) << "trial " << trial << "\n" << run.err;
        EXPECT_EQ(run.exitCode, 0) << "trial " << trial << "\n" << run.err;
        EXPECT_NE(run.err.find("first frame presented"), std::string::npos) << run.err;
    }
}

TEST(EarlyQuit, ASignalEndsAHeadlessRunAndItSavesOnTheWay) {
    e2e::TempDir dir;
    const std::string data = (dir.path / "data").string();
    // The script is a pipe kept open and empty: the run waits for commands until the signal comes.
    const std::filesystem::path pipe = dir.path / "script.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int writer = open(pipe.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", pipe.string()},
                      dir.path);
    const char* firstCommands = "tick 5\n";
    ASSERT_EQ(write(writer, firstCommands, 7), 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    game.Signal(SIGTERM);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
    close(writer);

    const std::filesystem::path script = dir.path / "prefs.txt";
    std::ofstream(script) << "prefs\n";
    e2e::Process reader({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                        dir.path);
    const e2e::Run stored = reader.Wait(kDeadline);
    EXPECT_NE(stored.out.find("actualCash\t"), std::string::npos) << stored.out;
}

}  // namespace
