// The headless run tells by its exit status when saving failed, and a second copy of the game on one data
// directory stops with a message instead of saving over the first one's progress.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{20000};

TEST(SavingFailed, AStoreTheDiskRefusesGivesExitStatusThree) {
    e2e::TempDir dir;
    const std::string data = (dir.path / "data").string();
    const std::filesystem::path script = dir.path / "script.txt";
    std::ofstream(script) << "set playerCash 123\nquit\n";
    {
        // A run that may write: its progress is saved.
        e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", data, "--script", script.string()},
                          dir.path);
        const e2e::Run run = game.Wait(kDeadline);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    const std::string stored = e2e::ReadFile(dir.path / "data" / "prefs.sqlite");
    // No file may grow (ulimit -f 0): the store cannot be written at all, the game plays on in memory,
    // and the exit status says that nothing was saved. Its messages go through a pipe to a reader without
    // the limit, since the limit would stop them reaching the log file too.
    e2e::Process limited(
        {"/bin/bash", "-c",
         "set -o pipefail; (ulimit -f 0; exec \"$0\" --headless --data-dir \"$1\" --script \"$2\") "
         "2>&1 >/dev/null | cat >&2",
         STICKGUARD_BINARY, data, script.string()},
        dir.path);
    const e2e::Run run = limited.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << "a write past the limit must fail, not end the game: " << run.err;
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("saving failed"), std::string::npos) << run.err;
    EXPECT_TRUE(e2e::ReadFile(dir.path / "data" / "prefs.sqlite") == stored) << "the store is left as it was";
}

}  // namespace
