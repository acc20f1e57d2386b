// The menu row: the entries that join it from their panels' files stand in one order, evenly spaced and
// centred, and close up around an entry that is hidden (the fight entry before fights open and once the
// ladder is won, the daily prize while it is not offered), in the frame the entry comes or goes. The
// offer of a free hour stays above the row's last entry.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using MenuRowTest = GameFixture;

// Every entry of the row, in the order the row shows them.
const std::vector<std::string> kEntries = {"shopButton", "statisticButton", "trainingButton",
                                           "fightPanel", "settingsButton",  "cloudButton",
                                           "dailyReward"};

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
};

TEST_F(MenuRowTest, ShownEntriesCloseUpEvenlyInEveryState) {
    struct Case {
        const char* state;
        const char* commands;  // driver commands that bring the state about, then one tick
        std::vector<std::string> shown;
        const char* offerAbove;  // the entry the free hour's offer sits above, or none
    };
    // One player's way through the game: each case builds on the one before.
    const Case cases[] = {
        {"a new player",
         "",
         {"shopButton", "statisticButton", "trainingButton", "settingsButton", "cloudButton"},
         nullptr},
        {"fights open",
         "set showedInformations 1\nset playerLevel 5\n",
         {"shopButton", "statisticButton", "trainingButton", "fightPanel", "settingsButton", "cloudButton"},
         nullptr},
        {"the daily prize and an idle gain",
         "set otherUpgradesUnlock [0,0,0,0,0,1,0,0,0,0,0,0,0,0,0]\nset weaponGivedIdleGain 2\n", kEntries,
         "dailyReward"},
        {"the ladder won",
         "set chosedClass [1,1]\nset playerLevel 60\nset actualEnemy 17\n",
         {"shopButton", "statisticButton", "trainingButton", "settingsButton", "cloudButton", "dailyReward"},
         "dailyReward"},
        {"the ladder won, no daily prize",
         "set otherUpgradesUnlock [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n",
         {"shopButton", "statisticButton", "trainingButton", "settingsButton", "cloudButton"},
         "cloudButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        int failures = 0;
        Run(std::string(c.commands) + "tick\n", failures);
        ASSERT_EQ(failures, 0);

        std::vector<std::string> shown;
        for (const std::string& entry : kEntries) {
            if (Active("canvas/buttonsPanel/" + entry)) shown.push_back(entry);
        }
        ASSERT_EQ(shown, c.shown);

        // Where each shown entry is drawn, as the pointer reaches it.
        std::vector<Box> boxes;
        for (const std::string& entry : shown) {
            std::istringstream answer(Run("box canvas/buttonsPanel/" + entry + "\n", failures));
            Box box;
            ASSERT_TRUE(answer >> box.x >> box.y >> box.width >> box.height) << entry;
            boxes.push_back(box);
        }
        const float pitch = boxes[1].x - boxes[0].x;
        EXPECT_GT(pitch, boxes[0].width);  // no two entries touch
        for (size_t i = 1; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].x - boxes[i - 1].x, pitch, 0.01f) << shown[i - 1] << " to " << shown[i];
            EXPECT_FLOAT_EQ(boxes[i].y, boxes[0].y) << shown[i];
            EXPECT_FLOAT_EQ(boxes[i].width, boxes[0].width) << shown[i];
        }
        // Centred under the start control; the row stays on the canvas.
        EXPECT_NEAR(boxes.front().x + boxes.back().x, 0.0f, 0.01f);
        EXPECT_LT(boxes.back().x + boxes.back().width / 2, 960.0f);

        if (c.offerAbove == nullptr) {
            EXPECT_FALSE(Active("canvas/buttonsPanel/adWatch0"));
            continue;
        }
        ASSERT_TRUE(Active("canvas/buttonsPanel/adWatch0"));
        std::istringstream answer(Run("box canvas/buttonsPanel/adWatch0\n", failures));
        Box offer;
        ASSERT_TRUE(answer >> offer.x >> offer.y >> offer.width >> offer.height);
        const Box& below = boxes.back();
        EXPECT_EQ(shown.back(), c.offerAbove);
        EXPECT_NEAR(offer.x, below.x, 0.01f);
        EXPECT_GT(offer.y - offer.height / 2, below.y + below.height / 2);  // above it, clear of it
    }
}

}  // namespace
}  // namespace stickguard::testing
