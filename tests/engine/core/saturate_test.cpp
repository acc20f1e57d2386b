// Values at the ends of their range: saturating arithmetic, scripted random draws far outside an
// int, and the manual clock over many ticks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The ends of the 32-bit range, at which the expected results below are held.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Saturate, AddAndSubtractHoldAtTheEnds) {
    struct Case {
        int32_t a, b, sum, difference;
    };
    // The pairs with kMin matter most, because its negation does not fit: -1 - kMin is exactly
    // kMax, while 0 - kMin would be 2^31 and is held at kMax. Subtraction therefore cannot be done
    // by adding the negated value.
    const Case cases[] = {
        {1, 2, 3, -1},         {kMax, 1, kMax, kMax - 1}, {kMax, kMax, kMax, 0}, {kMin, -1, kMin, kMin + 1},
        {kMin, kMin, kMin, 0}, {-1, kMin, kMin, kMax},    {0, kMin, kMin, kMax}, {kMax, kMin, -1, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(Saturate, FloatToIntegerTruncatesInsideAndHoldsOutside) {
    struct Case {
        double value;
        int32_t expected;
    };
    // The fraction is dropped toward zero before the limit counts, so 2147483646.9 gives
    // 2147483646 and -2147483648.9 still gives kMin. NaN has no nearest end and gives 0.
    const Case cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483646.9, 2147483646},
        {2147483647.0, kMax},
        {2147483648.0, kMax},
        {4e9, kMax},
        {1e300, kMax},
        {std::numeric_limits<double>::infinity(), kMax},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {-4e9, kMin},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingCast<int32_t>(c.value), c.expected) << c.value;
    // In single precision the upper limit rounds up to 2^31, which no longer fits.
    EXPECT_EQ(SaturatingCast<int32_t>(2147483648.0f), kMax);
    // 2^31 - 128 is the largest float below 2^31, so it must pass through unchanged.
    EXPECT_EQ(SaturatingCast<int32_t>(2147483520.0f), 2147483520);
    EXPECT_EQ(SaturatingCast<int64_t>(1e19), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SaturatingFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(SaturatingFloat(-1e300), std::numeric_limits<float>::lowest());
    EXPECT_EQ(SaturatingFloat(0.5), 0.5f);
}

TEST(ScriptedRandom, DrawsBeyondAnIntAreHeldAtItsEnds) {
    ScriptedRandom random(1);
    // Pushed values come out first, in order, and are not fitted to the range asked for: 4e9 for
    // Range(0, 4) gives kMax, not 4. An integer draw drops the fraction, so 2.5 gives 2 and -0.5
    // gives 0.
    const double scripted[] = {4e9, -4e9, 1e300, 2.5, -0.5};
    for (double value : scripted) random.Push(value);
    EXPECT_EQ(random.Range(0, 4), kMax);
    EXPECT_EQ(random.Range(0, 4), kMin);
    EXPECT_EQ(random.Range(0.0f, 1.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(random.Range(0, 4), 2);
    EXPECT_EQ(random.Range(0, 4), 0);
}

TEST(ManualClock, WholeTicksAddUpWithoutDrift) {
    struct Case {
        double start;
        int64_t ticks;
        double expected;
    };
    // At 60 ticks a second, 36,000 ticks are 600 seconds and 5,184,000 ticks are one day of 86,400
    // seconds.
    const Case cases[] = {
        {1'800'000'000.0, 36'000, 1'800'000'600.0},
        {1'800'000'000.0, 60 * 60 * 60 * 24, 1'800'086'400.0},
        {0.0, 60, 1.0},
        {1'700'000'000.5, 600, 1'700'000'010.5},
    };
    for (const Case& c : cases) {
        ManualClock clock(c.start);
        // 1/60 has no exact binary form, so adding it tick by tick would gather rounding error.
        // The exact comparison below holds only if whole ticks are counted.
        for (int64_t i = 0; i < c.ticks; ++i) clock.AdvanceTicks(1, 1.0 / Time::tickSeconds);
        EXPECT_EQ(clock.NowUtc(), c.expected) << c.ticks << " ticks from " << c.start;
    }
    // Setting and moving the clock in between keeps the ticks exact from there on.
    ManualClock clock(1'800'000'000.0);
    // These 30 ticks must leave nothing behind once Set replaces the time. From there, -100
    // seconds and 6000 ticks at 60 a second cancel out.
    clock.AdvanceTicks(30, 60.0);
    clock.Set(1'900'000'000.0);
    clock.Advance(-100.0);
    for (int i = 0; i < 6000; ++i) clock.AdvanceTicks(1, 60.0);
    EXPECT_EQ(clock.NowUtc(), 1'899'999'900.0 + 100.0);
}

TEST(ManualClock, ADateFarOutsideTheCalendarIsSomeDateNotAFault) {
    // 9.3e18 lies just beyond the largest 64-bit integer, about 9.22e18, and 1e300 far beyond it.
    // Which date results is left open; only its month must be a real one.
    for (double seconds : {1e300, -1e300, 9.3e18, -9.3e18}) {
        ManualClock clock(seconds);
        const LocalDate today = clock.Today();
        EXPECT_GE(today.month, 1) << seconds;
        EXPECT_LE(today.month, 12) << seconds;
    }
}

}  // namespace
}  // namespace engine
