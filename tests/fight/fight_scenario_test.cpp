/*
 * Plays fights through a running game session, tick by tick, and checks the blows, the results,
 * the ladder step and what the screens show. FightDraws stands in for the scene's random source,
 * so a test decides blocks and critical blows by queueing integers. FightScenario installs it and
 * offers the steps of a fight: StartFight runs up to the enemy's first blow, NextBlow goes on from
 * blow to blow, and Finish waits for the result panel. Draws have to be queued before the frame of
 * the blow that uses them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/ui/TextLayout.h"
#include "game/fight/Enemy.h"
#include "game/fight/EnemyContent.h"
#include "game/fight/FightManagear.h"
#include "game/main/GameText.h"
#include "platform/l10n/Localization.h"
#include "support/GameFixture.h"
#include "support/PointerTaps.h"

namespace stickguard::testing {
namespace {

// The fights draw only integers; the wind draws reals all the while. This source hands the scripted
// integers to the fight alone and counts them, so a test decides every blow.
class FightDraws final : public engine::Random {
  public:
    std::deque<int> next;
    // Counts unscripted integer draws too, so a test can tell how many a blow made.
    int taken = 0;

    int Range(int, int maxInclusive) override {
        ++taken;
        if (next.empty()) return maxInclusive;  // unscripted: no critical blow, no block
        const int value = next.front();
        next.pop_front();
        return value;
    }
    // Leaves the script and the counter alone, so the wind cannot use up a number meant for a
    // blow.
    float Range(float minInclusive, float) override { return minInclusive; }
};

std::string Hp(int value) {
    return std::to_string(value) + " <color='red'>HP</color>";
}

// Each test gets its own fixture, so the script starts empty and the counter at zero.
class FightScenario : public GameFixture {
  protected:
    FightDraws draws;

    // The base comes first because Prepare already works on the scene, the record and the session.
    // Prepare stands apart so that it can run again after a restart.
    void SetUp() override {
        GameFixture::SetUp();
        Prepare();
    }
    // The fight entry opens at level 4; the one-time announcement has been read.
    void Prepare() {
        scene().SetRandom(&draws);
        record().showedInformations = 1;
        record().playerLevel = 5;
        // One frame lets the game take in the new level before a test presses the fight entry.
        session->Tick();
    }

    // Looked up anew at each call, so it stays right after a restart. It also serves while the
    // fightManagear object is inactive.
    FightManagear& fight() { return *Find("fightManagear")->GetComponent<FightManagear>(); }
    // Valid only between the press of the fight entry and the end of the fight; outside a fight
    // Enemy::Instance is null.
    Enemy& enemy() { return *Enemy::Instance; }

    // Presses the fight entry and waits until both fighters stand; the enemy's first blow falls in
    // that frame.
    void StartFight() {
        ASSERT_TRUE(Press("fightButton"));
        ASSERT_TRUE(Active("Canvas2"));
        ASSERT_NE(Enemy::Instance, nullptr);
        // positionGet turns true in the frame of the first blow. Draws for that blow must be
        // queued before StartFight, and changes made to the enemy afterwards count only for later
        // blows.
        ASSERT_TRUE(TickUntil([&] { return fight().positionGet; }, 600));
    }
    // Waits for the presentation of the last blow to end, then runs the frame of the next blow.
    // Returns the ticks from the call to the blow.
    int NextBlow() {
        int ticks = 0;
        // The limit keeps a blow that never ends from hanging the test.
        while (fight().attackInProgress && ticks < 2000) {
            session->Tick();
            ++ticks;
        }
        // attackInProgress is false now, so this frame brings the next blow; it is the 1 added to
        // the returned count.
        session->Tick();
        return ticks + 1;
    }
    // Ticks until the result panel shows.
    bool Finish() {
        return TickUntil([&] { return Active("winLosePanel"); }, 20000);
    }
    std::string Result() { return Label("winLosePanel"); }
};

// A blow of the enemy draws first for the block and then for the critical hit, which makes two
// draws here. The damage is the enemy's attack less the player's defense, the latter cut to a
// whole number.
TEST_F(FightScenario, AFightStartsAtTheLadderStepWithAThousandHitPointsAndTheEnemyStrikesFirst) {
    record().actualEnemy = 2;
    draws.next = {99, 99};  // the enemy's first blow: not blocked, not critical
    StartFight();
    EXPECT_EQ(fight().turn, "enemy");
    EXPECT_TRUE(fight().attackInProgress);
    EXPECT_EQ(fight().passedTurns, 0);
    EXPECT_EQ(draws.taken, 2);
    const int enemyBlow = enemy().attack - static_cast<int>(record().actualDefense);
    EXPECT_EQ(fight().playerHealth, 1000 - enemyBlow);
    // The labels take over the new hit points in the frame after the blow.
    session->Tick();
    EXPECT_EQ(Label("healthPlayer"
                    "Text"),
              Hp(1000 - enemyBlow));
    EXPECT_EQ(Label("healthEnemyText"), Hp(enemy().healthPoints));
    EXPECT_EQ(Label("enemyPlateName"), "Stick fighter");
    EXPECT_TRUE(Active("speechImage"));
    // The key of the opening line is the ladder step followed by "enemystart", here for step 2.
    EXPECT_EQ(Label("speechImage"), game().TranslateText("2enemystart"));
    EXPECT_EQ(fight().playerPosition.x, -6.13f);
    EXPECT_EQ(fight().enemyPosition.x, 6.13f);
    EXPECT_LT(fight().playerPosition.y, -2.0f) << "taken once both stood on the ground";
}

// A blow is critical when its draw lies below the critic value: 5 is below 5.5, but 6 is not, and
// 10 is not below 10. With attack 300 and defense 100 a plain blow takes 200 and a critical one
// 400.
TEST_F(FightScenario, ThePlayersCriticalBlowDoublesAttackMinusDefense) {
    struct Case {
        float critic;
        int draw;
        bool critical;
    };
    const Case cases[] = {{0.0f, 0, false},   {5.5f, 5, true},    {5.5f, 6, false},
                          {100.0f, 99, true}, {150.0f, 99, true}, {10.0f, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "critic " << c.critic << " draw " << c.draw);
        record().basicAttack = 300.0;
        record().basicCritic = c.critic;
        // Used up by the enemy's opening blow inside StartFight, so the draw queued further down
        // belongs to the player's blow alone.
        draws.next = {99, 99};
        StartFight();
        enemy().defense = 100;
        // Far more than one blow can take, so the loss can be read off without ending the fight.
        enemy().healthPoints = 100000;
        draws.next = {c.draw};
        NextBlow();
        EXPECT_EQ(fight().passedTurns, 1);
        EXPECT_EQ(enemy().healthPoints, 100000 - (c.critical ? 400 : 200));
        // Ends the fight at once as a draw, which leaves the ladder step alone, so the next case
        // meets the same conditions.
        fight().LoseWin("draw");
        ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
        session->Tick(2);
    }
}

// The first draw decides the block, and only an unblocked blow makes the second. The critical
// chance is the enemy's 20 less the helmet value: with 5.5 it is 14.5, so a draw of 14 is critical
// and 15 is not. A helmet of 20 or more leaves no chance even for a draw of 0.
TEST_F(FightScenario, TheEnemysCriticalChanceIsLoweredByTheHelmetAndABlockStopsTheBlow) {
    struct Case {
        float block;
        float helmet;
        std::deque<int> draws;
        int drawsTaken;
        int damage;  // the enemy's attack 300 against a defense of 100
    };
    const Case cases[] = {
        {0.0f, 0.0f, {99, 19}, 2, 400},                                   // critical below 20
        {0.0f, 0.0f, {99, 20}, 2, 200},                                   // not at 20
        {0.0f, 5.5f, {99, 14}, 2, 400},                                   // 20 - 5.5 = 14.5
        {0.0f, 5.5f, {99, 15}, 2, 200},  {0.0f, 20.0f, {99, 0}, 2, 200},  // the helmet takes the whole chance
        {0.0f, 30.0f, {99, 0}, 2, 200},  {50.0f, 0.0f, {49, 0}, 1, 0},    // blocked: one draw, no damage
        {50.0f, 0.0f, {50, 99}, 2, 200},                                  // not blocked: two draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "block " << c.block << " helmet " << c.helmet);
        record().basicBlock = c.block;
        record().basicDefense = 100.0;
        record().helmetLowerEnemyCrit = c.helmet;
        // StartFight would be too late here: the enemy exists right after the press, and its
        // attack and chance must be set before its first blow falls.
        ASSERT_TRUE(Press("fightButton"));
        enemy().attack = 300;
        enemy().criticalAttackChance = 20;
        draws.next = c.draws;
        // The counter runs on from case to case, so it is set back before the blow under test.
        draws.taken = 0;
        ASSERT_TRUE(TickUntil([&] { return fight().positionGet; }, 600));
        EXPECT_EQ(draws.taken, c.drawsTaken);
        EXPECT_EQ(fight().playerHealth, 1000 - c.damage);
        fight().LoseWin("draw");
        ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
        session->Tick(2);
    }
}

// The player's attack of 50 against a defense of 80 gives -30, or -60 when doubled; neither may be
// subtracted, as that would add hit points.
TEST_F(FightScenario, ABlowBelowOneChangesNoHitPoints) {
    record().basicAttack = 50.0;
    record().basicDefense = 500.0;
    StartFight();
    enemy().defense = 80;
    enemy().attack = 400;
    const int32_t health = enemy().healthPoints;
    // The opening blow fell inside StartFight, with the attack the enemy was created with; the
    // defense of 500 leaves nothing of it.
    EXPECT_EQ(fight().playerHealth, 1000);
    draws.next = {0};  // even a critical blow of a negative difference heals nothing
    record().basicCritic = 100.0f;
    NextBlow();
    EXPECT_EQ(enemy().healthPoints, health);
    EXPECT_EQ(fight().passedTurns, 1);
}

// Only the player's blows raise passedTurns. An enemy without attack and with a million hit points
// keeps either side from winning, so the limit of five decides.
TEST_F(FightScenario, FivePlayerBlowsWithoutADecisionEndInADrawThatLeavesTheLadder) {
    record().actualEnemy = 3;
    record().basicAttack = 10.0;
    StartFight();
    enemy().attack = 0;
    enemy().healthPoints = 1'000'000;
    // The blow inside StartFight is the first. The loop adds one whenever the side that has just
    // struck is the enemy.
    int enemyBlows = 1;
    while (fight().passedTurns < 5) {
        NextBlow();
        if (fight().turn == "enemy" && fight().passedTurns < 5) ++enemyBlows;
    }
    EXPECT_TRUE(Active("Canvas2")) << "decided at the top of the next frame";
    session->Tick();
    EXPECT_TRUE(Active("winLosePanel"));
    EXPECT_EQ(Result(), game().TranslateText("draw"));
    EXPECT_EQ(record().actualEnemy, 3);
    EXPECT_EQ(fight().passedTurns, 5) << "the enemy's blows are not counted";
    EXPECT_GE(enemyBlows, 4);
}

// An attack of 1e6 wins with the player's first blow, and an enemy attack of 100000 against a
// player without attack loses. The two last steps, 15 and 16, end with their own text, and winning
// step 16 leads to 17, one past the ladder.
TEST_F(FightScenario, AWinRaisesTheLadderByOneAndALossLeavesIt) {
    struct Case {
        int step;
        double attack;
        int enemyAttack;
        const char* result;
        int stepAfter;
    };
    const Case cases[] = {{0, 1e6, 0, "win", 1},
                          {7, 1e6, 0, "win", 8},
                          {14, 1e6, 0, "win", 15},
                          {15, 1e6, 0, "winlastbattle", 16},
                          {16, 1e6, 0, "winlastbattle", 17},
                          {5, 0.0, 100000, "lose", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " " << c.result);
        record().actualEnemy = c.step;
        record().basicAttack = c.attack;
        ASSERT_TRUE(Press("fightButton"));
        // Set between the press and the first blow, so it already counts for that one.
        enemy().attack = c.enemyAttack;
        ASSERT_TRUE(Finish());
        EXPECT_EQ(record().actualEnemy, c.stepAfter);
        EXPECT_EQ(Result(), game().TranslateText(c.result));
        EXPECT_EQ(Enemy::Instance, nullptr);
        EXPECT_FALSE(Active("enemy"));
        EXPECT_FALSE(Active("fighter"));
        ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
        session->Tick(2);
        // After step 16 the record stands at 17, where the fight entry is hidden. Going back to 0
        // and running a frame brings it back for the next case.
        record().actualEnemy = 0;
        session->Tick();
    }
}

// The defense grows with the level, from 500 to 10000, but the hit points at the start do not.
TEST_F(FightScenario, EveryFightStartsAtAThousandHitPoints) {
    record().basicAttack = 1e6;
    for (int level : {5, 40, 100}) {
        record().playerLevel = level;
        record().basicDefense = level * 100.0;
        ASSERT_TRUE(Press("fightButton"));
        // Read before a frame has run, so no blow has fallen yet.
        EXPECT_EQ(fight().playerHealth, 1000);
        session->Tick();
        EXPECT_EQ(Label("healthPlayerText"), Hp(1000));
        ASSERT_TRUE(Finish());
        ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
        session->Tick(2);
    }
}

// A session runs 60 ticks a second, so 2.55 s take 153 ticks; triple speed gives 51 and double
// speed 76.5, checked as 77. The margin of 3 allows for waits that end between two frames.
TEST_F(FightScenario, TheSpeedButtonsShortenTheWaitsAndTheEndSetsTheSpeedBack) {
    record().basicAttack = 10.0;
    StartFight();
    // With no damage to the player and a million hit points to the enemy, the fight outlasts the
    // three measured blows.
    enemy().attack = 0;
    enemy().healthPoints = 1'000'000;
    const int normal = NextBlow();
    EXPECT_NEAR(normal, 153, 3) << "2.55 s a blow";
    ASSERT_TRUE(Press("speedButton3"));
    EXPECT_EQ(scene().time().timeScale, 3.0f);
    const int fast = NextBlow();
    EXPECT_NEAR(fast, 51, 3);
    ASSERT_TRUE(Press("speedButton2"));
    EXPECT_EQ(scene().time().timeScale, 2.0f);
    EXPECT_NEAR(NextBlow(), 77, 3);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(scene().time().timeScale, 1.0f);
}

TEST_F(FightScenario, TheMainScreenControlsAreHiddenDuringTheFightAndBackAfterIt) {
    // The cast to a reference throws if the session does not use the silent output, whose
    // musicClip tells which music was asked for.
    auto& audio = dynamic_cast<engine::SilentAudioOutput&>(engine::AudioOutputOf(scene()));
    EXPECT_TRUE(Active("buttonsPanel"));
    EXPECT_TRUE(Active("startButton"));
    record().basicAttack = 1e6;
    ASSERT_TRUE(Press("fightButton"));
    session->Tick();
    EXPECT_FALSE(Active("buttonsPanel"));
    EXPECT_FALSE(Active("startButton"));
    EXPECT_FALSE(Active("fightButton"));
    EXPECT_TRUE(Active("Canvas2"));
    EXPECT_TRUE(Active("fightManagear"));
    EXPECT_EQ(audio.musicClip, "music_fight");
    ASSERT_TRUE(Finish());
    session->Tick();
    EXPECT_TRUE(Active("buttonsPanel"));
    EXPECT_TRUE(Active("startButton"));
    EXPECT_FALSE(Active("Canvas2"));
    EXPECT_FALSE(Active("speechImage"));
    EXPECT_FALSE(Active("fightManagear"));
    EXPECT_EQ(audio.musicClip, "music_main");
    // Whether Press itself succeeds does not matter here; what counts is that the shieldButton of
    // a series stays away.
    Press("startButton");
    EXPECT_FALSE(Active("shieldButton")) << "the result panel is modal: no series starts behind it";
    ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
    session->Tick();
    EXPECT_FALSE(Active("winLosePanel"));
    // The series takes its number from the session's own random source, so FightDraws is detached
    // from the scene before the press.
    session->random().Push(0);
    scene().SetRandom(nullptr);
    EXPECT_TRUE(Press("startButton")) << "a series starts after the fight";
}

// One key press may do one thing only: close the panel, without also counting towards quitting or
// starting a series.
TEST_F(FightScenario, EscapeOrEnterClosesTheResultPanel) {
    record().basicAttack = 1e6;
    for (engine::Key key : {engine::Key::Escape, engine::Key::Enter}) {
        ASSERT_TRUE(Press("fightButton"));
        ASSERT_TRUE(Finish());
        scene().input().PressKey(key);
        session->Tick();
        EXPECT_FALSE(Active("winLosePanel"));
        EXPECT_EQ(game().exitPush, 0) << "a key that closes a panel does not count towards quitting";
        EXPECT_FALSE(Active("shieldButton")) << "Enter closed the panel and started nothing";
        session->Tick();
    }
}

// The mark is placed by hand instead of playing a series. Twelve ticks are 0.2 s, by which time
// the fade must be over.
TEST_F(FightScenario, TheMarkOfTheLastSeriesFadesWhenAFightStarts) {
    scene().Instantiate({"fx_splash"}, {-8.3f, -3.4f, 0.0f});
    session->Tick();
    ASSERT_TRUE(Active("fx_splash"));
    ASSERT_TRUE(Press("fightButton"));
    session->Tick(12);
    EXPECT_FALSE(Active("fx_splash"));
}

// Five seconds are 300 ticks at normal speed. The line is checked ten ticks before and ten after
// that point, so a small shift in the start does not matter.
TEST_F(FightScenario, TheOpeningLineHidesAfterFiveSecondsOfScaledTime) {
    StartFight();
    enemy().attack = 0;
    enemy().healthPoints = 1'000'000;
    EXPECT_TRUE(Active("speechImage"));
    session->Tick(290);
    EXPECT_TRUE(Active("speechImage"));
    session->Tick(20);
    EXPECT_FALSE(Active("speechImage"));
}

// The steps run from 0 to 16, so 17 is the first one past the end, 40 lies far beyond it and -1
// before it.
TEST_F(FightScenario, AStepOutsideTheLadderStartsNoFightAndHidesTheEntry) {
    for (int step : {17, 40, -1}) {
        SCOPED_TRACE(step);
        record().actualEnemy = step;
        session->Tick();
        EXPECT_FALSE(Active("fightPanel"));
        // Called directly, because the hidden entry offers no button to press; StartBattle has to
        // refuse such a step by itself.
        fight().StartBattle();
        session->Tick();
        EXPECT_FALSE(Active("Canvas2"));
        EXPECT_FALSE(Active("fightManagear"));
        EXPECT_TRUE(Active("buttonsPanel"));
        EXPECT_EQ(Enemy::Instance, nullptr);
        // The step is neither clamped nor set back, so the record keeps what it held.
        EXPECT_EQ(record().actualEnemy, step);
    }
    record().actualEnemy = 16;
    session->Tick();
    EXPECT_TRUE(Active("fightPanel"));
}

// Only the ladder step outlives a restart. The fight and its speed do not, and the main screen is
// back.
TEST_F(FightScenario, AFightIsNotResumedAfterARestart) {
    record().actualEnemy = 4;
    StartFight();
    ASSERT_TRUE(Press("speedButton3"));
    session->Tick(30);
    scene().SendApplicationPause(true);
    scene().SendApplicationPause(false);
    session->Tick();
    EXPECT_TRUE(Active("Canvas2")) << "a pause leaves the fight running";
    Restart();
    // Hands FightDraws to the scene again after the restart. It does not touch actualEnemy, so the
    // 4 checked next comes from the saved record.
    Prepare();
    EXPECT_EQ(record().actualEnemy, 4);
    EXPECT_EQ(scene().time().timeScale, 1.0f);
    EXPECT_FALSE(Active("Canvas2"));
    EXPECT_FALSE(Active("fightManagear"));
    EXPECT_TRUE(Active("buttonsPanel"));
    EXPECT_TRUE(Active("startButton"));
    EXPECT_TRUE(Active("fightButton"));
}

TEST_F(FightScenario, AFightIsPlayedWithThePointerFromTheEntryToTheResult) {
    // Unlike Press, this first checks that the control under the pointer is the target itself, so
    // a covered or undrawn button fails. The tap is queued and takes effect in the frame that
    // follows.
    auto tap = [&](const std::string& path) {
        engine::GameObject* target = Find(path);
        ASSERT_EQ(ControlUnder(scene(), target), target) << path << " is not drawn or is covered";
        ASSERT_TRUE(QueueTap(scene(), target));
        session->Tick();
    };
    record().basicAttack = 1e6;
    tap("fightButton");
    ASSERT_TRUE(Active("Canvas2"));
    // No control at all may answer at the place of the shop button, not even another one.
    EXPECT_EQ(ControlUnder(scene(), Find("shopButton")), nullptr) << "the menu row is hidden during a fight";
    tap("speedButton3");
    EXPECT_EQ(scene().time().timeScale, 3.0f);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(record().actualEnemy, 1);
    tap("winLosePanel/closeButton");
    EXPECT_FALSE(Active("winLosePanel"));
    EXPECT_EQ(ControlUnder(scene(), Find("fightButton")), Find("fightButton")) << "the next step is offered";
}

// The draw of 49 lies below the block chance of 50, so the first blow only shows the word for a
// block. The player's blow is (300 - 100) doubled, shown as "-400 x2".
TEST_F(FightScenario, EveryBlowShowsWhatItDidOverTheStruckFighter) {
    record().basicAttack = 300.0;
    record().basicBlock = 50.0f;
    draws.next = {49};  // the enemy's first blow is blocked
    StartFight();
    enemy().defense = 100;
    ASSERT_GT(enemy().healthPoints, 400) << "the critical blow below does not end the fight";
    session->Tick();
    auto shown = [&] {
        std::vector<std::string> texts;
        for (engine::Text* label : Find("Canvas2")->GetComponentsInChildren<engine::Text>(false)) {
            // Filtered by object name, because the canvas also holds the hit points, the names and
            // other labels.
            if (label->gameObject().name == "fightPopup") texts.push_back(label->text);
        }
        return texts;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{game().TranslateText("fightBlocked")});
    draws.next = {0};  // the player's blow: critical at any critic above 0
    record().basicCritic = 1.0f;
    NextBlow();
    session->Tick();
    // The newest popup stands last among the children, so back() is the blow just struck, even if
    // an older popup is still there.
    EXPECT_EQ(shown().back(), "-400 x2");
    // Steps count from 0 in the record but from 1 on the screen.
    EXPECT_EQ(Label("stepText"), game().TranslateText("fightStep") + " 1/17");
    EXPECT_EQ(Find("speedButton1")->GetComponent<engine::Image>()->color, engine::Color::Hex("#f5b700"))
        << "the speed in force is marked";
    // A full bar is 340 wide. The enemy's has shrunk, while the player's is still full because the
    // only blow against it was blocked.
    EXPECT_LT(Find("enemyBar")->GetComponent<engine::RectSize>()->width, 340.0f);
    EXPECT_EQ(Find("playerBar")->GetComponent<engine::RectSize>()->width, 340.0f);
}

// The number of a blow rises over the struck fighter and fades, below the fighter's plate: it never
// runs into the hit points written on the plate.
TEST_F(FightScenario, ABlowsNumberStaysBelowTheFightersPlate) {
    record().basicAttack = 300.0;
    draws.next = {99, 99};
    StartFight();
    // Enough to keep the fight undecided for all 400 ticks, which at 153 ticks a blow cover blows
    // of both sides.
    enemy().healthPoints = 100000;
    // The position is the middle of the plate, so half its height below it is the lower edge.
    auto bottomOf = [&](const char* plate) {
        engine::GameObject* object = Find(plate);
        return object->transform.position.y - object->GetComponent<engine::RectSize>()->height * 0.5f;
    };
    const float playerPlateBottom = bottomOf("playerPlate");
    const float enemyPlateBottom = bottomOf("enemyPlate");
    int seen = 0;
    for (int tick = 0; tick < 400; ++tick) {
        for (engine::Text* label : Find("Canvas2")->GetComponentsInChildren<engine::Text>(false)) {
            engine::GameObject& popup = label->gameObject();
            if (popup.name != "fightPopup") continue;
            ++seen;
            // Uses the measured height of the text, not the height of its box, so it is the top of
            // the number as drawn.
            const float top = popup.transform.position.y + engine::FitLabel(*label).needed.y * 0.5f;
            // The player stands on the left, at negative x, so the sign of the popup's x tells
            // whose plate it must stay under.
            const float plateBottom =
                popup.transform.position.x < 0.0f ? playerPlateBottom : enemyPlateBottom;
            EXPECT_LE(top, plateBottom) << "\"" << label->text << "\" at tick " << tick;
        }
        session->Tick();
    }
    // Counts each popup once per tick it is seen. Without this check the loop would also pass if
    // no number ever appeared.
    EXPECT_GT(seen, 60) << "both fighters' blows were watched";
}

TEST_F(FightScenario, EveryTextTheFightWritesFitsItsLabelInEveryLanguage) {
    record().basicAttack = 300.0;
    StartFight();
    session->Tick();
    // The popup made by the opening blow. No frame runs after it is picked up, so the pointer
    // stays good through all languages.
    engine::GameObject* popup = nullptr;
    for (const auto& child : Find("Canvas2")->children()) {
        if (child->name == "fightPopup") popup = child.get();
    }
    ASSERT_NE(popup, nullptr);
    platform::Localization& tables = LocalizationOf(scene());
    // Writes the text into the real label, so the fit is measured with that label's own font size,
    // weight and box. The current language is in the message because the same label is tried once
    // for each language.
    auto fits = [&](const std::string& label, const std::string& text) {
        engine::Text* shown = label == "fightPopup" ? popup->GetComponent<engine::Text>()
                                                    : Find(label)->GetComponentInChildren<engine::Text>(true);
        shown->text = text;
        const engine::TextFit fit = engine::FitLabel(*shown);
        EXPECT_TRUE(fit.fits) << tables.CurrentLanguage() << " " << label << ": \"" << text << "\" needs "
                              << fit.needed.x << " x " << fit.needed.y;
    };
    const std::vector<EnemyContent> ladder = LoadEnemies(session->contentDir());
    for (size_t language = 0; language < platform::Localization::knownLanguages.size(); ++language) {
        tables.SetLanguage(platform::Localization::knownLanguages[language]);
        for (const char* key : {"win", "lose", "draw", "winlastbattle"})
            fits("winLoseText", tables.Text(key));
        for (const char* key : {"fightWinHint", "fightChampionHint", "fightLoseHint", "fightDrawHint"})
            fits("winLoseHint", tables.Text(key));
        for (size_t step = 0; step < ladder.size(); ++step) {
            // Every step has its own opening line, so all of them are tried, not just that of the
            // current enemy.
            fits("speechText", tables.Text(std::to_string(step) + "enemystart"));
            // The names of an enemy are indexed like knownLanguages, so both lists must keep the
            // same order.
            fits("enemyPlateName", ladder[step].names[language]);
        }
        fits("stepText", tables.Text("fightStep") + " 17/17");
        fits("fightPopup", tables.Text("fightBlocked"));
        // The largest numbers the content allows: an enemy attack of 10^6 doubled, 10^7 hit points.
        fits("fightPopup", "-2000000 x2");
        fits("healthEnemyText", "10000000 <color='red'>HP</color>");
    }
}

}  // namespace
}  // namespace stickguard::testing
