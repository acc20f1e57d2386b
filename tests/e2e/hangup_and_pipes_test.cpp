// The ways a run's outside world goes away: the terminal closes (SIGHUP), the reader of standard
// output leaves (a broken pipe), the commands simply end. None of them may lose the run by the
// signal's default action; each ends the way its documentation says, saving or saying why not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{20000};

// What the store in `data` holds under `key` (the driver's listing line), or "" when nothing.
std::string StoredLine(const e2e::TempDir& dir, const std::string& data, const std::string& key) {
    const std::filesystem::path script = dir.path / "read-prefs.txt";
    std::ofstream(script) << "prefs\n";
    e2e::Process reader({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                        dir.path / "reader");
    const e2e::Run stored = reader.Wait(kDeadline);
    const size_t at = stored.out.find(key + "\t");
    if (at == std::string::npos) return "";
    return stored.out.substr(at, stored.out.find('\n', at) - at);
}

TEST(HangupAndPipes, SighupSavesAndEndsAHeadlessRunLikeSigterm) {
    for (const int signal : {SIGHUP, SIGTERM}) {
        e2e::TempDir dir;
        std::filesystem::create_directories(dir.path / "reader");
        const std::string data = (dir.path / "data").string();
        const std::filesystem::path pipe = dir.path / "script.fifo";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        const int writer = open(pipe.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", pipe.string()},
                          dir.path);
        const std::string commands = "set playerCash 4321\ntick 2\nrecord\n";
        ASSERT_EQ(write(writer, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
        // The record's answer shows the commands have run; the run then waits for more.
        game.WaitForOut("\"playerCash\"", kDeadline);
        game.Signal(signal);
        const e2e::Run run = game.Wait(kDeadline);
        close(writer);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0) << "signal " << signal << ": " << run.err;
        EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
        EXPECT_EQ(StoredLine(dir, data, "actualCash"), "actualCash\tstring\t4321") << "signal " << signal;
    }
}

TEST(HangupAndPipes, AWindowedGameEndsCleanlyOnSighup) {
    e2e::TempDir dir;
    const std::filesystem::path data = dir.path / "data";
    e2e::Process game({STICKGUARD_BINARY, "--windowed", "--data-dir", data.string()}, dir.path,
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    game.WaitForErr("first frame presented", kDeadline);
    game.Signal(SIGHUP);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("first frame presented"), std::string::npos) << run.err;
}

TEST(HangupAndPipes, AReaderThatLeavesEndsTheHeadlessRunAsQuitDoes) {
    e2e::TempDir dir;
    std::filesystem::create_directories(dir.path / "reader");
    const std::string data = (dir.path / "data").string();
    const std::filesystem::path script = dir.path / "script.txt";
    // The first answer goes to a pipe nobody reads any more; the money set before it must be kept,
    // what comes after the answer must not run.
    std::ofstream(script) << "set playerCash 777\nrecord\nset playerCash 888\ntick 5\nrecord\n";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                      dir.path, {}, ends[1]);
    close(ends[1]);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << "a broken pipe must not end the game: " << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the output cannot be written"), std::string::npos) << run.err;
    EXPECT_EQ(StoredLine(dir, data, "actualCash"), "actualCash\tstring\t777");
}

TEST(HangupAndPipes, AWindowedGameWhoseLogHasNoReaderPlaysAndSaves) {
    e2e::TempDir dir;
    const std::filesystem::path data = dir.path / "data";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    e2e::Process game({STICKGUARD_BINARY, "--windowed", "--data-dir", data.string()}, dir.path,
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, -1, ends[1]);
    close(ends[1]);
    // Its log lines (the first frame among them) go nowhere; the game must live on regardless.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.Signal(SIGTERM);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << "the game died of signal " << run.signal;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

TEST(HangupAndPipes, CommandsThatEndWithoutQuitSaveNothingAndSaySo) {
    e2e::TempDir dir;
    std::filesystem::create_directories(dir.path / "reader");
    const std::string data = (dir.path / "data").string();
    const std::filesystem::path script = dir.path / "script.txt";
    std::ofstream(script) << "set playerCash 555\ntick 3\n";
    e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                      dir.path);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the script ended without quit; nothing was saved"), std::string::npos) << run.err;
    EXPECT_EQ(StoredLine(dir, data, "actualCash"), "");

    std::ofstream(script) << "set playerCash 556\nquit\n";
    e2e::Process quitting({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                          dir.path);
    const e2e::Run saved = quitting.Wait(kDeadline);
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.err.find("ended without quit"), std::string::npos) << saved.err;
    EXPECT_EQ(StoredLine(dir, data, "actualCash"), "actualCash\tstring\t556");
}

}  // namespace
