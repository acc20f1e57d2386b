// The record's owner on the real scene: pause, resume and quit, the periodic save, and the language
// chosen at start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/main/GameText.h"
#include "game/scene/MainScene.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveStore.h"
#include "platform/prefs/PrefStore.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using PlayerStatsScenario = GameFixture;

TEST_F(PlayerStatsScenario, APauseSavesWithTheTimeAndAFreshStartGetsEverythingBack) {
    record().playerCash = 123456.0;
    record().playerLevel = 12;
    record().otherUpgradesUnlock[4] = 2;
    record().trainingInProgress = true;
    record().trainingIndexInProgress = 2;
    // Beyond the 2147483647 an int32 can hold, so it comes back whole only if both stored halves
    // do.
    record().leftTrainingTime = 4'000'000'000LL;
    record().sfxVolume = 0.25f;
    session->manualClock()->Advance(30);
    // The manual clock stands still between this line and the pause, so the saved time can be
    // compared exactly.
    const int32_t pausedAt = game().GetActualTime();
    session->Pause();
    EXPECT_EQ(record().lastTime, pausedAt);
    const std::string saved = RecordToJson(record());

    // Killed in the background: no quit notification, only what the pause saved.
    const double now = session->manualClock()->NowUtc();
    session.reset();
    Boot(now);
    EXPECT_EQ(record().lastTime, pausedAt);
    EXPECT_DOUBLE_EQ(record().playerCash, 123456.0);
    EXPECT_EQ(record().playerLevel, 12);
    EXPECT_EQ(record().otherUpgradesUnlock[4], 2);
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_EQ(record().trainingIndexInProgress, 2);
    EXPECT_EQ(record().leftTrainingTime, 4'000'000'000LL);
    EXPECT_FLOAT_EQ(record().sfxVolume, 0.25f);
    // The experience needed has to agree with the restored level 12, not with the level a new
    // record starts at.
    EXPECT_EQ(record().experienceForNextLevel, ExperienceForLevel(12));
}

TEST_F(PlayerStatsScenario, QuittingSavesWithoutAPause) {
    record().playerCash = 77.0;
    Restart();
    EXPECT_DOUBLE_EQ(record().playerCash, 77.0);
}

TEST_F(PlayerStatsScenario, TheGameSavesEveryMinuteWhileItRuns) {
    record().playerCash = 42.0;
    // At 60 ticks a second this is 3540 ticks, or 59 seconds, and the key is still missing. The
    // next 61 bring the total to 3601, one tick past the full minute, and the save is there.
    session->Tick(59 * 60);
    EXPECT_EQ(session->store().GetString("actualCash", "none"), "none");
    session->Tick(60 + 1);
    // The cash is kept as text, so it is read with GetString and compared with the digits.
    EXPECT_EQ(session->store().GetString("actualCash", "none"), "42");
    // A crash now loses nothing older than a minute.
    const double now = session->manualClock()->NowUtc();
    session.reset();
    Boot(now);
    EXPECT_DOUBLE_EQ(record().playerCash, 42.0);
}

TEST_F(PlayerStatsScenario, TheStartUpResumeIsOnlyCountedAndLaterResumesCountOn) {
    // Start-up already counts as one resume, so the first real one below makes it 2.
    EXPECT_EQ(PlayerStats::Instance2->pause, 1);
    const int64_t lastTime = record().lastTime;
    session->manualClock()->Advance(100);
    session->Pause();
    session->manualClock()->Advance(50);
    session->Resume();
    EXPECT_EQ(PlayerStats::Instance2->pause, 2);
    // The resume moves lastTime on to the present, 150 seconds after the start: 100 before the
    // pause and 50 during it.
    EXPECT_EQ(record().lastTime, game().GetActualTime());
    EXPECT_NE(record().lastTime, lastTime);
}

TEST_F(PlayerStatsScenario, AResumeWhileTheIncomePanelIsShownChangesNothing) {
    // An empty object is enough here, since what matters to the resume is whether the panel the
    // game points to is active.
    engine::GameObject* panel = scene().CreateObject("idleGainPanel");
    scene().Awaken(panel);
    game().idleGainPanel = panel;
    int paid = 0;
    // Replaces the callback that pays the idle income with a counter, so the test sees whether a
    // resume asked for a payment.
    PlayerStats::Instance2->generateIdle = [&] { ++paid; };
    session->Pause();
    // Taken after the pause, which sets lastTime itself; from here on only the resume could change
    // it.
    const int64_t lastTime = record().lastTime;
    session->manualClock()->Advance(500);
    session->Resume();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(record().lastTime, lastTime);
    // Still the 1 from start-up: the ignored resume is not counted either.
    EXPECT_EQ(PlayerStats::Instance2->pause, 1);

    // With the panel hidden and nothing else changed, the same call pays once and is counted, so
    // it was the panel that held the first one back.
    panel->SetActive(false);
    session->Resume();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(PlayerStats::Instance2->pause, 2);
}

TEST_F(PlayerStatsScenario, AStoredLanguageWinsOverTheDeviceAndIsKeptAsLoaded) {
    EXPECT_EQ(record().language, "");
    session->store().SetString("language", "pl");
    Restart();
    EXPECT_EQ(record().language, "pl");
    EXPECT_EQ(LocalizationOf(scene()).CurrentLanguage(), "pl");
    // The caption is compared with the localization's own text, so the label must have been filled
    // after the language was chosen.
    EXPECT_EQ(Label("startButtonCaption"), LocalizationOf(scene()).Text("start"));

    // A stored value that names no language, here one shaped like a path, ends in English and does
    // not stop the start-up.
    session->store().SetString("language", "xx-not-a-language/../../etc");
    Restart();
    EXPECT_EQ(LocalizationOf(scene()).CurrentLanguage(), "en");
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// A store whose reads fail, as a damaged disk does; it counts the writes that reach it.
class UnreadableStore final : public platform::PrefStore {
  public:
    // Raised by every keyed write and by Quarantine, so a single attempt to change the store is
    // enough to be seen.
    int writes = 0;
    platform::PrefLookup Lookup(std::string_view, platform::PrefKind) const override {
        // Thrown without the busy flag that ScriptedStore passes for a locked database, so this is
        // a failure that waiting does not cure.
        throw platform::PrefStoreError("disk I/O error");
    }
    bool HasKey(std::string_view) const override { throw platform::PrefStoreError("disk I/O error"); }
    int32_t GetInt(std::string_view, int32_t) const override {
        throw platform::PrefStoreError("disk I/O error");
    }
    float GetFloat(std::string_view, float) const override {
        throw platform::PrefStoreError("disk I/O error");
    }
    std::string GetString(std::string_view, std::string_view) const override {
        throw platform::PrefStoreError("disk I/O error");
    }
    // Writes succeed as far as the caller can tell; if they threw, a save that was tried and
    // failed could look like one that was held back.
    void SetInt(std::string_view, int32_t) override { ++writes; }
    void SetFloat(std::string_view, float) override { ++writes; }
    void SetString(std::string_view, std::string_view) override { ++writes; }
    void DeleteKey(std::string_view) override { ++writes; }
    std::vector<platform::PrefEntry> Entries() const override { return {}; }
    void Quarantine(const std::vector<std::string>&, int64_t) override { ++writes; }

  protected:
    // Transactions do nothing and are not counted, so opening an empty one does not pass for a
    // write.
    void BeginOutermost() override {}
    void CommitOutermost() override {}
    void RollbackOutermost() noexcept override {}
};

TEST(PlayerStatsUnreadableStore, PlaysOnWithoutWritingOverTheStoredProgress) {
    UnreadableStore store;
    const platform::Culture culture;
    SaveStore face(store, culture);
    platform::Localization localization;
    {
        // The inner block ends the scene before store, face and localization, which it holds only
        // as pointers.
        engine::Scene scene;
        engine::ManualClock clock(1.8e9);
        scene.SetClock(&clock);
        scene.services().Provide<platform::PrefStore>(&store);
        scene.services().Provide<SaveStore>(&face);
        ASSERT_TRUE(localization.Load(DefaultContentDir() + "/locales"));
        scene.services().Provide<platform::Localization>(&localization);
        BuildMainScene(scene, DefaultContentDir());
        // Keeps the expected error lines out of the test output. No ASSERT stands between here and
        // the line that puts the old sink back, so it is restored even when a check fails.
        engine::LogSink previousSink = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        // Goes by index and asks for the size each round, because waking an object may add roots,
        // which would invalidate an iterator.
        for (size_t i = 0; i < scene.roots().size(); ++i) scene.Awaken(scene.roots()[i].get());
        scene.Tick();
        // Taken after start-up, so the check covers just the three ways to save that follow: a
        // direct call, a pause and a quit.
        const int writesAtStart = store.writes;
        PlayerStats::Instance2->SavePlayerStats();
        scene.SendApplicationPause(true);
        scene.SendApplicationQuit();
        EXPECT_EQ(store.writes, writesAtStart);
        // Nothing loaded: the record starts from the key table's defaults, (1 + 1) x 1.
        EXPECT_DOUBLE_EQ(PlayerStats::Instance->clickGain, 2.0);
        engine::SetLogSink(previousSink);
    }
}

}  // namespace
}  // namespace stickguard::testing
