/*
 * Plays the cloud panel of a running session as a player would and checks what reaches the record,
 * the store and the cloud folder. A typical test prepares the record or a cloud copy, presses a
 * button and ticks the session, because the answers come on later ticks and not within the press.
 * The status label, the panel's open state and the log then tell how the request ended. The
 * session and its temporary directory belong to the fixture, so a test that needs other settings
 * has to replace the session with Reboot or Boot before it goes on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/CloudSaver.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveData.h"
#include "game/state/SaveStore.h"
#include "platform/gameservices/SavedGamesFolder.h"
#include "platform/serial/FloatText.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedGameCopy;
using stickguard::SaveData;

// Collects the log lines while it lives.
class LogCapture {
  public:
    // The sink captures this object's address, so the object must stay in place until its
    // destructor puts the earlier sink back. Each line is copied into a string because the view
    // need not outlive the call.
    LogCapture() {
        previous_ =
            engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::SetLogSink(previous_); }
    bool Has(std::string_view text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

// Sets an environment variable for the life of the object (the time zone, the locale).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since the text getenv points to may change
        // with the environment. tzset then makes the C library read TZ again.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
        ::tzset();
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed, not left empty, because getenv tells
        // the two states apart.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        ::tzset();
    }

  private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Adds the cloud folder and the panel's buttons to the game fixture. A failed ASSERT inside a
// helper leaves that helper only, so the calling test runs on; several tests therefore assert the
// status again after the call.
class CloudSave : public stickguard::testing::GameFixture {
  protected:
    fs::path CloudDir() const { return dir.path / "cloud"; }

    // Stores the data under MySaveGame, the name the session opens, so the next load finds it. The
    // played time sets the starting point for tests that count minutes.
    void PutCloudCopy(const SaveData& data, int64_t playedMs = 0) {
        platform::SavedGamesFolder folder(CloudDir());
        std::string error;
        ASSERT_TRUE(folder.Commit(
            {"MySaveGame", "Saved at: elsewhere", playedMs, stickguard::SerializeSaveData(data)}, error))
            << error;
    }
    // Takes raw bytes, so that a test can store a copy that is cut short or damaged.
    void PutCloudBytes(std::vector<uint8_t> bytes) {
        std::string error;
        ASSERT_TRUE(
            platform::SavedGamesFolder(CloudDir()).Commit({"MySaveGame", "", 0, std::move(bytes)}, error));
    }
    std::optional<SavedGameCopy> CloudCopy() const {
        std::string error;
        // No file gives nullopt, which lets a test see that a commit has not been written yet.
        if (!fs::exists(CloudDir() / "MySaveGame.save")) return std::nullopt;
        return platform::SavedGamesFolder(CloudDir()).Open("MySaveGame", error);
    }
    // The cloud record the device's record would become, as a cloud copy made on another machine.
    SaveData FromRecord() { return stickguard::SaveDataFromRecord(record()); }

    std::string Status() { return Label("panell/cloudStatus"); }
    void OpenPanel() {
        // A successful save or load closes the panel and a refused one leaves it open. Pressing
        // only when it is closed lets the helpers follow either outcome.
        if (!Active("panell")) {
            ASSERT_TRUE(Press("cloudButton"));
        }
        ASSERT_TRUE(Active("panell"));
    }
    // Presses save on the panel and lets the open and the commit answer.
    void SaveFromPanel() {
        OpenPanel();
        ASSERT_TRUE(Press("cloudSaveButton"));
        // The first tick answers the open and the second the commit; after one tick the status
        // would still be empty.
        session->Tick(2);
    }
    void LoadFromPanel() {
        OpenPanel();
        ASSERT_TRUE(Press("cloudLoadButton"));
        session->Tick(2);
    }
    // Every stored key with its value, to show that a refused load wrote nothing.
    std::vector<std::string> StoredRows() {
        std::string error;
        std::vector<std::string> rows;
        const std::optional<std::vector<platform::PrefEntry>> entries = session->saveStore().Entries(error);
        // An unreadable store becomes one row with the reason, so a comparison with real rows
        // fails and shows why.
        if (!entries) return {"unreadable: " + error};
        for (const platform::PrefEntry& entry : *entries) {
            std::string value = std::visit(
                [](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // Every branch has to give a std::string, as the lambda has one return type.
                    // Floats avoid std::to_string because it prints six decimals: 0.0000001 would
                    // read the same as 0.
                    if constexpr (std::is_same_v<V, std::string>)
                        return v;
                    else if constexpr (std::is_same_v<V, float>)
                        return platform::ShortestText(v);
                    else
                        return std::to_string(v);
                },
                entry.value);
            rows.push_back(entry.key + "=" + value);
        }
        return rows;
    }
    void Reboot(stickguard::SessionOptions options) {
        // The old session is destroyed before the new one is built, so the two never exist side by
        // side.
        session.reset();
        session = std::make_unique<stickguard::GameSession>(std::move(options));
        std::string error;
        ASSERT_TRUE(session->Start(error)) << error;
        CloseWelcomePanel();
    }
};

TEST_F(CloudSave, TheStartOpensTheSavedGameAndWritesNothing) {
    auto* saver = Find("cloudButton")->GetComponent<stickguard::CloudSaver>();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->firstTime, 1);
    ASSERT_TRUE(saver->currentGame.has_value());
    EXPECT_EQ(saver->currentGame->name, "MySaveGame");
    // Opening the saved game must not create the folder; only a commit may do that.
    EXPECT_FALSE(fs::exists(CloudDir()));
}

TEST_F(CloudSave, ASaveReportsOnlyOnceTheCommitIsConfirmed) {
    record().playerCash = 4321.5;
    record().playerLevel = 12;
    OpenPanel();
    ASSERT_TRUE(Press("cloudSaveButton"));
    EXPECT_EQ(Status(), "");
    session->Tick();  // the open has answered; the commit is on its way
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Active("panell"));
    // After one tick the open has answered but no file exists, so a "Game saved." at this point
    // would be premature.
    EXPECT_FALSE(CloudCopy());
    session->Tick();
    EXPECT_EQ(Status(), "Game saved.");
    EXPECT_FALSE(Active("panell"));

    const std::optional<SavedGameCopy> copy = CloudCopy();
    ASSERT_TRUE(copy);
    // With no earlier copy the played time starts at zero, and one commit adds 60,000 ms.
    EXPECT_EQ(copy->playedTimeMs, 60'000);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // time after it open.
    EXPECT_EQ(copy->description.rfind("Saved at: ", 0), 0u) << copy->description;
    std::string error;
    const std::optional<SaveData> data = stickguard::DeserializeSaveData(copy->data, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->playerCash, 4321.5);
    EXPECT_EQ(data->playerLevel, 12);
    // The cloud record carries one day more than the device's record, which keeps its own value.
    EXPECT_EQ(data->maxDay, record().maxDay + 1);
}

TEST_F(CloudSave, EveryCommitAddsExactlyOneMinuteAlsoPastTheFirstHour) {
    // The copy starts at 3,570,000 ms, or 59 min 30 s. One more minute gives 3,630,000, which is 1
    // h 0 min 30 s, so the first save already crosses the hour and the next two go on beyond it.
    PutCloudCopy(FromRecord(), 59 * 60'000 + 30'000);
    for (int64_t expected : {3'630'000, 3'690'000, 3'750'000}) {
        SaveFromPanel();
        ASSERT_EQ(Status(), "Game saved.");
        EXPECT_EQ(CloudCopy()->playedTimeMs, expected);
    }
}

TEST_F(CloudSave, TheDescriptionCarriesTheLocalTimeInTheDeviceCulture) {
    const ScopedEnv zone("TZ", "UTC");
    struct Case {
        const char* locale;
        const char* description;
    };
    // 1,800,005,220 s is 2027-01-15 09:27:00 UTC.
    for (const Case& c :
         {Case{"C", "Saved at: 01/15/2027 09:27:00"}, Case{"de_DE.UTF-8", "Saved at: 15.01.2027 09:27:00"},
          Case{"en_US.UTF-8", "Saved at: 1/15/2027 9:27:00 AM"}}) {
        SCOPED_TRACE(c.locale);
        const ScopedEnv locale("LC_ALL", c.locale);
        fs::remove_all(CloudDir());
        // The session is started anew in each round, after the zone and locale are set, so nothing
        // it may have read under the previous locale carries over.
        session.reset();
        Boot(1'800'005'220.0);
        SaveFromPanel();
        ASSERT_TRUE(CloudCopy());
        EXPECT_EQ(CloudCopy()->description, c.description);
    }
}

TEST_F(CloudSave, AFailedOpenOrCommitSaysSoAndKeepsThePanel) {
    // The cloud folder would have to be made inside a file: the open finds no saved game, the commit
    // cannot be written.
    std::ofstream(dir.path / "taken") << "a file";
    stickguard::SessionOptions options = stickguard::testing::OfflineSessionOptions(dir);
    // The offline options are the base, so the service has to be switched on here; otherwise the
    // save would stop at the sign-in and not reach the folder.
    options.offline = false;
    options.cloudDir = (dir.path / "taken" / "cloud").string();
    Reboot(options);
    {
        // The capture begins after the reboot, so the line found below comes from the save and not
        // from the start. The block ends it before the next session is made.
        LogCapture log;
        SaveFromPanel();
        EXPECT_EQ(Status(),
                  "The game could not be saved to the cloud. Your progress on this device is safe.");
        EXPECT_TRUE(Active("panell"));
        EXPECT_TRUE(log.Has("cannot be stored"));
    }

    // Offline the service never signs in: the open fails, which the panel tells, and the sign-in button
    // is there to try again.
    session.reset();
    Reboot(stickguard::testing::OfflineSessionOptions(dir));
    SaveFromPanel();
    EXPECT_EQ(Status(), "Sign in to the game service first.");
    EXPECT_TRUE(Active("panell"));
    EXPECT_FALSE(fs::exists(CloudDir()));
    ASSERT_TRUE(Active("panell/signInButton"));
    ASSERT_TRUE(Press("panell/signInButton"));
    session->Tick();
    EXPECT_EQ(Status(), "The sign-in did not work. Try again later.");
}

TEST_F(CloudSave, NothingHappensWhileTheGameServiceIsNotSetUp) {
    // The copy has the record's own level, so a load that did run would be accepted and would
    // overwrite the 99.0 set below.
    PutCloudCopy(FromRecord());
    const std::optional<SavedGameCopy> before = CloudCopy();
    // The flag belongs to the class and not to the session, so it is set back by hand once the
    // ticks are over.
    stickguard::Game::googleLogin = false;
    OpenPanel();
    record().playerCash = 99.0;
    ASSERT_TRUE(Press("cloudSaveButton"));
    ASSERT_TRUE(Press("cloudLoadButton"));
    session->Tick(3);
    stickguard::Game::googleLogin = true;
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Active("panell"));
    // A commit would have added 60,000 ms, so an unchanged played time shows that none was made.
    EXPECT_EQ(CloudCopy()->playedTimeMs, before->playedTimeMs);
    EXPECT_EQ(record().playerCash, 99.0);
}

TEST_F(CloudSave, TheLevelGuardIgnoresALowerLevelAndAppliesAnEqualOneEvenWhenItHasLess) {
    record().playerLevel = 7;
    record().playerCash = 5000.0;
    record().throwItemUnlock[3] = 4;
    record().basicAttack = 80.0;

    // Level 6 against the record's 7 is refused. The huge cash makes a wrongly applied copy show
    // at once.
    SaveData lower = FromRecord();
    lower.playerLevel = 6;
    lower.playerCash = 1e9;
    PutCloudCopy(lower);
    LoadFromPanel();
    EXPECT_EQ(record().playerCash, 5000.0);
    EXPECT_EQ(record().playerLevel, 7);
    EXPECT_EQ(Status(), "");  // ignored without a word
    EXPECT_TRUE(Active("panell"));

    // Level 7 against 7 passes the guard, and the smaller values replace the larger ones: the copy
    // is taken as a whole, without keeping the better value of each field.
    SaveData equal = FromRecord();
    equal.playerCash = 10.0;
    equal.throwItemUnlock[3] = 1;
    equal.basicAttack = 2.0;
    equal.skillPoints = 3;
    PutCloudCopy(equal);
    LoadFromPanel();
    EXPECT_EQ(Status(), "Game loaded.");
    EXPECT_FALSE(Active("panell"));
    EXPECT_EQ(record().playerLevel, 7);
    EXPECT_EQ(record().playerCash, 10.0);
    EXPECT_EQ(record().throwItemUnlock[3], 1);
    EXPECT_EQ(record().basicAttack, 2.0);
    EXPECT_EQ(record().skillPoints, 3);

    SaveData higher = FromRecord();
    higher.playerLevel = 30;
    PutCloudCopy(higher);
    LoadFromPanel();
    EXPECT_EQ(record().playerLevel, 30);
}

TEST_F(CloudSave, ALoadTakesTheTimeOfTheLoadAndLeavesWhatItNeverReadsBack) {
    record().language = "pl";
    ASSERT_TRUE(session->saveStore().SetString("language", "pl"));
    record().showedStartTip = true;
    record().playerAbuse = 0;
    record().savedCheatTime = 1'800'000'000;
    // This is a copy by value, so it keeps the old values while the load changes the live record.
    const stickguard::PlayerStatsInstance before = record();

    SaveData cloud = FromRecord();
    // The higher level gets the copy past the level guard. The fields after it differ from the
    // device's values, so each one shows whether the load took it.
    cloud.playerLevel = before.playerLevel + 2;
    cloud.lastTime = 1'000;
    cloud.language = "de";
    cloud.guiActivated = 5;
    cloud.playerAbuse = 1;
    cloud.savedCheatTime = 42;
    cloud.maxDay = 9;
    cloud.experienceForNextLevel = 77;
    cloud.priceMultipler = 0.5f;
    cloud.sfxVolume = 0.25f;
    cloud.rateGame = true;
    PutCloudCopy(cloud);
    LoadFromPanel();
    ASSERT_EQ(Status(), "Game loaded.");

    const int32_t loadTime = game().GetActualTime();
    // The clock may move on by a second between the load and the reading above, hence the
    // tolerance. The cloud's 1,000 would be far outside it.
    EXPECT_NEAR(static_cast<double>(record().lastTime), loadTime, 1.0);
    EXPECT_NEAR(session->saveStore().GetInt("lastTime", 0), loadTime, 1.0);
    EXPECT_TRUE(record().showedStartTip);
    EXPECT_EQ(record().language, "pl");
    EXPECT_EQ(record().guiActivated, 0);  // the panel has closed and the welcome panel stays closed
    EXPECT_FALSE(Active("welcomePanel"));
    EXPECT_EQ(record().playerAbuse, 0);
    EXPECT_EQ(record().savedCheatTime, before.savedCheatTime);
    EXPECT_EQ(record().maxDay, before.maxDay);
    EXPECT_EQ(record().experienceForNextLevel, before.experienceForNextLevel);
    EXPECT_EQ(record().priceMultipler, before.priceMultipler);
    // What it does read back.
    EXPECT_EQ(record().playerLevel, cloud.playerLevel);
    EXPECT_EQ(record().sfxVolume, 0.25f);
    EXPECT_TRUE(record().rateGame);
}

TEST_F(CloudSave, ADamagedOrForeignCopyLogsAndChangesNothing) {
    record().playerCash = 777.0;
    // Record and store are brought into line first, and the panel is opened before the snapshots,
    // so that neither step counts as a change made by a refused load.
    stickguard::PlayerStats::Instance2->SavePlayerStats();
    OpenPanel();
    const std::string recordBefore = stickguard::RecordToJson(record());
    const std::vector<std::string> storedBefore = StoredRows();

    std::vector<uint8_t> whole = stickguard::SerializeSaveData(FromRecord());
    SaveData outside = FromRecord();
    // Both of these copies decode well and fail only on content: 9 lies outside -1 to 7, and the
    // array has 3 of its 15 values. They show that the check comes before the first field is
    // written.
    outside.actualShield = 9;
    SaveData shortArray = FromRecord();
    shortArray.otherUpgradesUnlock.resize(3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.begin() + 700),
         "Failed to read binary data: "},
        {"damaged",
         [&] {
             std::vector<uint8_t> bytes = whole;
             bytes[0] = 0x42;
             return bytes;
         }(),
         "Failed to read binary data: the data does not start with a serialization header"},
        {"an index outside the content", stickguard::SerializeSaveData(outside),
         "actualShield 9 is outside -1 to 7"},
        {"an array shorter than the game's", stickguard::SerializeSaveData(shortArray),
         "otherUpgradesUnlock has 3 values, not 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutCloudBytes(c.bytes);
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        LogCapture log;
        LoadFromPanel();
        EXPECT_TRUE(log.Has(c.logged)) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_EQ(stickguard::RecordToJson(record()), recordBefore);
        EXPECT_EQ(StoredRows(), storedBefore);
        EXPECT_EQ(Status(), "");
        EXPECT_TRUE(Active("panell"));
    }
}

TEST_F(CloudSave, ALoadBeforeAnySaveSaysThereIsNothingToLoad) {
    OpenPanel();
    const std::string recordBefore = stickguard::RecordToJson(record());
    LoadFromPanel();
    EXPECT_EQ(Status(), "There is no game in the cloud yet.");
    EXPECT_EQ(stickguard::RecordToJson(record()), recordBefore);
}

TEST_F(CloudSave, ASaveThenALoadOnAnotherMachineBringsTheProgressAcross) {
    record().playerLevel = 9;
    record().playerCash = 123456.75;
    record().chosedClass = {0, 0};
    record().otherUpgradesUnlock[2] = 3;
    SaveFromPanel();
    ASSERT_EQ(Status(), "Game saved.");

    // Another machine: a fresh data directory that shares the cloud folder.
    testsupport::TempDir other;
    stickguard::SessionOptions options = stickguard::testing::OfflineSessionOptions(other);
    options.offline = false;
    // The path comes from the fixture's own directory and not from the new one, so the copy saved
    // above is what the second machine finds.
    options.cloudDir = CloudDir().string();
    Reboot(options);
    // Level 0 proves that the new machine did not pick up the old store, and it lets the level 9
    // copy pass the guard.
    EXPECT_EQ(record().playerLevel, 0);
    LoadFromPanel();
    EXPECT_EQ(Status(), "Game loaded.");
    EXPECT_EQ(record().playerLevel, 9);
    EXPECT_EQ(record().playerCash, 123456.75);
    EXPECT_EQ(record().otherUpgradesUnlock[2], 3);
    session.reset();  // before `other` goes
}

}  // namespace
