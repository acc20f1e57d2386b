// An idle menu: the money display formats only what changed, and the wind rests once nobody has
// touched the game for a while, without changing any later random draw.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "support/AllocationCounter.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class IdleTest : public GameFixture {
  protected:
    int Puffs() {
        int count = 0;
        for (const auto& root : scene().roots()) count += root->name == "windPuff" ? 1 : 0;
        return count;
    }
    Wind& WindOf() { return *Find("wind")->GetComponent<Wind>(); }
};

TEST_F(IdleTest, TheWindRestsAfterAWhileWithoutInputAndBlowsAgainAtTheFirstKey) {
    ASSERT_EQ(WindOf().restAfterSeconds, 10.0f);
    // Puffs come every 1.2 s while the game is fresh.
    int seen = 0;
    for (int tick = 0; tick < 8 * 60; ++tick) {
        session->Tick();
        seen += Puffs() > 0 ? 1 : 0;
    }
    EXPECT_GT(seen, 5 * 60) << "a puff is on screen most of the time";
    // Ten seconds without input: the last puff fades and no new one comes.
    session->Tick(4 * 60);
    for (int tick = 0; tick < 10 * 60; ++tick) {
        session->Tick();
        ASSERT_EQ(Puffs(), 0) << "tick " << tick;
    }
    // A key wakes it within one period.
    scene().input().PressKey(engine::Key::Escape);
    scene().input().ReleaseKey(engine::Key::Escape);
    bool blew = false;
    for (int tick = 0; tick < 73 && !blew; ++tick) {
        session->Tick();
        blew = Puffs() > 0;
    }
    EXPECT_TRUE(blew);
}

TEST_F(IdleTest, ARestingWindDrawsTheSameRandomNumbersAsABlowingOne) {
    // A twin game whose wind never rests: after the same ticks, both draw the same next number.
    TempDir otherDir;
    SessionOptions options;
    options.dataDir = otherDir.path.string();
    options.clockUtc = kStartClock;
    options.seed = 12345;
    // The twin is started first: the fixture's game is the current one again afterwards.
    session.reset();
    GameSession twin(options);
    std::string error;
    ASSERT_TRUE(twin.Start(error)) << error;
    twin.scene().Find("wind")->GetComponent<Wind>()->restAfterSeconds = 1e9f;
    twin.Tick(30 * 60 - 30);
    const int twinPuffs = [&] {
        int count = 0;
        for (const auto& root : twin.scene().roots()) count += root->name == "windPuff" ? 1 : 0;
        return count;
    }();
    twin.Tick(30);
    const float twinDraw = twin.scene().random().Range(0.0f, 1.0f);
    twin.Quit();
    ASSERT_GT(twinPuffs, 0);

    Boot(kStartClock);
    session->Tick(30 * 60);
    EXPECT_EQ(Puffs(), 0);
    EXPECT_EQ(scene().random().Range(0.0f, 1.0f), twinDraw);
}

TEST_F(IdleTest, TheMoneyDisplayFollowsEveryChangeOfTheRecord) {
    engine::Text* cash = Find("cashText")->GetComponent<engine::Text>();
    engine::Text* idle = Find("idleGainText")->GetComponent<engine::Text>();
    session->Tick();
    const std::string before = cash->text;
    record().playerCash = 1234.0;
    session->Tick();
    EXPECT_NE(cash->text, before);
    // A label written over by something else shows the money again at the next tick.
    const std::string shown = cash->text;
    cash->SetText("scribble");
    session->Tick();
    EXPECT_EQ(cash->text, shown);
    const std::string idleBefore = idle->text;
    record().weaponGivedIdleGain = 7.0;
    session->Tick(2);
    EXPECT_NE(idle->text, idleBefore);
    // The income tick reaches the display within the tick after it.
    const std::string paid = cash->text;
    session->Tick(61);
    EXPECT_NE(cash->text, paid);
}

// Between two autosaves a tick allocates nothing: at the menu with the wind blowing, and in a series
// where every weapon is blocked, its effects burst and the next weapon and shield come.
TEST_F(IdleTest, SteadyTicksAllocateNothingAtTheMenuAndWhileBlocking) {
    scene().input().PressKey(engine::Key::Escape);  // keeps the wind blowing through the window
    session->Tick(600);
    testsupport::StartCountingAllocations();
    session->Tick(600);
    EXPECT_EQ(testsupport::StopCountingAllocations(), 0u) << "at the menu";

    record().otherUpgradesUnlock[1] = 0;  // weapons fly straight, so the series repeats
    auto guard = [&] {
        if (game().defenseShield == nullptr && game().stickmenOnGround) game().SpawnShield();
    };
    game().StartGame();
    for (int i = 0; i < 600; ++i) {
        guard();
        session->Tick();
    }
    const int blocksBefore = game().spawnedWeapon;
    testsupport::StartCountingAllocations();
    for (int i = 0; i < 900; ++i) {
        guard();
        session->Tick();
    }
    EXPECT_EQ(testsupport::StopCountingAllocations(), 0u) << "while blocking";
    EXPECT_GT(game().spawnedWeapon, blocksBefore + 5) << "weapons were blocked meanwhile";
    EXPECT_NE(game().spawnedStickmen.Get(), nullptr) << "the series went on";
}

}  // namespace
}  // namespace stickguard::testing
