// The seeded draws are the same with every standard library: engine::UniformUpTo is GCC's mapping of
// the 64-bit Mersenne twister onto a range, so the desktop build keeps the draws it always had and the
// browser build (libc++, which maps the stream otherwise) makes the same ones.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "engine/core/Random.h"

namespace engine {
namespace {

#if defined(__GLIBCXX__)
TEST(RandomDraws, TheSameAsGccsUniformIntDistribution) {
    struct Case {
        int low;
        int high;
    };
    const Case cases[] = {{0, 0},       {0, 1},       {0, 4},       {-8, 8},
                          {1, 100},     {0, 1 << 24}, {-1000, -10}, {INT_MIN, INT_MAX},
                          {INT_MIN, 0}, {0, INT_MAX}};
    for (const Case& c : cases) {
        for (uint64_t seed : {1ull, 5489ull, 20270102ull}) {
            std::mt19937_64 standard(seed);
            ScriptedRandom ours(seed);
            std::uniform_int_distribution<int> distribution(c.low, c.high);
            for (int i = 0; i < 2000; ++i) {
                ASSERT_EQ(ours.Range(c.low, c.high), distribution(standard))
                    << c.low << ".." << c.high << " seed " << seed << " draw " << i;
            }
        }
    }
    // The float draw's steps: 2^24 + 1 of them over [0, 1].
    std::mt19937_64 standard(7);
    std::mt19937_64 engine(7);
    std::uniform_int_distribution<uint32_t> steps(0, 1u << 24);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(UniformUpTo(engine, 1u << 24), steps(standard));
}
#endif

TEST(RandomDraws, StayInTheirRangeAndReachBothEnds) {
    std::mt19937_64 engine(3);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t value = UniformUpTo(engine, 4);
        ASSERT_LE(value, 4u);
        sawLow = sawLow || value == 0;
        sawHigh = sawHigh || value == 4;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(UniformUpTo(engine, 0), 0u);
    // The whole range takes the engine's values as they are.
    std::mt19937_64 copy = engine;
    EXPECT_EQ(UniformUpTo(engine, UINT64_MAX), copy());
    ScriptedRandom random(11);
    for (int i = 0; i < 200; ++i) {
        const int value = random.Range(5, -5);  // the ends in either order
        ASSERT_GE(value, -5);
        ASSERT_LE(value, 5);
    }
}

}  // namespace
}  // namespace engine
