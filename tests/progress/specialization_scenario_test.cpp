/*
 * Drives the class chooser from level to recorded choice, through the player's record, button
 * presses and single frames. A level and a pick number are written into the record, an idle tick
 * opens the chooser, a class button opens the confirmation card, and confirming fills a slot of
 * chosedClass (1 mage, 2 warrior, 3 paladin, 0 none) and moves actualSpecializationChose on from 1
 * to 2 to 3. The first pick falls due at level 10 and the second at 15. Opening depends on a tick
 * while confirming acts at once, so the place of each tick decides what a check sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ProgressFixture.h"
#include "engine/ui/CanvasLayout.h"
#include "game/shop/ItemBuyHandle.h"

namespace stickguard::testing {
namespace {

// Each test gets a fresh fixture, but the cases looped over inside one test share a session and
// its record, so each pass has to set again the fields that the pass before it changed.
class SpecializationScenario : public ProgressFixture {
  protected:
    // Reaches `level` at the menu and lets the chooser open on the next idle frame.
    void ReachLevel(int32_t level) {
        record().playerLevel = level;
        session->Tick();
        // The fight notice comes up first on a record that has not shown it yet, and is closed so
        // that the next tick is an idle one. Later passes of a loop may not meet it, hence a
        // condition and not an assertion.
        if (Active("unlockFightInformation")) {
            ASSERT_TRUE(PressUnder("unlockFightInformation", "closeButton"));
        }
        session->Tick();
    }
    // Ends with a tick, so when another pick is already due its chooser is open on return. A
    // failed ASSERT leaves only this helper and the calling test runs on.
    void Pick(const std::string& className) {
        ASSERT_TRUE(Press(className + "Button"));
        ASSERT_TRUE(Active("chosePanel"));
        ASSERT_TRUE(Press("choseButton"));
        session->Tick();
    }
};

TEST_F(SpecializationScenario, TheFirstPickShowsItsClassesAndRecordsTheChoice) {
    struct Case {
        const char* button;
        int32_t code;
        const char* info;
    };
    for (const Case& c : {Case{"mage", 1, "mageinfo1"}, Case{"warrior", 2, "warriorinfo1"},
                          Case{"paladin", 3, "paladininfo1"}}) {
        SCOPED_TRACE(c.button);
        record().chosedClass = {0, 0};
        record().actualSpecializationChose = 1;
        ReachLevel(10);
        ASSERT_TRUE(Active("specializationPanel"));
        const std::vector<std::string> labels = Texts("specializationPanel");
        // Guards the indexes below: the title comes first, then the mage, warrior and paladin
        // names in hierarchy order.
        ASSERT_GE(labels.size(), 4u);
        EXPECT_EQ(labels[0], game().TranslateText("specialiation1"));
        EXPECT_EQ(labels[1], game().TranslateText("mage1"));
        EXPECT_EQ(labels[2], game().TranslateText("warrior1"));
        EXPECT_EQ(labels[3], game().TranslateText("paladin1"));
        // The picture's name starts with the class code and ends with the pick number: the
        // paladin, code 3, in the first pick gives "3choseoption1".
        EXPECT_EQ(Picture("mageButton"), "1choseoption1");
        EXPECT_EQ(Picture("paladinButton"), "3choseoption1");

        ASSERT_TRUE(Press(std::string(c.button) + "Button"));
        EXPECT_EQ(Label("chosePanel"), game().TranslateText(c.info));
        // Pressed directly and not through Pick, whose closing tick would run a frame before these
        // checks. They show that the confirmation itself records the class and closes both panels.
        ASSERT_TRUE(Press("choseButton"));
        EXPECT_EQ(record().chosedClass[0], c.code);
        EXPECT_EQ(record().chosedClass[1], 0);
        EXPECT_EQ(record().actualSpecializationChose, 2);
        EXPECT_FALSE(Active("specializationPanel"));
        EXPECT_FALSE(Active("chosePanel"));
        session->Tick();
        EXPECT_FALSE(Active("specializationPanel")) << "below level 15 no second pick is due";
        EXPECT_EQ(record().guiActivated, 0);
    }
}

// Only the confirmation writes to the record. After backing out the first pick is still due, so
// the paladin lands in slot 0 as code 3.
TEST_F(SpecializationScenario, GoingBackChangesNothingAndAnotherClassCanBePressed) {
    ReachLevel(10);
    ASSERT_TRUE(Press("mageButton"));
    ASSERT_TRUE(Press("backButton"));
    EXPECT_FALSE(Active("chosePanel"));
    EXPECT_TRUE(Active("specializationPanel"));
    EXPECT_EQ(record().chosedClass[0], 0);
    EXPECT_EQ(record().actualSpecializationChose, 1);
    Pick("paladin");
    EXPECT_EQ(record().chosedClass[0], 3);
}

TEST_F(SpecializationScenario, TheSecondPickRaisesTheBoostFactors) {
    struct Case {
        const char* button;
        int32_t code;
        float idle;
        float click;
        const char* idleText;
    };
    const Case cases[] = {
        {"mage", 1, 1.0f, 1.2f, "1X"},
        {"warrior", 2, 1.2f, 1.0f, "1.2X"},
        {"paladin", 3, 1.1f, 1.1f, "1.1X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        record().chosedClass = {2, 0};
        record().actualSpecializationChose = 2;
        // Both factors start each pass at 1, so the expected values are the effect of this pick
        // alone. The warrior's pass leaves the idle factor at 1.2, while the paladin's expects
        // 1.1.
        record().idleGainBoost = 1.0f;
        record().clickGainBoost = 1.0f;
        ReachLevel(15);
        ASSERT_TRUE(Active("specializationPanel"));
        EXPECT_EQ(Texts("specializationPanel")[0], game().TranslateText("specialiation2"));
        EXPECT_EQ(Picture("warriorButton"), "2choseoption2");
        Pick(c.button);
        EXPECT_EQ(record().chosedClass[1], c.code);
        EXPECT_FLOAT_EQ(record().idleGainBoost, c.idle);
        EXPECT_FLOAT_EQ(record().clickGainBoost, c.click);
        EXPECT_EQ(record().actualSpecializationChose, 3);
        ASSERT_TRUE(Press("statisticButton"));
        session->Tick();
        // The label drops a fraction of zero: a factor of 1.0 reads "1X" and 1.2 reads "1.2X".
        EXPECT_EQ(Label("stats8"), c.idleText);
        ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));
        session->Tick();
        EXPECT_FALSE(Active("specializationPanel"));
    }
}

TEST_F(SpecializationScenario, ReachingLevelFifteenFirstOffersTheFirstPickThenTheSecond) {
    ReachLevel(15);
    ASSERT_TRUE(Active("specializationPanel"));
    EXPECT_EQ(Texts("specializationPanel")[0], game().TranslateText("specialiation1"));
    Pick("warrior");
    EXPECT_EQ(record().chosedClass[0], 2);
    // No tick is needed here, because the one that ends Pick has already opened the second
    // chooser.
    ASSERT_TRUE(Active("specializationPanel")) << "the second pick opens on the next idle frame";
    EXPECT_EQ(Texts("specializationPanel")[1], game().TranslateText("mage2"));
    Pick("mage");
    EXPECT_EQ(record().chosedClass[1], 1);
    EXPECT_EQ(record().actualSpecializationChose, 3);
    session->Tick(3);
    EXPECT_FALSE(Active("specializationPanel"));
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// The confirmation covers the class buttons, so it names the class it confirms, for either pick.
TEST_F(SpecializationScenario, TheConfirmationNamesThePressedClass) {
    struct Case {
        int32_t pick;
        int32_t level;
        const char* button;
        const char* name;
    };
    const Case cases[] = {{1, 10, "mage", "mage1"},
                          {1, 10, "paladin", "paladin1"},
                          {2, 15, "warrior", "warrior2"},
                          {2, 15, "mage", "mage2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pick number alone does not select the second pick: with both slots empty the chooser
        // falls back to the first. The level 15 cases therefore fill slot 0 with the warrior's
        // code.
        record().chosedClass = {c.pick == 1 ? 0 : 2, 0};
        record().actualSpecializationChose = c.pick;
        ReachLevel(c.level);
        ASSERT_TRUE(Active("specializationPanel"));
        ASSERT_TRUE(Press(std::string(c.button) + "Button"));
        EXPECT_EQ(Label("chosePanel/choseClassName"), game().TranslateText(c.name));
        EXPECT_EQ(Texts("chosePanel")[0],
                  game().TranslateText(std::string(c.button) + "info" + std::to_string(c.pick)))
            << "the description stays the first label";
        ASSERT_TRUE(Press("backButton"));
        // Going back closes only the card. The chooser is hidden by hand so that the next pass
        // opens it anew, which matters when the cases move from pick 1 to pick 2.
        Find("specializationPanel")->SetActive(false);
    }
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// A damaged record: the picks read back as none ([0,0], the stored array's reading when it is
// corrupt) while the pick number says both were made, or one was. The chooser must offer the pick the
// record lacks, with its own texts, and its confirmation must record it.
TEST_F(SpecializationScenario, ADamagedRecordLeadsBackToAChooserThatWorks) {
    struct Case {
        int32_t storedNumber;
    };
    // 7 lies outside the 1 to 3 that the picks themselves produce.
    for (const Case& c : {Case{3}, Case{2}, Case{7}}) {
        SCOPED_TRACE(c.storedNumber);
        record().chosedClass = {0, 0};
        record().actualSpecializationChose = c.storedNumber;
        record().idleGainBoost = 1.0f;
        ReachLevel(15);
        ASSERT_TRUE(Active("specializationPanel"));
        EXPECT_EQ(Texts("specializationPanel")[0], game().TranslateText("specialiation1"));
        EXPECT_EQ(Texts("specializationPanel")[2], game().TranslateText("warrior1"));
        ASSERT_TRUE(Press("warriorButton"));
        EXPECT_EQ(Label("chosePanel"), game().TranslateText("warriorinfo1"));
        ASSERT_TRUE(Press("choseButton"));
        EXPECT_EQ(record().chosedClass, (std::vector<int32_t>{2, 0})) << "the first slot, not the second";
        // Tells the two picks apart: a warrior taken as the second pick would have raised the
        // factor to 1.2, as the first pick it leaves 1.0. The paladin confirmed at the end of each
        // pass raises it, hence the reset above.
        EXPECT_FLOAT_EQ(record().idleGainBoost, 1.0f);
        // The number is brought back in line with the slots: a stored 3 or 7 also ends at 2 once
        // the first slot is filled.
        EXPECT_EQ(record().actualSpecializationChose, 2);
        session->Tick();
        ASSERT_TRUE(Active("specializationPanel")) << "the second pick is due at level 15";
        EXPECT_EQ(Texts("specializationPanel")[0], game().TranslateText("specialiation2"));
        Pick("paladin");
        EXPECT_EQ(record().chosedClass, (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(record().actualSpecializationChose, 3);
        session->Tick(3);
        EXPECT_FALSE(Active("specializationPanel"));
    }
}

TEST_F(SpecializationScenario, AConfirmationThatRecordsNothingLeavesThePickDue) {
    ReachLevel(10);
    ASSERT_TRUE(Active("specializationPanel"));
    ASSERT_TRUE(Press("mageButton"));
    ASSERT_TRUE(Active("chosePanel"));
    // A selection that belongs to no pick now due (one made for another pick, or damaged).
    for (const char* stale : {"mage2", "paladin3", ""}) {
        SCOPED_TRACE(stale);
        // Replaces the selection made by the button press. A valid one joins the class name and
        // the number of the pick now due, here 1, so "mage2" belongs to the other pick and
        // "paladin3" to none.
        ItemBuyHandle::Instnace->specializationChose = stale;
        // Each confirmation closes the card even when it records nothing, so later passes have to
        // show it again.
        Find("chosePanel")->SetActive(true);
        ASSERT_TRUE(Press("choseButton"));
        session->Tick();
        EXPECT_EQ(record().chosedClass, (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(record().actualSpecializationChose, 1);
        EXPECT_FALSE(Active("chosePanel"));
        EXPECT_TRUE(Active("specializationPanel")) << "the classes stay to be pressed";
    }
    // A selection left from an earlier opening of the chooser is not carried into a new one.
    Find("specializationPanel")->SetActive(false);
    // This selection would be valid for the pick now due. Were it kept, a confirmation could
    // record a class that nobody pressed in this opening.
    ItemBuyHandle::Instnace->specializationChose = "mage1";
    session->Tick();
    ASSERT_TRUE(Active("specializationPanel"));
    EXPECT_EQ(ItemBuyHandle::Instnace->specializationChose, "");
    Pick("paladin");
    EXPECT_EQ(record().chosedClass[0], 3);
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// While the detail card is open, nothing of the chooser behind it (the class pictures and their
// names, in either pick) shows beside it: only the title stays above it.
TEST_F(SpecializationScenario, TheDetailCardCoversTheClassesBehindIt) {
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE(pick);
        record().chosedClass = {pick == 1 ? 0 : 1, 0};
        // Keeps the fight notice from coming up, so plain ticks are enough to open the chooser.
        record().showedInformations = 1;
        record().playerLevel = pick == 1 ? 10 : 15;
        session->Tick(2);
        ASSERT_TRUE(Active("specializationPanel"));
        ASSERT_TRUE(Press("mageButton"));
        session->Tick();
        engine::GameObject* card = Find("chosePanel");
        engine::GameObject* chooser = Find("specializationPanel");
        engine::Vec2 cardCenter{}, cardSize{};
        // Boxes are gathered first and compared after the walk, since a class button may be
        // visited before the card's own box is known.
        std::vector<std::pair<engine::GameObject*, std::pair<engine::Vec2, engine::Vec2>>> behind;
        engine::WalkCanvas(
            *Find("canvas"), [&](const engine::CanvasNode& node, engine::Vec2&, engine::Vec2&) {
                if (node.object == card) {
                    cardCenter = node.center;
                    cardSize = node.size;
                }
                bool inChooser = false;
                // Climbs from the parent upwards. Anything inside the card is dropped at once,
                // even if the chooser is also among its ancestors; the rest counts only when the
                // chooser is found.
                for (const engine::GameObject* up = node.object->parent(); up != nullptr; up = up->parent()) {
                    if (up == card) return;
                    inChooser = inChooser || up == chooser;
                }
                if (inChooser && node.object != card && node.size.x > 0.0f &&
                    node.object->name != "specializationTitle")
                    behind.push_back({node.object, {node.center, node.size}});
            });
        // Without this an empty list would let the loop below pass with nothing compared.
        ASSERT_GT(behind.size(), 3u);
        for (const auto& [object, box] : behind) {
            const auto& [center, size] = box;
            // The box lies within the card when the distance between centres plus half the box is
            // at most half the card. With a card 400 wide and a box 100 wide, an offset of 150
            // just fits (150 + 50 = 200) and 151 sticks out. The absolute value covers both sides.
            // A card missed by the walk keeps size zero and fails here.
            EXPECT_LE(std::abs(center.x - cardCenter.x) + size.x * 0.5f, cardSize.x * 0.5f) << object->name;
            EXPECT_LE(std::abs(center.y - cardCenter.y) + size.y * 0.5f, cardSize.y * 0.5f) << object->name;
        }
        // Confirming the first pick moves the pick number on to 2, which the second pass relies
        // on, as it sets only the slots and the level.
        ASSERT_TRUE(Press("choseButton"));
        session->Tick();
    }
}

}  // namespace
}  // namespace stickguard::testing
