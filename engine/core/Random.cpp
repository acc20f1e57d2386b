#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Saturate.h"

namespace engine {

int ScriptedRandom::Range(int minInclusive, int maxInclusive) {
    if (!scripted_.empty()) {
        const double value = scripted_.front();
        scripted_.pop_front();
        // A scripted value beyond an int's range is held at its end, never wrapped.
        return SaturatingCast<int>(value);
    }
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(engine_);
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
    const uint32_t step = std::uniform_int_distribution<uint32_t>(0, steps)(engine_);
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
