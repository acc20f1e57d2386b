// The game's face on the store: reads that fail give defaults with one line, writes give a result, a load
// that cannot read the store starts from the defaults and saves nothing, and a refused save names its
// first cause.
#include <gtest/gtest.h>

#include "game/state/SaveLoad.h"
#include "game/state/SaveStore.h"
#include "game/state/StoredKeys.h"
#include "platform/TestSupport.h"
#include "platform/device/Culture.h"
#include "state/RecordSamples.h"
#include "state/ScriptedStore.h"

namespace {

using stickguard::PlayerStatsInstance;
using stickguard::SaveStore;
using testsupport::LogCapture;
using testsupport::ScriptedStore;

// Members are built in the order they are declared, and face is built from the other two, so it
// has to stay last. The tests reach the store's content through Inner() and set refusals on store
// itself, while face is the object under test.
class SaveStoreTest : public ::testing::Test {
  protected:
    const platform::Culture culture;
    ScriptedStore store;
    SaveStore face{store, culture};
};

// Nothing throws through SaveStore here: a failing read looks like a missing key. Five refused
// calls on two keys give two log lines, so a value asked for again and again cannot flood the log.
TEST_F(SaveStoreTest, AReadTheStoreRefusesLogsOncePerKeyAndGivesTheDefault) {
    store.Inner().SetString("language", "pl");
    store.Inner().SetInt("checkTime", 5);
    store.refusedReads = {"language", "checkTime"};
    LogCapture log;
    EXPECT_FALSE(face.HasKey("language"));
    EXPECT_FALSE(face.HasKey("language"));
    EXPECT_EQ(face.GetString("language", "en"), "en");
    EXPECT_EQ(face.GetInt("checkTime", -3), -3);
    EXPECT_EQ(face.GetFloat("checkTime", 0.5f), 0.5f);
    EXPECT_EQ(log.Count("\"language\""), 1u);
    EXPECT_EQ(log.Count("\"checkTime\""), 1u);
    EXPECT_EQ(log.lines.size(), 2u);
    // A failure is not remembered as an answer: once the store reads again, the same calls give
    // the stored values.
    store.refusedReads.clear();
    EXPECT_TRUE(face.HasKey("language"));
    EXPECT_EQ(face.GetInt("checkTime", -3), 5);
}

TEST_F(SaveStoreTest, AWriteGivesAResultTheCallerCanTest) {
    store.refusedWrites = {"checkTime"};
    const stickguard::StoreResult refused = face.SetInt("checkTime", 7);
    EXPECT_FALSE(refused);
    // The error carries the store's own text, so the caller can report the cause and not just the
    // failure.
    EXPECT_NE(refused.error.find("refused by test"), std::string::npos) << refused.error;
    EXPECT_FALSE(store.Inner().HasKey("checkTime"));
    const stickguard::StoreResult taken = face.SetString("language", "de");
    EXPECT_TRUE(taken);
    EXPECT_TRUE(taken.error.empty());
    EXPECT_EQ(store.Inner().GetString("language", ""), "de");
    EXPECT_TRUE(face.SetFloat("volume", 0.25f));
}

// Busy is a passing state, so it is retried without a log line and leaves saving enabled, unlike
// the failures in the next test.
TEST_F(SaveStoreTest, ALoadRetriesWhileTheStoreIsBusy) {
    ASSERT_TRUE(stickguard::SavePlayerStats(store, testsupport::RecordOfGeneration(3), 30, culture));
    store.busyReads = 2;  // two attempts find it busy, the third reads
    PlayerStatsInstance loaded;
    LogCapture log;
    EXPECT_TRUE(face.Load(loaded));
    EXPECT_TRUE(log.lines.empty());
    testsupport::ExpectSameSavedFields(loaded, testsupport::RecordOfGeneration(3));
    EXPECT_TRUE(face.savingEnabled());
}

// Where LoadPlayerStats throws and leaves the record alone, SaveStore::Load returns false and
// fills in the defaults. It also turns saving off, since a later save would put those defaults
// over progress that is still in the store.
TEST_F(SaveStoreTest, ALoadThatCannotReadStartsFromTheDefaultsAndSavesNothing) {
    struct Case {
        const char* name;
        std::function<void(ScriptedStore&)> spoil;
    };
    const Case cases[] = {
        {"a read that fails", [](ScriptedStore& s) { s.refusedReads = {"basicAttack"}; }},
        {"busy beyond every attempt", [](ScriptedStore& s) { s.busyReads = 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own pair, because a failed load disables saving for that face.
        ScriptedStore scripted;
        SaveStore scriptedFace(scripted, culture);
        ASSERT_TRUE(stickguard::SavePlayerStats(scripted, testsupport::RecordOfGeneration(4), 40, culture));
        c.spoil(scripted);
        const size_t writesBefore = scripted.writes.size();

        PlayerStatsInstance r = testsupport::RecordOfGeneration(9);
        PlayerStatsInstance defaults = r;
        stickguard::ApplyStoredDefaults(defaults);
        LogCapture log;
        EXPECT_FALSE(scriptedFace.Load(r));
        testsupport::ExpectSameSavedFields(r, defaults);
        EXPECT_EQ(r.weaponGivedClickGain, 1.0) << "the key table's default, not the constructor's 0";
        EXPECT_EQ(r.sfxVolume, 0.7f);
        // One line for the whole load, even when several busy attempts came before it.
        EXPECT_EQ(log.lines.size(), 1u);

        EXPECT_FALSE(scriptedFace.savingEnabled());
        EXPECT_FALSE(scriptedFace.Save(r, 99));
        EXPECT_EQ(scripted.writes.size(), writesBefore) << "nothing is written over the stored save";
        scripted.refusedReads.clear();
        scripted.busyReads = 0;
        PlayerStatsInstance stored;
        // Goes past the face to read the store directly, and finds generation 4 as it was saved.
        stickguard::LoadPlayerStats(scripted, stored, culture);
        testsupport::ExpectSameSavedFields(stored, testsupport::RecordOfGeneration(4));
    }
}

TEST_F(SaveStoreTest, ARefusedSaveNamesItsFirstCause) {
    for (const char* refused :
         {"menuFade", "itemunlock", "actualCash", "leftTrainingTime_lowBits", "showedStartTip"}) {
        SCOPED_TRACE(refused);
        ScriptedStore scripted;
        SaveStore scriptedFace(scripted, culture);
        scripted.refusedWrites = {refused};
        LogCapture log;
        // The same text must appear in the result, in the single log line and in firstSaveError(),
        // whichever of the keys is refused.
        const stickguard::StoreResult result = scriptedFace.Save(testsupport::RecordOfGeneration(1), 5);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("refused by test"), std::string::npos) << result.error;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find("refused by test"), std::string::npos) << log.lines[0].text;
        EXPECT_EQ(log.lines[0].text.find("earlier"), std::string::npos) << log.lines[0].text;
        EXPECT_TRUE(scriptedFace.saveFailed());
        EXPECT_EQ(scriptedFace.firstSaveError(), result.error);
        // Writes made before the refusal are undone. For "showedStartTip" that is 49 entries, as
        // leftTrainingTime takes two.
        EXPECT_TRUE(scripted.Inner().Entries().empty());
    }
}

}  // namespace
