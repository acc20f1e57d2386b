/*
 * Checks how the player record travels through the preference store: what SavePlayerStats writes,
 * what LoadPlayerStats reads back, and what happens when entries are missing, damaged or refused.
 * SqlitePrefStore serves where the stored values matter, and ScriptedStore where the order of
 * calls or a refused key matters. RecordOfGeneration turns a number into a full record, so a mix
 * of two saves shows up as fields of the wrong generation. Two handwritten lists, one in save
 * order and one in load order, are the yardstick for both the recorded calls and the game's own
 * key table. A new stored key therefore has to be added to these lists as well as to the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "game/state/RecordFields.h"
#include "game/state/SaveLoad.h"
#include "game/state/SaveStore.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredValues.h"
#include "platform/TestSupport.h"
#include "platform/device/Culture.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/RecordSamples.h"
#include "state/ScriptedStore.h"

namespace {

using platform::Culture;
using platform::PrefKind;
using stickguard::LoadPlayerStats;
using stickguard::PlayerStatsInstance;
using stickguard::SavePlayerStats;
using testsupport::LogCapture;

// The 49 saved keys in save order, with the kind each one has in the store.
const std::vector<std::pair<std::string, PrefKind>>& SavedKeys() {
    // The strings are the names the values lie under in the store, so their odd spellings have to
    // stay: a corrected key would no longer find what was saved. The kind is the store's, not the
    // record's: flags such as menuFade are Int, while int arrays and double values such as
    // actualCash are String.
    static const std::vector<std::pair<std::string, PrefKind>> keys = {
        {"menuFade", PrefKind::Int},
        {"lowerSettings", PrefKind::Int},
        {"particlesEnabled", PrefKind::Int},
        {"sfxVolume", PrefKind::Float},
        {"musicVolume", PrefKind::Float},
        {"idleGainBoost", PrefKind::Float},
        {"lastTime", PrefKind::Int},
        {"actualthrowitem", PrefKind::Int},
        {"actualStickmen", PrefKind::Int},
        {"actualCharWeapon", PrefKind::Int},
        {"actualHelmet", PrefKind::Int},
        {"actualEnemy", PrefKind::Int},
        {"showedInformations", PrefKind::Int},
        {"itemunlock", PrefKind::String},
        {"stikcmanUnlock", PrefKind::String},
        {"shieldUnlock", PrefKind::String},
        {"charWeaponUnlock", PrefKind::String},
        {"charHelmetUnlock", PrefKind::String},
        {"otherUpgradesUnlock", PrefKind::String},
        {"trainingDone", PrefKind::String},
        {"actualItemLevel", PrefKind::String},
        {"actualCash", PrefKind::String},
        {"weaponclickgain", PrefKind::String},
        {"weaponidlegain", PrefKind::String},
        {"stickmanGivedClickGain", PrefKind::String},
        {"stickmanGivedIdleGain", PrefKind::String},
        {"shieldGivedDefense", PrefKind::String},
        {"shieldGivedBlock", PrefKind::Float},
        {"actualShield", PrefKind::Int},
        {"charWeaponGivedAttack", PrefKind::String},
        {"charWeaponGivedCrict", PrefKind::Float},
        {"helmetLowerEnemyCrit", PrefKind::Float},
        {"helmetGivedDefense", PrefKind::String},
        {"clickGainBoost", PrefKind::Float},
        {"actualExperience", PrefKind::Int},
        {"playerLevel", PrefKind::Int},
        {"dailyRewardDay", PrefKind::Int},
        {"skillPoints", PrefKind::Int},
        {"basicAttack", PrefKind::String},
        {"basicDefense", PrefKind::String},
        {"basicCritic", PrefKind::Float},
        {"basicBlock", PrefKind::Float},
        {"trainingInProgress", PrefKind::Int},
        {"leftTrainingTime", PrefKind::Int},  // stored as _lowBits and _highBits
        {"trainingIndexInProgress", PrefKind::Int},
        {"actualSpecializationChose", PrefKind::Int},
        {"chosedClass", PrefKind::String},
        {"rateGame", PrefKind::Int},
        {"showedStartTip", PrefKind::Int},
    };
    return keys;
}

// The 51 keys in load order.
const std::vector<std::string> loadOrder = {"sfxVolume",
                                            "musicVolume",
                                            "menuFade",
                                            "lowerSettings",
                                            "particlesEnabled",
                                            "language",
                                            "idleGainBoost",
                                            "lastTime",
                                            "checkTime",
                                            "actualItemLevel",
                                            "actualthrowitem",
                                            "actualStickmen",
                                            "actualShield",
                                            "actualSpecializationChose",
                                            "actualCharWeapon",
                                            "actualHelmet",
                                            "itemunlock",
                                            "stikcmanUnlock",
                                            "shieldUnlock",
                                            "charWeaponUnlock",
                                            "charHelmetUnlock",
                                            "otherUpgradesUnlock",
                                            "trainingDone",
                                            "chosedClass",
                                            "actualCash",
                                            "weaponclickgain",
                                            "weaponidlegain",
                                            "stickmanGivedClickGain",
                                            "stickmanGivedIdleGain",
                                            "shieldGivedDefense",
                                            "shieldGivedBlock",
                                            "charWeaponGivedAttack",
                                            "charWeaponGivedCrict",
                                            "helmetLowerEnemyCrit",
                                            "helmetGivedDefense",
                                            "clickGainBoost",
                                            "actualExperience",
                                            "playerLevel",
                                            "dailyRewardDay",
                                            "skillPoints",
                                            "basicAttack",
                                            "basicDefense",
                                            "basicCritic",
                                            "basicBlock",
                                            "actualEnemy",
                                            "trainingInProgress",
                                            "leftTrainingTime",
                                            "trainingIndexInProgress",
                                            "showedInformations",
                                            "rateGame",
                                            "showedStartTip"};

// The keys in the order first touched, with the two halves of a 64-bit entry counted as its key.
std::vector<std::string> FirstTouched(const std::vector<std::string>& calls) {
    // Cuts the half suffixes first and then keeps a key only if it is not in the list yet. Writing
    // leftTrainingTime_lowBits and leftTrainingTime_highBits thus gives one leftTrainingTime, and
    // a key that is touched several times counts at its first place.
    std::vector<std::string> order;
    // Taken by value because the suffix is cut from this copy; the recorded calls keep their full
    // names.
    for (std::string key : calls) {
        for (const char* suffix : {"_lowBits", "_highBits"}) {
            // For leftTrainingTime_lowBits, 24 characters less the 8 of the suffix leave the 16 of
            // leftTrainingTime.
            if (key.ends_with(suffix)) key.resize(key.size() - std::string_view(suffix).size());
        }
        if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
    }
    return order;
}

// GoogleTest builds a new fixture for each test, so nothing stored by one reaches the next. The
// two cultures stand for the two decimal signs: the English one writes a point, the German one a
// comma.
class SaveLoadTest : public ::testing::Test {
  protected:
    const Culture english = Culture::FromLocaleName("en_US.UTF-8");
    const Culture german = Culture::FromLocaleName("de_DE.UTF-8");
    // Needed only where a store is closed and opened again; the other tests here keep their data
    // in memory or in a ScriptedStore.
    testsupport::TempDir dir;
};

// Two stored fields start with values other than their defaults, which proves that a missing key
// overwrites the field rather than leaving it as it was.
TEST_F(SaveLoadTest, AFirstLoadOnAnEmptyStoreGivesTheDefaults) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    PlayerStatsInstance r;
    r.sfxVolume = 0.1f;  // whatever the record held before
    r.actualShield = 3;
    r.guiActivated = 2;  // not stored: stays
    LogCapture log;
    LoadPlayerStats(*store, r, english);
    // A missing key is the normal state of a first start, so it is not logged. Only entries that
    // are present but unusable give a line.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(store->Entries().empty()) << "loading writes nothing";

    // Zero is not the default everywhere: the volumes and boosts are above it, some indexes start
    // at -1 and actualSpecializationChose at 1. Clearing the record would therefore not give the
    // same result as this load.
    EXPECT_EQ(r.sfxVolume, 0.7f);
    EXPECT_EQ(r.musicVolume, 1.0f);
    EXPECT_TRUE(r.menuFade);
    EXPECT_FALSE(r.lowerSettings);
    EXPECT_TRUE(r.particlesEnabled);
    EXPECT_EQ(r.language, "");
    EXPECT_EQ(r.idleGainBoost, 1.0f);
    EXPECT_EQ(r.lastTime, 0);
    // This field is filled from the key "checkTime". Field and key names differ in other places
    // too: playerCash is stored as "actualCash" and throwItemUnlock as "itemunlock".
    EXPECT_EQ(r.savedCheatTime, 0);
    // Without an entry an array still gets its full length in zeros, here six, so code that
    // indexes it after the load finds every element.
    EXPECT_EQ(r.actualItemLevel, std::vector<int32_t>(6, 0));
    EXPECT_EQ(r.actualThrowItem, 0);
    EXPECT_EQ(r.actualStickmen, 0);
    EXPECT_EQ(r.actualShield, -1);
    EXPECT_EQ(r.actualSpecializationChose, 1);
    EXPECT_EQ(r.actualCharWeapon, -1);
    EXPECT_EQ(r.actualHelmet, -1);
    EXPECT_EQ(r.throwItemUnlock, std::vector<int32_t>(17, 0));
    EXPECT_EQ(r.stikcmanUnlock, std::vector<int32_t>(7, 0));
    EXPECT_EQ(r.shieldUnlock, std::vector<int32_t>(8, 0));
    EXPECT_EQ(r.charWeaponUnlock, std::vector<int32_t>(8, 0));
    EXPECT_EQ(r.charHelmetUnlock, std::vector<int32_t>(8, 0));
    EXPECT_EQ(r.otherUpgradesUnlock, std::vector<int32_t>(15, 0));
    EXPECT_EQ(r.trainingDone, std::vector<int32_t>(4, 0));
    EXPECT_EQ(r.chosedClass, std::vector<int32_t>(2, 0));
    EXPECT_EQ(r.playerCash, 0.0);
    EXPECT_EQ(r.weaponGivedClickGain, 1.0);
    EXPECT_EQ(r.weaponGivedIdleGain, 0.0);
    EXPECT_EQ(r.stickmanGivedClickGain, 1.0);
    EXPECT_EQ(r.stickmanGivedIdleGain, 0.0);
    EXPECT_EQ(r.shieldGivedDefense, 0.0);
    EXPECT_EQ(r.shieldGivedBlock, 0.0f);
    EXPECT_EQ(r.charWeaponGivedAttack, 0.0);
    EXPECT_EQ(r.charWeaponGivedCrict, 0.0f);
    EXPECT_EQ(r.helmetLowerEnemyCrit, 0.0f);
    EXPECT_EQ(r.helmetGivedDefense, 0.0);
    EXPECT_EQ(r.clickGainBoost, 1.0f);
    EXPECT_EQ(r.actualExperience, 0);
    EXPECT_EQ(r.playerLevel, 0);
    EXPECT_EQ(r.dailyRewardDay, 0);
    EXPECT_EQ(r.skillPoints, 0);
    EXPECT_EQ(r.basicAttack, 0.0);
    EXPECT_EQ(r.basicDefense, 0.0);
    EXPECT_EQ(r.basicCritic, 0.0f);
    EXPECT_EQ(r.basicBlock, 0.0f);
    EXPECT_EQ(r.actualEnemy, 0);
    EXPECT_FALSE(r.trainingInProgress);
    EXPECT_EQ(r.leftTrainingTime, 0);
    EXPECT_EQ(r.trainingIndexInProgress, -1);
    EXPECT_EQ(r.showedInformations, 0);
    EXPECT_FALSE(r.rateGame);
    EXPECT_FALSE(r.showedStartTip);
    EXPECT_EQ(r.guiActivated, 2);
}

// The inner block destroys the first store before the second is opened on the same directory, so
// the values compared must have come from disk and not from memory shared by the two.
TEST_F(SaveLoadTest, ASaveComesBackWholeInAFreshStore) {
    const PlayerStatsInstance saved = testsupport::RecordOfGeneration(7);
    const int32_t pauseTime = 1766480000;
    {
        auto store = platform::SqlitePrefStore::OpenInDataDir(dir.path);
        EXPECT_TRUE(SavePlayerStats(*store, saved, pauseTime, english));
        // Written by their owners at once, not by the save.
        store->SetString("language", "pl");
        store->SetInt("checkTime", 1766400000);
    }
    auto store = platform::SqlitePrefStore::OpenInDataDir(dir.path);
    PlayerStatsInstance loaded;
    loaded.idleGain = 42.0;  // derived values are not stored and stay as they were
    LogCapture log;
    LoadPlayerStats(*store, loaded, english);
    EXPECT_TRUE(log.lines.empty());
    testsupport::ExpectSameSavedFields(loaded, saved);
    // Checked against pauseTime because the save takes this value from its argument, not from the
    // record it is given.
    EXPECT_EQ(loaded.lastTime, pauseTime) << "lastTime holds the clock of the save";
    EXPECT_EQ(loaded.language, "pl");
    EXPECT_EQ(loaded.savedCheatTime, 1766400000);
    EXPECT_EQ(loaded.idleGain, 42.0);
    EXPECT_TRUE(loaded.trainingInProgress);
    // The value lies above 2147483647, the largest signed 32-bit number. A load that took the low
    // half alone as a signed number would give 3000000007 - 4294967296 = -1294967289, so this
    // catches a wrong joining of the halves.
    EXPECT_EQ(loaded.leftTrainingTime, 3000000007LL);
}

// ScriptedStore records each write by key, which lets the order be compared as well as the
// content. The order and the kinds are checked apart, since Entries() tells the kinds but not when
// each key was written.
TEST_F(SaveLoadTest, TheSaveWritesTheFortyNineKeysInOrderWithTheirKinds) {
    testsupport::ScriptedStore store;
    ASSERT_TRUE(SavePlayerStats(store, testsupport::RecordOfGeneration(3), 100, english));

    std::vector<std::string> expectedOrder;
    for (const auto& [key, kind] : SavedKeys()) expectedOrder.push_back(key);
    EXPECT_EQ(FirstTouched(store.writes), expectedOrder);
    // FirstTouched drops repeats, so the raw count is needed too: 48 keys with one write each plus
    // two halves make 50, and a key written twice would give 51.
    EXPECT_EQ(store.writes.size(), 50u) << "49 keys, one of them in two halves";

    std::map<std::string, PrefKind> kinds;
    for (const platform::PrefEntry& entry : store.Entries()) kinds[entry.key] = entry.Kind();
    EXPECT_EQ(kinds.size(), 50u);
    for (const auto& [key, kind] : SavedKeys()) {
        if (key == "leftTrainingTime") {
            EXPECT_EQ(kinds.at("leftTrainingTime_lowBits"), PrefKind::Int);
            EXPECT_EQ(kinds.at("leftTrainingTime_highBits"), PrefKind::Int);
        } else {
            // Has to stop the test when the key is missing, because at() on the next line would
            // throw.
            ASSERT_TRUE(kinds.count(key)) << key;
            EXPECT_EQ(kinds.at(key), kind) << key;
        }
    }
    // The save must leave these two alone: they are written by others at their own time, and the
    // load reads them all the same.
    EXPECT_FALSE(kinds.count("language"));
    EXPECT_FALSE(kinds.count("checkTime"));
}

// An empty store is enough, since a read is recorded even when it finds nothing. Only the first
// touch of each key is compared, so the number of calls one key takes is left open. The order
// differs from the save order and includes "language" and "checkTime".
TEST_F(SaveLoadTest, TheLoadReadsTheFiftyOneKeysInOrder) {
    testsupport::ScriptedStore store;
    PlayerStatsInstance r;
    LoadPlayerStats(store, r, english);
    EXPECT_EQ(FirstTouched(store.reads), loadOrder);
    EXPECT_TRUE(store.writes.empty());
}

// Double values are stored as text with at most 15 significant digits, so a longer number comes
// back rounded. The values cover rounding, an exact fit, a large and a small exponent and a plain
// fraction.
TEST_F(SaveLoadTest, NumberTextsKeepFifteenDigitsInTheCultureOfTheDevice) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    PlayerStatsInstance r = testsupport::RecordOfGeneration(1);
    r.playerCash = 12345678901234567.0;          // 17 digits
    r.weaponGivedClickGain = 123456789012345.0;  // 15 digits: exact
    r.basicAttack = 1e20;
    r.basicDefense = 1234.5;
    r.helmetGivedDefense = 1.5e-7;

    ASSERT_TRUE(SavePlayerStats(*store, r, 0, german));
    // The 17 digits 12345678901234567 are cut to 15, and the last one kept rises from 5 to 6
    // because 67 follows it. That is why the load below expects 12345678901234600.
    EXPECT_EQ(store->GetString("actualCash", ""), "1,23456789012346E+16");
    EXPECT_EQ(store->GetString("weaponclickgain", ""), "123456789012345");
    EXPECT_EQ(store->GetString("basicAttack", ""), "1E+20");
    EXPECT_EQ(store->GetString("basicDefense", ""), "1234,5");
    // The exponent has at least two digits, so -7 is written as E-07.
    EXPECT_EQ(store->GetString("helmetGivedDefense", ""), "1,5E-07");

    // The texts were written with a comma, yet they must read the same under both cultures, as a
    // player may change the device language between two starts. Under the English culture "1234,5"
    // has to give 1234.5 and not 12345 with the comma taken as a group sign.
    for (const Culture* culture : {&german, &english}) {
        PlayerStatsInstance loaded;
        LoadPlayerStats(*store, loaded, *culture);
        EXPECT_EQ(loaded.playerCash, 12345678901234600.0);
        EXPECT_EQ(loaded.weaponGivedClickGain, 123456789012345.0);
        EXPECT_EQ(loaded.basicAttack, 1e20);
        EXPECT_EQ(loaded.basicDefense, 1234.5);
        EXPECT_EQ(loaded.helmetGivedDefense, 1.5e-7);
    }

    // The same in the other direction: this save replaces the comma texts with point texts, which
    // are then read under the German culture.
    ASSERT_TRUE(SavePlayerStats(*store, r, 0, english));
    EXPECT_EQ(store->GetString("basicDefense", ""), "1234.5");
    PlayerStatsInstance loaded;
    LoadPlayerStats(*store, loaded, german);
    EXPECT_EQ(loaded.basicDefense, 1234.5) << "a text written with a point reads under a comma culture";
}

// SaveStore gets its culture once, at construction, and its Save and Load take none. The comma in
// "2,5" shows that this culture reaches the number text.
TEST_F(SaveLoadTest, TheStoreFaceUsesTheCultureItIsGiven) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    stickguard::SaveStore face(*store, german);
    PlayerStatsInstance r = testsupport::RecordOfGeneration(1);
    r.playerCash = 2.5;
    EXPECT_TRUE(face.Save(r, 5));
    EXPECT_EQ(store->GetString("actualCash", ""), "2,5");
    PlayerStatsInstance loaded;
    face.Load(loaded);
    EXPECT_EQ(loaded.playerCash, 2.5);
}

TEST_F(SaveLoadTest, ANumberTextThatCannotBeReadKeepsItsDefault) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    store->SetString("actualCash", "lots of money");
    // A text with two points is refused as a whole. Reading its start as 1.2 would show below,
    // where the default 1.0 is expected.
    store->SetString("weaponclickgain", "1.2.3");
    store->SetString("basicAttack", "");
    // A good entry after the bad ones: a damaged text costs only its own field, and the load goes
    // on with the remaining keys.
    store->SetString("basicDefense", "250");
    PlayerStatsInstance r;
    LogCapture log;
    LoadPlayerStats(*store, r, english);
    EXPECT_EQ(r.playerCash, 0.0);
    EXPECT_EQ(r.weaponGivedClickGain, 1.0);
    EXPECT_EQ(r.basicAttack, 0.0);
    EXPECT_EQ(r.basicDefense, 250.0);
    // One line for each of the three bad texts; the fourth, "250", adds none.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.Count("\"actualCash\""), 1u);
    EXPECT_EQ(log.Count("\"weaponclickgain\""), 1u);
    EXPECT_EQ(log.Count("\"basicAttack\""), 1u);
}

// The game indexes these arrays by fixed sizes, so the load has to deliver exactly those lengths
// whatever is stored. Too short, present but without elements, too long and damaged are each tried
// on an array of their own.
TEST_F(SaveLoadTest, ShortArraysArePaddedToTheSizesTheGameIndexes) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    {
        stickguard::StoredValues::SetStoredIntArray(*store, "itemunlock", std::vector<int32_t>{5, 6});
        stickguard::StoredValues::SetStoredIntArray(*store, "trainingDone", {});
        stickguard::StoredValues::SetStoredIntArray(*store, "stikcmanUnlock",
                                                    std::vector<int32_t>(9, 4));  // longer: cut
    }
    store->SetString("shieldUnlock", "");  // damaged: reads as empty, then padded

    PlayerStatsInstance r;
    LogCapture log;
    LoadPlayerStats(*store, r, english);
    // The two stored elements keep their places at the front, and the other 15 of the 17 are
    // filled with zeros.
    std::vector<int32_t> items(17, 0);
    items[0] = 5;
    items[1] = 6;
    EXPECT_EQ(r.throwItemUnlock, items);
    // The result equals that of a missing key, but here an entry exists and is too short, so it is
    // logged below.
    EXPECT_EQ(r.trainingDone, std::vector<int32_t>(4, 0));
    EXPECT_EQ(r.shieldUnlock, std::vector<int32_t>(8, 0));
    // Every array keeps the length the game indexes: a longer one is cut to it (its row is kept aside).
    EXPECT_EQ(r.stikcmanUnlock, std::vector<int32_t>(7, 4));
    EXPECT_EQ(log.Count("Corrupt preference file for shieldUnlock"), 1u);
    EXPECT_EQ(log.Count("\"itemunlock\""), 1u);
    EXPECT_EQ(log.Count("\"trainingDone\""), 1u);
    // The damaged entry gives two lines, one for the damage and one for the wrong length. The
    // first names the key without quotes, so this search finds only the second. With the lines of
    // the other three arrays that makes five.
    EXPECT_EQ(log.Count("\"shieldUnlock\""), 1u);
    EXPECT_EQ(log.Count("\"stikcmanUnlock\""), 1u);
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(store->GetString("itemunlock", ""), "AQUAAAAGAAAA") << "the load changes nothing stored";
}

// A save is all or nothing. One write is refused in each round, and the save made before the loop
// must still load in full, with its own lastTime.
TEST_F(SaveLoadTest, ARefusedWriteKeepsThePreviousSaveWhole) {
    testsupport::ScriptedStore store;
    const PlayerStatsInstance first = testsupport::RecordOfGeneration(1);
    ASSERT_TRUE(SavePlayerStats(store, first, 111, english));

    // The refused keys sit at different depths of the save: the first key, an array, a number
    // text, the second half of the 64-bit value and the last key. With "showedStartTip" all the
    // other 48 keys have been written already and must be taken back.
    for (const char* refused :
         {"menuFade", "itemunlock", "actualCash", "leftTrainingTime_highBits", "showedStartTip"}) {
        SCOPED_TRACE(refused);
        store.refusedWrites = {refused};
        LogCapture log;
        EXPECT_FALSE(SavePlayerStats(store, testsupport::RecordOfGeneration(2), 222, english));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);

        // Lifts the refusal so that, after the last round, the same store can show that it still
        // takes a complete save.
        store.refusedWrites.clear();
        PlayerStatsInstance loaded;
        LoadPlayerStats(store, loaded, english);
        testsupport::ExpectSameSavedFields(loaded, first);
        // lastTime is the seventh key written, so in the later rounds 222 had already been handed
        // to the store before the refusal. Seeing 111 proves that it was undone.
        EXPECT_EQ(loaded.lastTime, 111);
    }
    EXPECT_TRUE(SavePlayerStats(store, testsupport::RecordOfGeneration(2), 222, english));
    PlayerStatsInstance loaded;
    LoadPlayerStats(store, loaded, english);
    testsupport::ExpectSameSavedFields(loaded, testsupport::RecordOfGeneration(2));
}

// A store that fails is treated differently from a bad text: LoadPlayerStats throws instead of
// using a default. The record must be untouched then, so values may be put into it only after the
// last read has succeeded.
TEST_F(SaveLoadTest, AStoreThatCannotBeReadLeavesTheRecordAlone) {
    testsupport::ScriptedStore store;
    ASSERT_TRUE(SavePlayerStats(store, testsupport::RecordOfGeneration(4), 1, english));
    // This is the 41st key in load order, so 40 keys have been read by the time the load fails.
    // Copying them into the record one by one would leave a mix of generations 4 and 9.
    store.refusedReads = {"basicAttack"};
    PlayerStatsInstance r = testsupport::RecordOfGeneration(9);
    EXPECT_THROW(LoadPlayerStats(store, r, english), platform::PrefStoreError);
    testsupport::ExpectSameSavedFields(r, testsupport::RecordOfGeneration(9));
}

// The key table is the code's one list; the lists above are the tests' own, written from the rules.
TEST_F(SaveLoadTest, TheKeyTableMatchesTheTestsOwnListOfKeys) {
    std::vector<std::string> tableLoadOrder;
    for (const stickguard::StoredKey& row : stickguard::StoredKeys()) tableLoadOrder.emplace_back(row.key);
    EXPECT_EQ(tableLoadOrder, loadOrder);

    std::vector<std::string> tableSaveOrder;
    // The qualified name is the game's list, which gives pointers to table rows in save order. The
    // unqualified SavedKeys() further down is the handwritten list of this file; mixing them up
    // would compare a list with itself.
    for (const stickguard::StoredKey* row : stickguard::SavedKeys()) tableSaveOrder.emplace_back(row->key);
    std::vector<std::string> expectedSaveOrder;
    for (const auto& [key, kind] : SavedKeys()) expectedSaveOrder.push_back(key);
    EXPECT_EQ(tableSaveOrder, expectedSaveOrder);

    // Each row's kind in the store, and its record field by the record's own field list.
    auto storeKind = [](stickguard::StoredEncoding encoding) {
        using E = stickguard::StoredEncoding;
        switch (encoding) {
            case E::Float:
                return PrefKind::Float;
            case E::String:
            case E::IntArray:
            case E::NumberText:
                return PrefKind::String;
            // All the other encodings count as Int, including the 64-bit value, whose halves are
            // both Int entries. A new encoding that is stored as anything else needs its own case.
            default:
                return PrefKind::Int;
        }
    };
    for (const auto& [key, kind] : SavedKeys()) {
        const stickguard::StoredKey* row = stickguard::FindStoredKey(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(storeKind(row->encoding), kind) << key;
    }
    PlayerStatsInstance record;
    // Runs over all 51 rows, so it also covers "language" and "checkTime", which the loop over the
    // saved keys leaves out.
    for (const stickguard::StoredKey& row : stickguard::StoredKeys()) {
        // Finds the field twice in the same record, by the row's member pointer and by its name,
        // and compares the addresses. Values would not do, since many fields of a new record are
        // equal. The return type is spelled out because std::visit needs the same one for each
        // member type.
        const void* byTable =
            std::visit([&](auto member) -> const void* { return &(record.*member); }, row.member);
        // Stays null when no field has the row's name, and the comparison then fails, as the
        // address from the table is never null.
        const void* byName = nullptr;
        stickguard::ForEachField(record, [&](const char* name, const auto& value) {
            // The value has to arrive by reference: a copy would have an address of its own and
            // match no field.
            if (row.field == name) byName = &value;
        });
        EXPECT_EQ(byTable, byName) << row.key << " fills " << row.field;
    }
    EXPECT_EQ(stickguard::FindStoredKey("no such key"), nullptr);
}

// Defaults can be reached in two ways, by a load that finds nothing and by ApplyStoredDefaults,
// and both must agree. Both records start as generation 5, so a stored field that one way forgets
// keeps its old value and shows as a difference.
TEST_F(SaveLoadTest, TheTableDefaultsAreWhatAFirstLoadGives) {
    auto store = platform::SqlitePrefStore::OpenInMemory();
    PlayerStatsInstance loaded = testsupport::RecordOfGeneration(5);
    LoadPlayerStats(*store, loaded, english);
    PlayerStatsInstance defaults = testsupport::RecordOfGeneration(5);
    stickguard::ApplyStoredDefaults(defaults);
    testsupport::ExpectSameSavedFields(defaults, loaded);
    EXPECT_EQ(defaults.language, loaded.language);
    EXPECT_EQ(defaults.savedCheatTime, loaded.savedCheatTime);
    EXPECT_EQ(defaults.lastTime, loaded.lastTime);
    // Fixed values as well, because the comparison alone would pass if both ways gave the same
    // wrong default.
    EXPECT_EQ(defaults.weaponGivedClickGain, 1.0);
    EXPECT_EQ(defaults.actualShield, -1);
    EXPECT_EQ(defaults.guiActivated, testsupport::RecordOfGeneration(5).guiActivated) << "not stored: kept";
}

}  // namespace
