// The automation driver on the edges scripts run into: probing objects that are gone, arrays of the
// wrong length, draws far outside an int, and long runs of ticks on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "game/automation/Driver.h"
#include "game/state/RecordJson.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class DriverEdges : public GameFixture {};

TEST_F(DriverEdges, ActiveOnAnObjectThatDoesNotExistIsFalse) {
    struct Case {
        const char* script;
        const char* printed;
        int failures;
    };
    const Case cases[] = {
        {"active noSuchObject\n", "false\n", 0},
        {"active startButton\nactive shieldButton\n", "true\nfalse\n", 0},
        // Once a weapon is destroyed, a probe of it reads as not shown.
        {"draws 0\npress startButton\nactive weapon\n", "true\n", 0},
        {"interactable noSuchObject\n", "error: no object named 'noSuchObject'\n", 1},
    };
    for (const Case& c : cases) {
        int failures = 0;
        EXPECT_EQ(Run(c.script, failures), c.printed) << c.script;
        EXPECT_EQ(failures, c.failures) << c.script;
    }
    // The series' weapon gone: the menu back, and the weapon read as not shown.
    ASSERT_TRUE(TickUntil([&] { return !game().spawnedStickmen; }, 900));
    session->Tick(2);
    int failures = 0;
    EXPECT_EQ(Run("active weapon\n", failures), "false\n");
    EXPECT_EQ(failures, 0);
}

TEST_F(DriverEdges, AnArrayOfTheWrongLengthIsRefusedAndTheGameTicksOn) {
    int failures = 0;
    const std::string printed =
        Run("set otherUpgradesUnlock []\ntick\nset throwItemUnlock [1,2]\ntick 60\n", failures);
    EXPECT_EQ(failures, 2) << printed;
    EXPECT_NE(printed.find("error: otherUpgradesUnlock needs 15 values, not 0"), std::string::npos)
        << printed;
    EXPECT_EQ(record().otherUpgradesUnlock.size(), 15u);
    EXPECT_EQ(record().throwItemUnlock.size(), 17u);
}

TEST_F(DriverEdges, DrawsFarBeyondAnIntAreHeldAtTheEndsAndTheSeriesRuns) {
    int failures = 0;
    const std::string printed = Run("draws 4e9 -4e9 1e300\npress startButton\ntick 30\n", failures);
    EXPECT_EQ(failures, 0) << printed;
    EXPECT_TRUE(game().spawnedStickmen);
}

TEST_F(DriverEdges, TheManualClockMovesByWholeTicks) {
    struct Case {
        const char* script;
        int64_t seconds;
    };
    const Case cases[] = {
        {"tick 36000\n", 600},
        {"tick 60\n", 1},
        {"tick 59\n", 0},
        {"tick 30\nclock +0.5\ntick 30\n", 1},
    };
    for (const Case& c : cases) {
        // Each case starts on a whole second.
        session->manualClock()->Set(std::trunc(session->manualClock()->NowUtc()) + 1.0);
        const int32_t before = game().GetActualTime();
        int failures = 0;
        Run(c.script, failures);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(game().GetActualTime() - before, c.seconds) << c.script;
    }
}

}  // namespace
}  // namespace stickguard::testing
