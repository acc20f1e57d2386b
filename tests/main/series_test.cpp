// Throw series on the real main scene: start, landing, shield, blocks, jumps, the multiplier and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"

#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using SeriesTest = GameFixture;

// The control goes through five states: hidden in the menu, shown but unusable until the landing,
// usable, unusable while a shield is up, and usable again. Active tells whether a control is shown
// and Usable whether it accepts a press, so both are needed to tell the states apart.
TEST_F(SeriesTest, TheShieldControlIsUnusableUntilTheLandingAndWhileAShieldIsUp) {
    EXPECT_TRUE(Active("startButton"));
    EXPECT_FALSE(Active("shieldButton"));
    // The scripted draw has to be in place before the press, because the start takes it. A 0 gives
    // a series without the wall; a 3 would put the stickman and the weapons at wall height.
    session->random().Push(0);
    ASSERT_TRUE(Press("startButton"));
    EXPECT_FALSE(Active("startButton"));
    EXPECT_FALSE(Active("buttonsPanel"));
    EXPECT_TRUE(Active("shieldButton"));
    session->Tick();
    EXPECT_FALSE(Usable("shieldButton"));

    int landingTick = 0;
    // The predicate counts its own calls, so the failure message below can tell how late the
    // landing came. If 240 ticks pass without a landing, the assertion stops the test here.
    ASSERT_TRUE(TickUntil(
        [&] {
            ++landingTick;
            return game().stickmenOnGround;
        },
        240));
    // The control is read one tick after the landing flag, which gives the scene an update in
    // which to refresh it. The same pause follows the changes of the shield below.
    session->Tick();
    EXPECT_TRUE(Usable("shieldButton"));
    // The stickman lands well before the first weapon reaches him.
    engine::GameObject* weapon = FlyingWeapon();
    ASSERT_NE(weapon, nullptr);
    // The limit works out at -0.3, 8 units to the right of -8.3. Weapons fly toward smaller x, so
    // a larger x means more time left to raise the shield.
    EXPECT_GT(weapon->transform.position.x, -8.3f + 8.0f) << "landed after " << landingTick << " ticks";

    ASSERT_TRUE(Press("shieldButton"));
    session->Tick();
    EXPECT_TRUE(game().defenseShield);
    EXPECT_FALSE(Usable("shieldButton"));
    // The shield lasts one play of its raise animation, then the control is usable again.
    ASSERT_TRUE(TickUntil([&] { return !game().defenseShield; }, 120));
    session->Tick();
    EXPECT_TRUE(Usable("shieldButton"));
}

// A series opens with one weapon in flight, so one block takes the count to 2 and pays 2.0 cash
// and 1 experience. The end of the series sets the count back to 0 but leaves the cash, so the
// second check of 2.0 shows that the fatal hit neither pays nor costs anything.
TEST_F(SeriesTest, ABlockPaysTheClickGainAndBringsTheNextWeaponAndAMissEndsTheSeries) {
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_DOUBLE_EQ(record().playerCash, 2.0);
    EXPECT_EQ(record().actualExperience, 1);
    ASSERT_NE(FlyingWeapon(), nullptr);
    EXPECT_EQ(game().spawnedWeapon, 2);

    // No shield this time: the weapon reaches the stickman and the menu returns.
    ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 600));
    session->Tick();
    EXPECT_TRUE(Active("startButton"));
    EXPECT_TRUE(Active("buttonsPanel"));
    EXPECT_FALSE(Active("shieldButton"));
    EXPECT_EQ(game().spawnedWeapon, 0);
    EXPECT_DOUBLE_EQ(record().playerCash, 2.0);
}

// The ink splash of a hit holds for seconds after a loss, but a new series clears it at once: it
// fades out fast instead of covering the next stickman where he lands.
TEST_F(SeriesTest, TheNextSeriesClearsTheSplashOfTheLastHit) {
    StartSeries();
    // The return of the start control marks the lost series. No shield is raised, so the first
    // weapon is the one that hits.
    ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    session->Tick(30);
    engine::GameObject* splash = Find("fx_splash");
    ASSERT_NE(splash, nullptr);
    // A Ref yields null once its object is destroyed, which a raw pointer could not show. The last
    // check depends on that.
    const engine::Ref<engine::GameObject> held(splash);
    // Without a restart it is still there a second later.
    session->Tick(60);
    ASSERT_NE(held.Get(), nullptr);
    ASSERT_GT(held->GetComponent<engine::SpriteRenderer>()->color.a, 0.9f);

    session->random().Push(0);
    ASSERT_TRUE(Press("startButton"));
    // Five ticks after the restart the splash must still exist but be below 0.9 opacity, and after
    // fifteen it must be gone. It was still above 0.9 just before the restart, so the new series
    // causes the fade and not the age of the splash.
    session->Tick(5);
    ASSERT_NE(held.Get(), nullptr);
    EXPECT_LT(held->GetComponent<engine::SpriteRenderer>()->color.a, 0.9f);
    session->Tick(10);
    EXPECT_EQ(held.Get(), nullptr);
}

// The menu says once which keys play: the first series hides the line for good. It shows with the
// start control only: a fight, which hides the control, hides the line too.
TEST_F(SeriesTest, TheKeysHintShowsUntilTheFirstSeries) {
    EXPECT_TRUE(Active("canvas/keysHint"));
    EXPECT_EQ(Label("canvas/keysHint"), "Enter starts · Space raises the shield");
    // Two separate switches hide the line. The alpha of this group drops to 0 while the start
    // control is away and comes back with it, whereas the first series deactivates the object
    // itself, and that outlasts the return to the menu.
    const auto* group = Find("canvas/keysHint")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    session->Tick();
    EXPECT_EQ(group->alpha, 1.0f);
    record().playerLevel = 5;  // fights open
    record().basicAttack = 1e6;
    // The scene needs this tick to react to the new level before the unlock information can be
    // closed and the fight started.
    session->Tick();
    ASSERT_TRUE(Press("unlockFightInformation/closeButton"));
    ASSERT_TRUE(Press("fightButton"));
    session->Tick(2);
    EXPECT_FALSE(Active("startButton"));
    EXPECT_EQ(group->alpha, 0.0f);
    ASSERT_TRUE(TickUntil([&] { return Active("winLosePanel"); }, 1200));
    ASSERT_TRUE(Press("winLosePanel/closeButton"));
    session->Tick(2);
    EXPECT_TRUE(Active("startButton"));
    EXPECT_EQ(group->alpha, 1.0f);
    StartSeries();
    EXPECT_FALSE(Active("canvas/keysHint"));
    // The series has to be over and the menu back before the last check: a line that was only
    // hidden along with the start control would reappear at this point.
    ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    session->Tick();
    EXPECT_FALSE(Active("canvas/keysHint"));
}

TEST_F(SeriesTest, SpeedsRiseToTheTopSpeedThatOtherUpgradeOneLowers) {
    struct Case {
        int upgrade;
        // Left empty for the upgraded case, which is checked at single positions instead.
        std::vector<float> expected;  // speed after each of the first weapons
    };
    std::vector<float> plain;
    float speed = 0.2f;
    // The expected speeds are built by repeated float addition, because the two vectors are
    // compared for exact equality and 0.2 + 0.025 × n could round differently. The 0.46 lies
    // between the steps 0.45 and 0.475, so small rounding errors cannot shift the last rise.
    for (int i = 0; i < 13; ++i) {
        if (speed < 0.46f) speed += 0.025f;
        plain.push_back(speed);
    }
    const Case cases[] = {{0, plain}, {10, {}}};
    for (const Case& c : cases) {
        record().otherUpgradesUnlock[1] = c.upgrade;
        game().wallPlace = 0.0f;
        // Both cases share one scene. Without this reset the second would begin at the top speed
        // of the first.
        game().throwSpeed = 0.2f;
        std::vector<float> speeds;
        for (int i = 0; i < 13; ++i) {
            game().SpawnWeapon();
            speeds.push_back(game().throwSpeed);
        }
        if (c.upgrade == 0) {
            EXPECT_EQ(speeds, c.expected);
            EXPECT_FLOAT_EQ(speeds[10], 0.475f);  // stops rising after the eleventh weapon
            EXPECT_LT(speeds[6], 0.4f);
            EXPECT_GE(speeds[7], 0.4f);  // 0.4 from the eighth weapon
        } else {
            EXPECT_FLOAT_EQ(speeds[5], 0.35f);
            EXPECT_FLOAT_EQ(speeds[12], 0.35f);  // stops at 0.35 after the sixth weapon
            EXPECT_LT(speeds[4], 0.35f);
        }
    }
}

// The first weapon comes with the start and each block brings one more, so after n blocks n + 1
// weapons have been created. Eight blocks make nine weapons and no label; the ninth block creates
// the tenth weapon and with it the 1.1 multiplier.
TEST_F(SeriesTest, TheMultiplierLabelShowsFromTheTenthWeaponAndResetsWithTheNextSeries) {
    record().otherUpgradesUnlock[1] = 10;  // keep the speed below 0.4 so that no weapon jumps
    StartSeries();
    for (int blocked = 1; blocked <= 8; ++blocked) {
        ASSERT_TRUE(BlockNextWeapon()) << "weapon " << blocked;
        EXPECT_FALSE(Active("gainMultiplerText")) << "after " << blocked << " blocks";
    }
    ASSERT_TRUE(BlockNextWeapon());  // the 10th weapon is created now
    EXPECT_EQ(game().spawnedWeapon, 10);
    EXPECT_TRUE(Active("gainMultiplerText"));
    // The label is short text, while the payout uses the float itself: 1.1f widened to double is
    // about 1.1000000238, so a block pays about 2.2000000477 and not 2.2.
    EXPECT_EQ(Label("gainMultiplerText"), "1.1X");
    EXPECT_FLOAT_EQ(game().weaponGainMultipler, 1.1f);

    auto* output = dynamic_cast<engine::SilentAudioOutput*>(&engine::AudioOutputOf(scene()));
    ASSERT_NE(output, nullptr);
    // The earlier blocks have left sounds of their own in the list. Emptying it makes the search
    // below find the hit of the next block.
    output->played.clear();
    const double before = record().playerCash;
    ASSERT_TRUE(BlockNextWeapon());
    const double paid = record().playerCash - before;
    // The block's tick is pitched a semitone up at 1.1X.
    auto tick = std::find_if(output->played.begin(), output->played.end(),
                             [](const auto& played) { return played.clip == "shieldHit"; });
    ASSERT_NE(tick, output->played.end());
    EXPECT_EQ(tick->semitones, 1);
    // 2 × 1.1f widened, or twice that on a double-pay draw (not owned here).
    EXPECT_DOUBLE_EQ(paid, 2.0 * static_cast<double>(1.1f));

    // The label goes away with the end of the series. The multiplier and the count are read after
    // the next start, which must leave them at 1.0 and 1.
    ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 600));
    EXPECT_FALSE(Active("gainMultiplerText"));
    session->random().Push(0);
    ASSERT_TRUE(Press("startButton"));
    EXPECT_FLOAT_EQ(game().weaponGainMultipler, 1.0f);
    EXPECT_EQ(game().spawnedWeapon, 1);
}

// The collision handler is called directly, so the test decides what the weapon touches and in
// which order. The first touch of the shield pays and brings the next weapon. Later touches of the
// shield or the stickman by the same weapon must change nothing, or one weapon could pay twice or
// end the series after being blocked.
TEST_F(SeriesTest, AWeaponPaysAtMostOnceAndDoublePayNeedsOtherUpgradeSeven) {
    StartSeries();
    Weapon* weapon = FlyingWeaponComponent();
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(Press("shieldButton"));
    engine::GameObject* shield = game().defenseShield.Get();
    ASSERT_NE(shield, nullptr);

    record().otherUpgradesUnlock[7] = 1;
    // With a multiplier other than 1 the payout shows both factors: 2.0 × 1.1f is about 2.2, and
    // the double pay makes it about 4.4.
    game().weaponGainMultipler = 1.1f;
    // Pushed right before the collision, so that no other draw can take it first.
    session->random().Push(5);  // the double-pay draw
    weapon->OnCollisionEnter2D({shield});
    EXPECT_DOUBLE_EQ(record().playerCash, 2.0 * (2.0 * static_cast<double>(1.1f)));
    // The count is taken after the paying hit, which has already brought a new weapon. The two
    // repeated hits must leave it there.
    const int spawned = game().spawnedWeapon;
    weapon->OnCollisionEnter2D({shield});
    weapon->OnCollisionEnter2D({game().spawnedStickmen.Get()});
    EXPECT_DOUBLE_EQ(record().playerCash, 4.4000000953674316);
    EXPECT_EQ(game().spawnedWeapon, spawned);
    EXPECT_TRUE(game().spawnedStickmen);
}

// The raised shield protects the stickman even when the weapon reports touching him and not the
// shield. The weapon must not be marked as having hit and must fly on, so that it can still meet
// the shield.
TEST_F(SeriesTest, AWeaponTouchingTheStickmanWhileTheShieldIsUpNeitherPaysNorEnds) {
    StartSeries();
    Weapon* weapon = FlyingWeaponComponent();
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(Press("shieldButton"));
    weapon->OnCollisionEnter2D({game().spawnedStickmen.Get()});
    EXPECT_FALSE(weapon->hitStickman);
    EXPECT_DOUBLE_EQ(record().playerCash, 0.0);
    const float x = weapon->gameObject().transform.position.x;
    session->Tick();
    EXPECT_TRUE(game().spawnedStickmen);
    EXPECT_LT(weapon->gameObject().transform.position.x, x);  // it keeps moving
    EXPECT_FALSE(Active("startButton"));
}

// The scripted 2 and 3 are values that make a fast weapon jump, as the jump cases below show. A
// weapon at 0.3 must ignore them and fly straight from right to left.
TEST_F(SeriesTest, BelowSpeedPointFourNoWeaponJumps) {
    StartSeries();
    game().throwSpeed = 0.3f;
    session->random().Push(2);
    session->random().Push(3);
    // The first weapon has started already; a new one reads the scripted draws only when fast.
    engine::GameObject* first = FlyingWeapon();
    // The first weapon has to go, because the helper that looks up the flying weapon must find the
    // new one.
    scene().Destroy(first);
    // SpawnWeapon adds 0.025 before the weapon flies, so starting from 0.275 gives it a speed of
    // 0.3.
    game().throwSpeed = 0.3f - 0.025f;
    game().SpawnWeapon();
    session->Tick();
    Weapon* weapon = FlyingWeaponComponent();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->teleport, 0);
    // The weapon may be destroyed while the loop still runs, so the predicate goes through a Ref
    // and skips its checks once that is null.
    engine::Ref<Weapon> flying(weapon);
    float leftmost = weapon->gameObject().transform.position.x;
    ASSERT_TRUE(TickUntil(
        [&] {
            if (flying) {
                EXPECT_FALSE(flying->followCamera);
                leftmost = std::min(leftmost, flying->gameObject().transform.position.x);
            }
            return !game().spawnedStickmen;
        },
        600));
    EXPECT_GT(leftmost, -9.0f);  // it never went behind the stickman
}

// One script of draws and the path it must lead to: 0 for a straight flight, 1 for a jump behind
// the stickman, 2 for a drop from above. A first draw of 2 gives path 1; otherwise a second draw
// of 3 gives path 2. The values count only in their own place, so 3 followed by 2 gives no jump.
struct JumpCase {
    std::vector<double> draws;
    int teleport;
};

class JumpTest : public GameFixture, public ::testing::WithParamInterface<JumpCase> {};

// Each case removes the first weapon, spawns a fast one under scripted draws, lets it fly to the
// place where it jumps, and then checks position, direction and camera for the expected path.
// Every path must end with the death of the stickman and the camera back at the centre.
TEST_P(JumpTest, FastWeaponsJumpAsTheDrawsSay) {
    StartSeries();
    scene().Destroy(FlyingWeapon());
    session->Tick();
    // This is above the 0.4 from which weapons may jump. The next spawn raises it once more, to
    // 0.475.
    game().throwSpeed = 0.45f;
    for (double draw : GetParam().draws) session->random().Push(draw);
    game().SpawnWeapon();
    // The spawn may have used up some of the draws. Clearing the rest and pushing the full list
    // again means that the weapon's first tick reads the script from its beginning.
    session->random().ClearScript();
    for (double draw : GetParam().draws) session->random().Push(draw);
    session->Tick();
    Weapon* weapon = FlyingWeaponComponent();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->teleport, GetParam().teleport);
    // Unread draws are dropped here, or they would reach whatever draws next during the flight.
    session->random().ClearScript();

    engine::GameObject& object = weapon->gameObject();
    const engine::Vec3 stickman = game().spawnedStickmen->transform.position;
    // The condition adds the two positions and compares the sum with -12.1. For a stickman at -8.3
    // that is met once the weapon is at -3.8 or further left. One more tick then lets the jump
    // happen.
    ASSERT_TRUE(TickUntil([&] { return object.transform.position.x + stickman.x <= -12.6f + 0.5f; }, 200));
    session->Tick();
    if (GetParam().teleport == 1) {
        // After this jump the weapon is far to the left of the stickman, so its sprite is flipped
        // and its x must grow from tick to tick. The camera has to go along, because the weapon
        // would otherwise be out of view.
        EXPECT_LT(object.transform.position.x, -20.0f);
        EXPECT_TRUE(weapon->followCamera);
        EXPECT_FLOAT_EQ(scene().camera().position.x, object.transform.position.x);
        EXPECT_TRUE(object.GetComponentInChildren<engine::SpriteRenderer>()->flipX);
        // It flies back at the stickman from the left.
        const float x = object.transform.position.x;
        session->Tick();
        EXPECT_GT(object.transform.position.x, x);
    } else if (GetParam().teleport == 2) {
        EXPECT_TRUE(weapon->skyThrow);
        EXPECT_FLOAT_EQ(object.transform.rotation, 90.0f);
        const float x = object.transform.position.x;
        // The drop starts exactly above the stickman. From here x must stay fixed while y falls,
        // and the camera follows the height.
        EXPECT_FLOAT_EQ(x, stickman.x);
        for (int i = 0; i < 20; ++i) {
            const float y = object.transform.position.y;
            session->Tick();
            // The weapon can reach its target before the twenty ticks are over, so the position
            // checks apply only while it is not destroyed.
            if (!weapon->gameObject().IsDestroyed()) {
                EXPECT_FLOAT_EQ(object.transform.position.x, x);  // only vertical
                EXPECT_LT(object.transform.position.y, y);
                EXPECT_FLOAT_EQ(scene().camera().position.y, object.transform.position.y);
            }
        }
    } else {
        EXPECT_FALSE(weapon->followCamera);
    }
    // Whatever the path, the stickman dies without a shield and the camera is back at the centre.
    ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 600));
    session->Tick();
    EXPECT_FLOAT_EQ(scene().camera().position.x, 0.0f);
    EXPECT_FLOAT_EQ(scene().camera().position.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Draws, JumpTest,
                         ::testing::Values(JumpCase{{2}, 1}, JumpCase{{0, 3}, 2}, JumpCase{{4, 4}, 0},
                                           JumpCase{{3, 2}, 0}),
                         [](const ::testing::TestParamInfo<JumpCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The cast to int keeps the decimal point of a double out, so
                             // the draws 0 and 3 give "draws_0_3".
                             std::string name = "draws";
                             for (double draw : param.param.draws)
                                 name += "_" + std::to_string(static_cast<int>(draw));
                             return name;
                         });

// A weapon that comes back from the left must meet the shield just like one from the right. The
// amount is left open; only some payment is required.
TEST_F(SeriesTest, AJumpBehindTheStickmanCanBeBlocked) {
    StartSeries();
    scene().Destroy(FlyingWeapon());
    session->Tick();
    game().throwSpeed = 0.45f;
    game().SpawnWeapon();
    // The draw is pushed after the spawn, because the weapon picks its path in its first tick. A
    // single 2 is enough for the jump behind the stickman.
    session->random().Push(2);
    session->Tick();
    session->random().ClearScript();
    ASSERT_EQ(FlyingWeaponComponent()->teleport, 1);
    ASSERT_TRUE(BlockNextWeapon());
    EXPECT_GT(record().playerCash, 0.0);
}

// Five series are played and lost in a row. The fifth must show the sprite of the first again,
// which fits a cycle of four.
TEST_F(SeriesTest, BackgroundsCycleAndAWallSeriesThrowsHigher) {
    std::vector<std::string> shown;
    auto* background = game().actualBackground[0].Get();
    for (int series = 0; series < 5; ++series) {
        session->random().Push(series == 1 ? 3 : 0);  // the second series has the wall
        ASSERT_TRUE(Press("startButton"));
        shown.push_back(background->sprite);
        engine::GameObject* weapon = FlyingWeapon();
        ASSERT_NE(weapon, nullptr);
        // With the wall the weapon starts at 0.6 and without it at -3.4, so a wall series throws 4
        // units higher.
        EXPECT_FLOAT_EQ(weapon->transform.position.y, series == 1 ? 0.6f : -3.4f);
        EXPECT_EQ(game().wall->enabled(), series == 1);
        ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 900));
        session->Tick();
    }
    EXPECT_EQ(shown[4], shown[0]);
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_NE(shown[3], shown[2]);
}

// The stickman must come to rest at 0.6, the height at which a wall series throws its weapons. If
// the two differed, the weapons would pass above or below him and the block at the end could not
// happen.
TEST_F(SeriesTest, OnTheWallTheStickmanLandsHighAndIsHitThere) {
    session->random().Push(3);
    ASSERT_TRUE(Press("startButton"));
    ASSERT_TRUE(TickUntil([&] { return game().stickmenOnGround; }, 240));
    session->Tick(10);
    EXPECT_NEAR(game().spawnedStickmen->transform.position.y, 0.6f, 0.05f);
    ASSERT_TRUE(BlockNextWeapon());
}

// The press itself is accepted and returns true; it is the start behind it that is refused while
// guiActivated is set. Nothing may be left half started, so the control, the weapon and the
// stickman are all checked.
TEST_F(SeriesTest, NoSeriesStartsBehindAModalPanel) {
    record().guiActivated = 1;
    EXPECT_TRUE(Press("startButton"));
    EXPECT_TRUE(Active("startButton"));
    EXPECT_EQ(FlyingWeapon(), nullptr);
    EXPECT_FALSE(game().spawnedStickmen);
}

// One index is past the end and the other is negative, so both bounds are covered. The start must
// also write 0 back to the record, so that later reads do not meet the bad value again.
TEST_F(SeriesTest, ADamagedItemIndexFallsBackToTheFirstItem) {
    record().actualStickmen = 42;
    record().actualThrowItem = -3;
    session->random().Push(0);
    ASSERT_TRUE(Press("startButton"));
    EXPECT_TRUE(game().spawnedStickmen);
    EXPECT_NE(FlyingWeapon(), nullptr);
    EXPECT_EQ(record().actualStickmen, 0);
    EXPECT_EQ(record().actualThrowItem, 0);
}

// A key press takes effect in the next tick, so the draw for the start can still be pushed after
// the key. The shortcuts obey the same conditions as the controls on screen.
TEST_F(SeriesTest, KeyboardShortcutsGoThroughTheControls) {
    scene().input().PressKey(engine::Key::Enter);
    session->random().Push(0);
    session->Tick();
    EXPECT_TRUE(game().spawnedStickmen);
    scene().input().PressKey(engine::Key::Space);  // not landed yet: refused like the control
    session->Tick();
    EXPECT_FALSE(game().defenseShield);
    ASSERT_TRUE(TickUntil([&] { return Usable("shieldButton"); }, 240));
    scene().input().PressKey(engine::Key::Space);
    session->Tick();
    EXPECT_TRUE(game().defenseShield);
}

}  // namespace
}  // namespace stickguard::testing

namespace stickguard::testing {
namespace {

// The volume is set and the list emptied before the series starts, because the click of the start
// control is one of the expected sounds. Each recorded sound must carry the volume 0.4, whichever
// clip it is.
TEST_F(SeriesTest, LandingBlockAndLevelAreHeardAtTheEffectsVolume) {
    auto* output = dynamic_cast<engine::SilentAudioOutput*>(&engine::AudioOutputOf(scene()));
    ASSERT_NE(output, nullptr);
    record().sfxVolume = 0.4f;
    // A block gives 1 experience, so this one reaches 10 and the level sound plays along with the
    // hit.
    record().actualExperience = 9;  // the first block reaches level 1
    output->played.clear();
    StartSeries();
    ASSERT_TRUE(BlockNextWeapon());
    std::vector<std::string> clips;
    for (const auto& played : output->played) {
        clips.push_back(played.clip);
        EXPECT_FLOAT_EQ(played.volume, 0.4f) << played.clip;
    }
    // Only the presence of each clip is required, not its order or how often it was played.
    for (const char* expected : {"click", "groundLand", "levelRaise", "shieldHit"}) {
        EXPECT_NE(std::find(clips.begin(), clips.end(), expected), clips.end()) << expected;
    }
}

}  // namespace
}  // namespace stickguard::testing
