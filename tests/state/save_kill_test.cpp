#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "game/state/SaveLoad.h"
#include "platform/TestSupport.h"
#include "platform/device/Culture.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/RecordSamples.h"
#include "state/ScriptedStore.h"

namespace {

// The child: saves generation after generation into the store in `dir`, reporting each finished save on
// the pipe, until it is killed. It never returns into the test runner.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int32_t firstGeneration, int reportFd) {
    try {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        auto store = platform::SqlitePrefStore::OpenInDataDir(dir);
        const platform::Culture culture = platform::Culture::FromLocaleName("de_DE.UTF-8");
        for (int32_t g = firstGeneration;; ++g) {
            if (!stickguard::SavePlayerStats(*store, testsupport::RecordOfGeneration(g), g, culture))
                _exit(3);
            if (write(reportFd, &g, sizeof g) != sizeof g) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(SaveUnderKill, AKilledSaveLeavesTheLastCompleteSaveReadable) {
    testsupport::TempDir dir;
    std::mt19937 random(17);
    int32_t nextGeneration = 1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(dir.path, nextGeneration, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Let a few saves finish, then kill at a moment that falls anywhere within a save.
        int32_t lastReported = 0;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(read(pipeFds[0], &lastReported, sizeof lastReported), 4);
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child failed on its own: " << status;
        for (int32_t g; read(pipeFds[0], &g, sizeof g) == sizeof g;) lastReported = g;
        close(pipeFds[0]);

        auto store = platform::SqlitePrefStore::OpenInDataDir(dir.path);
        stickguard::PlayerStatsInstance loaded;
        testsupport::LogCapture log;
        stickguard::LoadPlayerStats(*store, loaded, platform::Culture::FromLocaleName("de_DE.UTF-8"));
        EXPECT_TRUE(log.lines.empty());
        // Every key comes from one and the same save: the last one reported, or one that finished its
        // commit just before the kill and had no time to report.
        const int32_t generation = loaded.playerLevel;
        EXPECT_GE(generation, lastReported);
        EXPECT_LE(generation, lastReported + 1);
        testsupport::ExpectSameSavedFields(loaded, testsupport::RecordOfGeneration(generation));
        EXPECT_EQ(loaded.lastTime, generation);
        if (HasFailure()) break;
        nextGeneration = generation + 1;
    }
}

}  // namespace
