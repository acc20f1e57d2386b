#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace stickguard::testing {

// The contrast measure the readability tests share: the relative luminance of a colour (sRGB
// channels made linear, then weighted) and the ratio (L1 + 0.05) / (L2 + 0.05) of two luminances,
// from 1 (the same) to 21 (black on white).

inline double LinearChannel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double RelativeLuminance(const engine::Color& c) {
    return 0.2126 * LinearChannel(c.r) + 0.7152 * LinearChannel(c.g) + 0.0722 * LinearChannel(c.b);
}

// A pixel of a screenshot, 0xAARRGGBB.
inline double RelativeLuminance(uint32_t argb) {
    return 0.2126 * LinearChannel(((argb >> 16) & 0xFF) / 255.0) +
           0.7152 * LinearChannel(((argb >> 8) & 0xFF) / 255.0) +
           0.0722 * LinearChannel((argb & 0xFF) / 255.0);
}

inline double ContrastOfLuminances(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double Contrast(const engine::Color& a, const engine::Color& b) {
    return ContrastOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

// The opaque colour `top` gives drawn at `alpha` over the opaque colour `below`.
inline engine::Color Over(engine::Color top, float alpha, engine::Color below) {
    return {top.r * alpha + below.r * (1.0f - alpha), top.g * alpha + below.g * (1.0f - alpha),
            top.b * alpha + below.b * (1.0f - alpha), 1.0f};
}

}  // namespace stickguard::testing
