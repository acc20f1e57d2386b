// The driver's view of the store: the stored keys and the key table the load and the save read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using DriverPrefs = GameFixture;

// Splits the driver's printed text so that a test can check a row by its index. The newline that
// ends the last row adds no empty entry, so the size is the number of printed rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(DriverPrefs, PrefsKeysPrintsTheKeyTableInLoadOrder) {
    int failures = 0;
    const std::vector<std::string> lines = Lines(Run("prefs keys\n", failures));
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(lines.size(), 51u);
    // The fifth column is the row's index plus one, so lines[16] carries 17. The last column is a
    // separate number, 14 in that row, or "-". A row added or moved in the table shifts these
    // expectations.
    EXPECT_EQ(lines[0], "sfxVolume\tfloat\tsfxVolume\t0.7\t1\t4");
    EXPECT_EQ(lines[5], "language\tstring\tlanguage\t\"\"\t6\t-");
    EXPECT_EQ(lines[8], "checkTime\tint (64-bit field)\tsavedCheatTime\t0\t9\t-");
    EXPECT_EQ(lines[16], "itemunlock\tint array\tthrowItemUnlock\t17x0\t17\t14");
    EXPECT_EQ(lines[25], "weaponclickgain\tnumber text\tweaponGivedClickGain\t\"1\"\t26\t23");
    EXPECT_EQ(lines[46], "leftTrainingTime\t64-bit\tleftTrainingTime\t0\t47\t44");
    EXPECT_EQ(lines[50], "showedStartTip\tbool\tshowedStartTip\tfalse\t51\t49");

    Run("prefs everything\n", failures);
    EXPECT_EQ(failures, 1) << "prefs takes no other argument";
}

TEST_F(DriverPrefs, PrefsListsTheStoredKeys) {
    // Written straight to the store, so the listing must show it without a save in between.
    session->store().SetString("language", "de");
    int failures = 0;
    const std::string out = Run("prefs\n", failures);
    EXPECT_EQ(failures, 0);
    EXPECT_NE(out.find("language\tstring\tde\n"), std::string::npos) << out;
    // Checked only up to the type; the stored value is left open.
    EXPECT_NE(out.find("checkTime\tint\t"), std::string::npos) << out;
}

}  // namespace
}  // namespace stickguard::testing
