#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Saturate.h"

namespace engine {
namespace {

// Twice the engine's width, for the product below (a compiler extension both GCC and clang have).
__extension__ typedef unsigned __int128 Wide;

}  // namespace

uint64_t UniformUpTo(std::mt19937_64& engine, uint64_t range) {
    if (range == UINT64_MAX) return engine();
    // Lemire's nearly divisionless method: the high half of draw * (range + 1), a draw rejected only
    // when its low half falls below 2^64 mod (range + 1).
    const uint64_t span = range + 1;
    Wide product = static_cast<Wide>(engine()) * span;
    auto low = static_cast<uint64_t>(product);
    if (low < span) {
        const uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<Wide>(engine()) * span;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

int ScriptedRandom::Range(int minInclusive, int maxInclusive) {
    if (!scripted_.empty()) {
        const double value = scripted_.front();
        scripted_.pop_front();
        // A scripted value beyond an int's range is held at its end, never wrapped.
        return SaturatingCast<int>(value);
    }
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) +
                            static_cast<int64_t>(UniformUpTo(engine_, range)));
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
    if (!scripted_.empty()) {
        const double value = scripted_.front();
        scripted_.pop_front();
        return SaturatingFloat(value);
    }
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // A draw over [0, 1] with both ends reachable: 2^24 + 1 equally likely steps.
    constexpr uint32_t steps = 1u << 24;
    const auto step = static_cast<uint32_t>(UniformUpTo(engine_, steps));
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
