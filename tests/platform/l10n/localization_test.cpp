/*
 * Tests text lookup first on small tables written into a temporary directory, then on the game's
 * own locale files. A Localization object loads a directory, starts in English and switches
 * language by code; a lookup goes from the current language to English to the key itself. The
 * fixture tests cover that chain, the refusal of unknown codes, the revision number and unusable
 * tables. The last test compares the shipped tables with each other, with a list of required keys
 * and with the captions named in the screen files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/TestSupport.h"
#include "platform/l10n/Localization.h"

namespace {

using platform::Localization;
using testsupport::LogCapture;
using testsupport::TempDir;

// Tables written for one test.
class LocalizationTest : public ::testing::Test {
  protected:
    // The code becomes the file name, so Write("de", ...) makes de.json. Writing the same code
    // again replaces the table, which takes effect at the next Load.
    void Write(const std::string& code, const std::string& json) {
        testsupport::WriteFile(dir.path / (code + ".json"), json);
    }
    TempDir dir;
};

TEST_F(LocalizationTest, TextFallsBackFromTheLanguageToEnglishToTheKey) {
    Write("en", R"({"start": "START", "open": "OPEN"})");
    Write("de", R"({"start": "LOS"})");
    Write("pl", R"({"start": "START", "open": "OTWARTE"})");
    Localization localization;
    ASSERT_TRUE(localization.Load(dir.path));
    EXPECT_EQ(localization.CurrentLanguage(), "en");
    EXPECT_EQ(localization.Text("start"), "START");

    EXPECT_TRUE(localization.SetLanguage("de"));
    EXPECT_EQ(localization.Text("start"), "LOS");

    // Capturing starts only now, so the counts below cover just these four lookups: two for each
    // of two gaps, and one line per gap.
    LogCapture log;
    EXPECT_EQ(localization.Text("open"), "OPEN");  // no German text: English
    EXPECT_EQ(localization.Text("open"), "OPEN");
    EXPECT_EQ(localization.Text("nokey"), "nokey");  // no text anywhere: the key
    EXPECT_EQ(localization.Text("nokey"), "nokey");
    EXPECT_EQ(log.Count("\"open\""), 1u) << "a gap is logged once";
    EXPECT_EQ(log.Count("\"nokey\""), 1u);
    // True although German has no such text: the English fallback counts as having it. A key that
    // would only be echoed back does not.
    EXPECT_TRUE(localization.HasText("open"));
    EXPECT_FALSE(localization.HasText("nokey"));

    const std::string built = std::string("mage") + "1";
    // No table holds mage1, so the lookup ends at the key. The result is bound by reference, so it
    // has to stay readable after the call has returned.
    const std::string& text = localization.Text(built);
    EXPECT_EQ(text, "mage1") << "the key comes back even when it was a temporary";
}

TEST_F(LocalizationTest, LanguageCodesAreLookedUpInTheFixedListOnly) {
    Write("en", R"({"start": "START"})");
    Write("de", R"({"start": "LOS"})");
    Write("pl", R"({"start": "START"})");
    // A table the list does not name is never read, whatever code asks for it.
    Write("xx", R"({"start": "HACKED"})");
    std::filesystem::create_directories(dir.path / "sub");
    // A valid table one folder down, so that the code "sub/evil" would find a real file if codes
    // were joined to the path unchecked.
    testsupport::WriteFile(dir.path / "sub" / "evil.json", R"({"start": "HACKED"})");
    Localization localization;
    ASSERT_TRUE(localization.Load(dir.path));
    ASSERT_TRUE(localization.SetLanguage("de"));

    // An unlisted code that has a table, a path downwards, a path to a listed table through the
    // parent, a code with its extension, an empty code, and a longer word that begins with a
    // listed code.
    for (const char* code : {"xx", "sub/evil", "../de", "de.json", "", "english"}) {
        LogCapture log;
        EXPECT_FALSE(localization.SetLanguage(code)) << code;
        // A refused code does not leave the language as it was: it goes from German back to
        // English.
        EXPECT_EQ(localization.CurrentLanguage(), "en") << code;
        EXPECT_EQ(localization.Text("start"), "START") << code;
        EXPECT_EQ(log.lines.size(), 1u) << code;
        // Each round has to begin in German. Left in English, the next code would pass the check
        // for the fallback without having caused it.
        localization.SetLanguage("de");
    }
    // Upper and lower case are treated alike, and what is reported back is the lower-case code
    // from the list.
    EXPECT_TRUE(localization.SetLanguage("PL"));
    EXPECT_EQ(localization.CurrentLanguage(), "pl");
    EXPECT_EQ(Localization::SupportedLanguage("De"), "de");
    EXPECT_FALSE(Localization::SupportedLanguage("fr").has_value());
}

TEST_F(LocalizationTest, RevisionMovesWhenTextsMayHaveChanged) {
    Write("en", R"({"start": "START"})");
    Write("de", R"({"start": "LOS"})");
    Write("pl", R"({"start": "START"})");
    Localization localization;
    const uint64_t fresh = localization.Revision();
    // Never 0 even before a load, so a holder of texts that starts with 0 as its last seen
    // revision finds a difference at the first comparison.
    EXPECT_NE(fresh, 0u);
    localization.Load(dir.path);
    const uint64_t loaded = localization.Revision();
    EXPECT_NE(loaded, fresh);
    // English is already current after the load, so this call succeeds without a change and must
    // not make holders of texts refresh.
    localization.SetLanguage("en");
    EXPECT_EQ(localization.Revision(), loaded) << "no change, no new revision";
    localization.SetLanguage("de");
    EXPECT_NE(localization.Revision(), loaded);
}

TEST_F(LocalizationTest, BadTablesAreLoggedAndEnglishIsRequired) {
    // Only the entry with the number is at fault: it is logged by its key, while "start" from the
    // same table stays usable.
    Write("en", R"({"start": "START", "bad": 5})");
    // Valid JSON, but an array where an object of keys and texts is needed, so the table as a
    // whole is dropped.
    Write("de", R"(["not", "an", "object"])");
    // pl.json is missing.
    Localization localization;
    {
        LogCapture log;
        // Still true with two of the three tables unusable, because the English one was read.
        EXPECT_TRUE(localization.Load(dir.path));
        EXPECT_EQ(log.Count("de.json"), 1u);
        EXPECT_EQ(log.Count("pl.json"), 1u);
        EXPECT_EQ(log.Count("\"bad\""), 1u);
    }
    localization.SetLanguage("de");
    // German can be selected without a table; its lookups then end in English.
    EXPECT_EQ(localization.Text("start"), "START");

    // Now the English table itself cannot be parsed, and that alone makes the load fail.
    Write("en", "{ this is not json");
    LogCapture log;
    EXPECT_FALSE(localization.Load(dir.path));
}

// The game's own tables: every language has every key, no text is empty, and the keys the game's rules
// look up are all there.
TEST(LocalizationTables, EveryLanguageHasEveryKey) {
    // Read from the source tree named by the build, so the test sees the content files as they are
    // edited there.
    const std::filesystem::path locales =
        std::filesystem::path(STICKGUARD_SOURCE_DIR) / "content" / "locales";
    std::map<std::string, std::set<std::string>> keys;
    for (std::string_view code : Localization::knownLanguages) {
        // A malformed file makes parse throw, which GoogleTest reports as a failure of this test.
        const auto json =
            nlohmann::json::parse(testsupport::ReadFile(locales / (std::string(code) + ".json")));
        ASSERT_TRUE(json.is_object()) << code;
        for (const auto& [key, value] : json.items()) {
            ASSERT_TRUE(value.is_string()) << code << " " << key;
            EXPECT_FALSE(value.get<std::string>().empty()) << code << " " << key;
            keys[std::string(code)].insert(key);
        }
    }
    // Whole sets are compared, so a key that exists only in German fails just like one that is
    // missing there. Once both comparisons hold, looking in English is enough for the checks
    // below.
    EXPECT_EQ(keys["de"], keys["en"]);
    EXPECT_EQ(keys["pl"], keys["en"]);

    // Keys are compared exactly, so the spelling here has to be the one in the tables, odd or not.
    // A key renamed in the tables must be renamed here too.
    std::vector<std::string> required = {"gamesaved",
                                         "gameloaded",
                                         "open",
                                         "actual",
                                         "upgrade",
                                         "upgradecost",
                                         "idlegain",
                                         "clickgain",
                                         "defense",
                                         "blockchance",
                                         "lowerenemycrictchance",
                                         "attack",
                                         "crictchance",
                                         "level",
                                         "train",
                                         "trainingtime",
                                         "win",
                                         "lose",
                                         "draw",
                                         "winlastbattle",
                                         "idlegaininfo",
                                         "idleprize",
                                         "adreward0",
                                         "adreward1",
                                         "rategame",
                                         "start",
                                         "shield",
                                         "levelUp",
                                         "dailyPrize"};
    // Numbered from 0: otherupgrade0 to otherupgrade14.
    for (int i = 0; i < 15; ++i) required.push_back("otherupgrade" + std::to_string(i));
    // Here the number comes first: 0enemystart to 16enemystart.
    for (int i = 0; i < 17; ++i) required.push_back(std::to_string(i) + "enemystart");
    for (const char* name :
         {"specialiation", "mage", "warrior", "paladin", "mageinfo", "warriorinfo", "paladininfo"}) {
        // These start at 1, so the seven names give fourteen keys, from specialiation1 to
        // paladininfo2.
        for (int n = 1; n <= 2; ++n) required.push_back(name + std::to_string(n));
    }
    for (const std::string& key : required) EXPECT_TRUE(keys["en"].count(key)) << key;

    // Every key a screen file names for a caption (a `{...}` key is filled from a list first).
    std::vector<std::pair<std::string, nlohmann::json>> pending;
    // Looks at the files directly in the folder and does not go into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(STICKGUARD_SOURCE_DIR) / "content" / "ui")) {
        if (entry.path().extension() != ".json") continue;
        pending.emplace_back(entry.path().filename().string(),
                             nlohmann::json::parse(testsupport::ReadFile(entry.path())));
    }
    size_t captions = 0;
    // Walks the JSON trees with a stack in place of recursion. Each entry carries the name of its
    // file, so a missing key can be reported with the place that uses it.
    while (!pending.empty()) {
        // Moved out before pop_back destroys the entry. The node must also be a value of its own,
        // because adding children below can reallocate the vector.
        auto [file, node] = std::move(pending.back());
        pending.pop_back();
        if (node.is_object() && node.contains("LocalizedText") && node["LocalizedText"].contains("key")) {
            const std::string key = node["LocalizedText"]["key"].get<std::string>();
            // Counted before the test for a brace, so captions filled from a list are part of the
            // total although their keys are not looked up.
            ++captions;
            if (key.find('{') == std::string::npos) {
                EXPECT_TRUE(keys["en"].count(key)) << file << ": " << key;
            }
        }
        // True for objects and arrays alike, so captions nested at whatever depth are reached;
        // plain values end the branch.
        if (node.is_structured()) {
            for (auto& child : node) pending.emplace_back(file, child);
        }
    }
    EXPECT_GT(captions, 30u);  // the walk did reach the captions

    Localization localization;
    ASSERT_TRUE(localization.Load(locales));
    // A few exact texts show that the real tables load and that switching picks the right one.
    // Rewording any of these three in the content means changing them here.
    localization.SetLanguage("pl");
    EXPECT_EQ(localization.Text("shield"), "TARCZA");
    localization.SetLanguage("de");
    EXPECT_EQ(localization.Text("shop"), "Shop");
    EXPECT_EQ(localization.Text("idlegain"), "passives Einkommen");
}

}  // namespace
