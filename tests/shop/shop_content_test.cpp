// The shipped shop content and the start-up check of broken content files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scene/GameSession.h"
#include "game/shop/ShopContent.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

TEST(ShopContent, EveryItemAndEntryLoadsWithItsPictureAndThreeNames) {
    const std::string dir = DefaultContentDir();
    const ShopContent content = LoadShopContent(dir);
    // Item counts in family order: throw weapons, stickmen, shields, helmets, character weapons.
    const size_t sizes[] = {17, 7, 8, 8, 8};
    // These two flags record that the shipped items include both special cases: a throw weapon
    // priced with the flatter factor and an item of a single level. Without such items those rules
    // would have no use in the real content.
    bool flatterFactor = false;
    bool singleLevel = false;
    for (size_t f = 0; f < 5; ++f) {
        ASSERT_EQ(content.families[f].size(), sizes[f]) << f;
        // Collected per family: a shared picture leaves the set smaller than the family, for
        // example 16 instead of 17. The same picture in two different families is not reported.
        std::set<std::string> pictures;
        for (const ItemContent& item : content.families[f]) {
            EXPECT_TRUE(std::filesystem::exists(dir + "/sprites/" + item.picture + ".svg")) << item.picture;
            pictures.insert(item.picture);
            for (const std::string& name : item.name.texts) EXPECT_FALSE(name.empty()) << item.picture;
            // Only family 0 counts, since the flatter upgrade price applies to throw weapons with
            // more than 20 levels. Other families keep the steep factor even at 25 or 30.
            if (f == 0 && item.maxItemLevel > 20) flatterFactor = true;
            if (item.maxItemLevel == 1) singleLevel = true;
        }
        // Every item has a picture of its own.
        EXPECT_EQ(pictures.size(), sizes[f]) << f;
    }
    EXPECT_TRUE(flatterFactor);
    EXPECT_TRUE(singleLevel);
    // Must hold before the slot lookup at the end of this test, which indexes the list directly.
    ASSERT_EQ(content.upgrades.size(), 15u);
    for (const UpgradeContent& entry : content.upgrades) {
        EXPECT_TRUE(std::filesystem::exists(dir + "/sprites/" + entry.picture + ".svg")) << entry.picture;
        for (const std::string& text : entry.description.texts) EXPECT_FALSE(text.empty()) << entry.itemIndex;
        // Slots 8 to 12 and 14 raise the gain boosts, and 13 does not. Comparing for equality
        // catches a missing flag as well as one set on the wrong entry.
        const bool boostSlot = (entry.itemIndex >= 8 && entry.itemIndex <= 12) || entry.itemIndex == 14;
        EXPECT_EQ(entry.idleGainBoost, boostSlot) << entry.itemIndex;
    }
    // Each level takes 0.02 off the price factor, so 50 levels would bring it to 1 - 50 × 0.02 = 0
    // and make upgrades free. 49 levels still leave 0.02.
    EXPECT_LT(content.upgrades[kCheaperUpgradesSlot].maxItemLevel, 50);
}

// An item of a single level is bought once and never upgraded, so that one level has to give more
// than the item before it gives at its maximum: choosing it must not lower the income.
TEST(ShopContent, ASingleLevelItemOutgivesTheItemBeforeItAtItsMaximum) {
    const ShopContent content = LoadShopContent(DefaultContentDir());
    int checked = 0;
    for (size_t f = 0; f < 2; ++f) {  // the two families that give idle and click gain
        const std::vector<ItemContent>& items = content.families[f];
        // Starts at 1 because the first item has none before it to compare with.
        for (size_t i = 1; i < items.size(); ++i) {
            if (items[i].maxItemLevel != 1) continue;
            const ItemContent& before = items[i - 1];
            SCOPED_TRACE(items[i].picture);
            // An item's bonus is its gain times its level. If the item before gives 2 per level
            // over 10 levels, the single level has to give more than 20; an equal gain fails as
            // well.
            EXPECT_GT(items[i].first, before.first * before.maxItemLevel);
            EXPECT_GT(items[i].second, before.second * before.maxItemLevel);
            ++checked;
        }
    }
    // Keeps the test from passing without comparing anything, should the content lose its
    // single-level items.
    EXPECT_GE(checked, 1);
}

// The descriptions state the numbers the entries work with: a boost entry its boost per level as a
// percentage, and the training entry the step of its factor (experience × (level div 4 + 1): one more
// time the experience every fourth level, not a doubling).
TEST(ShopContent, TheDescriptionsStateTheNumbersTheEntriesApply) {
    const ShopContent content = LoadShopContent(DefaultContentDir());
    for (const UpgradeContent& entry : content.upgrades) {
        if (!entry.idleGainBoost) continue;
        // Rounding keeps a float slightly under a whole percent from losing one. A boost of 0.1
        // becomes "+10 %", with the space the descriptions use.
        const std::string percent = "+" + std::to_string(std::lround(entry.givedIdleGain * 100.0f)) + " %";
        for (const std::string& text : entry.description.texts)
            EXPECT_NE(text.find(percent), std::string::npos) << entry.itemIndex << ": " << text;
    }
    const LocalizedNames& training = content.upgrades[6].description;
    // Written out by hand in the order of the texts: English, German, Polish.
    const char* expected[] = {"+100 % every 4 levels", "+100 % alle 4 Stufen", "+100 % co 4 poziomy"};
    for (size_t language = 0; language < 3; ++language) {
        EXPECT_NE(training.texts[language].find(expected[language]), std::string::npos)
            << training.texts[language];
    }
}

// A copy of the content folder in which one file is changed.
class BrokenContent : public ::testing::Test {
  protected:
    TempDir dir;
    // Called by gtest and again for every table row. Without overwrite_existing the second copy
    // would fail on the files already there; with it, the file changed by the previous row gets
    // its shipped content back.
    void SetUp() override {
        std::filesystem::copy(
            DefaultContentDir(), dir.path,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // Reads the whole file, lets the caller change the parsed tree and writes it back to the same
    // path.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        const auto path = dir.path / file;
        std::ifstream in(path);
        nlohmann::json root = nlohmann::json::parse(in);
        // Closed before the same file is opened for writing below.
        in.close();
        change(root);
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before the loader reads it.
        std::ofstream(path) << root.dump();
    }
    // Returns the loader's message, or an empty string when the content loads, which matches no
    // expected message. Only runtime_error is caught: a JSON library exception escaping the loader
    // would fail the test instead of passing as a message.
    std::string StartError() {
        try {
            LoadShopContent(dir.path.string());
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(BrokenContent, OneMessageNamesTheFileTheEntryAndTheField) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    // Each row makes one change to valid content and expects the complete message: file, list,
    // zero-based index, field and rule. Similar faults must stay distinct: an empty Polish name is
    // not a list short of a text, and a picture name with a path in it is refused for its form,
    // not as a missing file. The limits differ by entry: items allow up to 1000 levels,
    // upgrades[3] only 49, and a zero givedIdleGain is refused on an entry that raises the boost.
    const Case cases[] = {
        {"items.json", [](nlohmann::json& j) { j["shields"][3]["upgradeCost"] = 0; },
         "items.json: shields[3].upgradeCost: must be a number above 0"},
        {"items.json", [](nlohmann::json& j) { j["throwWeapons"][2].erase("weaponClickGain"); },
         "items.json: throwWeapons[2].weaponClickGain: missing"},
        {"items.json", [](nlohmann::json& j) { j["stickmen"][1]["names"][2] = ""; },
         "items.json: stickmen[1].names[2]: pl text missing or empty"},
        {"items.json", [](nlohmann::json& j) { j["stickmen"][1]["names"].erase(2); },
         "items.json: stickmen[1].names: must list a text for each of en, de and pl, in that order"},
        {"items.json", [](nlohmann::json& j) { j["helmets"][0]["picture"] = "no_such_picture"; },
         "items.json: helmets[0].picture: no picture sprites/no_such_picture.svg"},
        {"items.json", [](nlohmann::json& j) { j["helmets"][0]["picture"] = "../../etc/passwd"; },
         "items.json: helmets[0].picture: must be a plain picture name"},
        {"items.json", [](nlohmann::json& j) { j["charWeapons"].erase(7); },
         "items.json: charWeapons: needs 8 entries, has 7"},
        {"items.json", [](nlohmann::json& j) { j["throwWeapons"][4]["itemIndex"] = 5; },
         "items.json: throwWeapons[4].itemIndex: must be 4, its place in the list"},
        {"items.json", [](nlohmann::json& j) { j["throwWeapons"][4]["maxItemLevel"] = 0; },
         "items.json: throwWeapons[4].maxItemLevel: must be a whole number from 1 to 1000"},
        {"upgrades.json", [](nlohmann::json& j) { j["upgrades"][3]["maxItemLevel"] = 50; },
         "upgrades.json: upgrades[3].maxItemLevel: must be a whole number from 1 to 49"},
        {"upgrades.json", [](nlohmann::json& j) { j["upgrades"][9]["idleGainBoost"] = "yes"; },
         "upgrades.json: upgrades[9].idleGainBoost: must be true or false"},
        {"upgrades.json", [](nlohmann::json& j) { j["upgrades"][8]["givedIdleGain"] = 0; },
         "upgrades.json: upgrades[8].givedIdleGain: must be above 0 for an entry that raises the boost"},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh copy for every case
        Edit(c.file, c.change);
        EXPECT_EQ(StartError(), c.message);
    }
}

TEST_F(BrokenContent, TheGameDoesNotStartOnBrokenContentAndSaysWhy) {
    Edit("items.json", [](nlohmann::json& j) { j["shields"][3]["upgradeCost"] = -1; });
    // Saved data gets a folder of its own, so the edited copy serves only as content.
    TempDir data;
    SessionOptions options;
    options.dataDir = data.path.string();
    options.contentDir = dir.path.string();
    // A fixed clock makes the run independent of the machine's time.
    options.clockUtc = 1'800'000'000.0;
    GameSession session(options);
    std::string error;
    EXPECT_FALSE(session.Start(error));
    // The session hands on the loader's message unchanged, with nothing added before or after it.
    EXPECT_EQ(error, "items.json: shields[3].upgradeCost: must be a number above 0");
}

}  // namespace
}  // namespace stickguard::testing
