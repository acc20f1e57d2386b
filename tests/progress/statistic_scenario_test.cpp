/*
 * Checks the character's statistics panel: which raise buttons it offers, what a point buys, how
 * values are written, and that the game is held back while it is open. Scenarios write the record
 * directly, let a tick refresh the panel and read the result back from the numbered labels,
 * buttons and pictures. The record outlives a table row, so each row sets the fields it is judged
 * on. Some tables keep the panel open and rely on the tick alone to refresh it; the others close
 * it before the next row opens it again.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace stickguard::testing {
namespace {

class StatisticScenario : public ProgressFixture {
  protected:
    // The tick after the press lets the panel write its values, so labels can be read as soon as
    // this returns.
    void Open() {
        ASSERT_TRUE(Press("statisticButton"));
        session->Tick();
    }
    std::string Stat(int i) { return Label("stats" + std::to_string(i)); }
};

TEST_F(StatisticScenario, RaiseButtonsHideWithoutPointsAndAtTheCaps) {
    struct Case {
        int32_t points;
        float critic;
        float block;
        bool shown[4];
    };
    // A button shows when there is a point to spend and its value is below its cap. Only critic
    // (button 2) and block (button 3) have one, at 10: a value of 9 can still be raised, while {5,
    // 10, 10} leaves just attack and defense.
    const Case cases[] = {
        {0, 0.0f, 0.0f, {false, false, false, false}},   {1, 0.0f, 0.0f, {true, true, true, true}},
        {1, 9.0f, 9.0f, {true, true, true, true}},       {1, 10.0f, 0.0f, {true, true, false, true}},
        {1, 0.0f, 10.0f, {true, true, true, false}},     {5, 10.0f, 10.0f, {true, true, false, false}},
        {0, 10.0f, 10.0f, {false, false, false, false}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, critic " + std::to_string(c.critic) + ", block " +
                     std::to_string(c.block));
        record().skillPoints = c.points;
        record().basicCritic = c.critic;
        record().basicBlock = c.block;
        session->Tick();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Active("raiseStatButtons" + std::to_string(i)), c.shown[i]) << i;
    }
}

TEST_F(StatisticScenario, APointIsWorthWhatTheFirstSpecializationSays) {
    struct Case {
        int32_t firstClass;
        double attack;
        double defense;
    };
    // Without a class a point gives 100 attack or 100 defense. Class 1 raises defense to 125,
    // class 2 raises attack to 125, and class 3 gives 112 of either. Critic and block gain 1
    // whatever the class.
    for (const Case& c : {Case{0, 100, 100}, Case{1, 100, 125}, Case{2, 125, 100}, Case{3, 112, 112}}) {
        SCOPED_TRACE(c.firstClass);
        record().chosedClass = {c.firstClass, 0};
        record().basicAttack = 0;
        record().basicDefense = 0;
        record().basicCritic = 0;
        record().basicBlock = 0;
        record().skillPoints = 4;
        Open();
        // One press per button with exactly four points, so each press must succeed and spend one.
        // No tick runs in between; the buttons are hidden by the tick further down.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Press("raiseStatButtons" + std::to_string(i))) << i;
        EXPECT_EQ(record().basicAttack, c.attack);
        EXPECT_EQ(record().basicDefense, c.defense);
        EXPECT_EQ(record().basicCritic, 1.0f);
        EXPECT_EQ(record().basicBlock, 1.0f);
        EXPECT_EQ(record().skillPoints, 0);
        session->Tick();
        EXPECT_FALSE(Active("raiseStatButtons0")) << "no points left";
        ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));
    }
}

TEST_F(StatisticScenario, TheLabelsShowTheCharacterInTheirFormats) {
    record().playerLevel = 7;
    record().skillPoints = 3;
    record().basicAttack = 1500;
    record().basicDefense = 250;
    record().basicCritic = 5;
    record().basicBlock = 2.5f;
    record().weaponGivedIdleGain = 1234;
    record().idleGainBoost = 1.2f;
    record().actualExperience = 4;
    record().experienceForNextLevel = ExperienceForLevel(7);
    Open();
    EXPECT_EQ(Stat(0), "7");
    EXPECT_EQ(Stat(1), "3");
    EXPECT_EQ(Stat(2), "1.50K");
    EXPECT_EQ(Stat(3), "250.00");
    EXPECT_EQ(Stat(4), "5.00%");
    EXPECT_EQ(Stat(5), "2.50%");
    // The label shows the gain with its boost applied: 1234 * 1.2 = 1480.8, written as $1.48K. The
    // combat values above use the same bands without the currency sign.
    EXPECT_EQ(Stat(6), "$1.48K");
    EXPECT_EQ(Stat(7), "$2.00");
    EXPECT_EQ(Stat(8), "1.2X");
    EXPECT_EQ(Stat(9), "4/23 EXP");

    // At level 100 the text replaces the counts, although the record still holds 4 of 23.
    record().playerLevel = 100;
    session->Tick();
    EXPECT_EQ(Stat(9), "MAX EXP");
}

TEST_F(StatisticScenario, PicturesOfFamiliesWithNothingActiveAreHidden) {
    struct Case {
        int32_t active;
        bool shown;
    };
    // -1 means that no item of the family is active, while 0 is a real item, the first one, and
    // must show its picture. Slots 0 and 1 stay visible in both cases.
    for (const Case& c : {Case{-1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.active);
        record().actualShield = c.active;
        record().actualHelmet = c.active;
        record().actualCharWeapon = c.active;
        Open();
        EXPECT_TRUE(Active("actualSprite0"));
        EXPECT_TRUE(Active("actualSprite1"));
        EXPECT_EQ(Picture("actualSprite0"), "stickman_0_stand");
        for (int slot = 2; slot < 5; ++slot)
            EXPECT_EQ(Active("actualSprite" + std::to_string(slot)), c.shown) << slot;
        ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));
    }
}

TEST_F(StatisticScenario, ThePanelIsModal) {
    Open();
    EXPECT_GT(record().guiActivated, 0);
    // Called on the game itself, not through the menu button, so the refusal must come from the
    // open panel counted in guiActivated and not from a covered button.
    game().StartGame();
    EXPECT_FALSE(Active("shieldButton")) << "no series starts behind a modal panel";
    ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));
    EXPECT_EQ(record().guiActivated, 0);
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// The money format gives "0", without the currency sign, beyond its last band and for a value that is
// not a number; dropping a first character there would leave the label empty, so the bare combat
// values drop only the sign.
TEST_F(StatisticScenario, AValueBeyondTheMoneyBandsStillShows) {
    struct Case {
        double attack;
        float critic;
        const char* attackText;
        const char* criticText;
    };
    // 1e37f is still a finite float, so the first row tests a value past the last band and not
    // infinity. For negative values the currency sign goes but the minus stays: -5 reads "-5.00".
    const Case cases[] = {
        {1e36, 1e37f, "0", "0%"},
        {999.0, 5.0f, "999.00", "5.00%"},
        {-5.0, -1.0f, "-5.00", "-1.00%"},
    };
    // Opened once for the whole table; the tick in each round has to rewrite the labels.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        record().basicAttack = c.attack;
        record().basicCritic = c.critic;
        session->Tick();
        EXPECT_EQ(Stat(2), c.attackText);
        EXPECT_EQ(Stat(4), c.criticText);
    }
}

}  // namespace
}  // namespace stickguard::testing
