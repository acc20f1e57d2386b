#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace engine {

// Arithmetic that holds at the ends of its type instead of wrapping or invoking undefined behaviour.
// Values that come from a save file, a script or a long session (experience, points, counters, random
// draws) go through these, so that a number at the limit stays at the limit.

template <std::signed_integral Int>
constexpr Int SaturatingAdd(Int a, Int b) {
    Int sum{};
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return sum;
}

template <std::signed_integral Int>
constexpr Int SaturatingSub(Int a, Int b) {
    Int difference{};
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return difference;
}

// Truncates towards zero like static_cast, but a value beyond the integer's range gives the nearest
// end and NaN gives 0.
template <std::integral Int, std::floating_point Float>
constexpr Int SaturatingCast(Float value) {
    if (std::isnan(value)) return 0;
    // The lower limit is a power of two and converts exactly; the upper one converts exactly or
    // rounds up to max + 1. Either way every value strictly between them truncates into range.
    constexpr Float upper = static_cast<Float>(std::numeric_limits<Int>::max());
    constexpr Float lower = static_cast<Float>(std::numeric_limits<Int>::min());
    if (value >= upper) return std::numeric_limits<Int>::max();
    if (value <= lower) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// Narrows a double to a float; a finite value beyond the float's range gives its largest finite value
// of that sign (infinities and NaN stay what they are).
constexpr float SaturatingFloat(double value) {
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    if (value > largest && value != std::numeric_limits<double>::infinity())
        return std::numeric_limits<float>::max();
    if (value < -largest && value != -std::numeric_limits<double>::infinity())
        return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

}  // namespace engine
