#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Small value types shared by every engine module. World positions are in world units (y up); canvas
// positions are in reference pixels of the 1920x1080 interface canvas (y up, origin at its centre).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

// Moves `current` towards `target` by at most `maxDistance`, landing exactly on the target when closer.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float dz = target.z - current.z;
    const float distanceSquared = dx * dx + dy * dy + dz * dz;
    if (distanceSquared == 0.0f || (maxDistance >= 0.0f && distanceSquared <= maxDistance * maxDistance)) {
        return target;
    }
    const float distance = std::sqrt(distanceSquared);
    return {current.x + dx / distance * maxDistance, current.y + dy / distance * maxDistance,
            current.z + dz / distance * maxDistance};
}

// An sRGB colour with straight alpha, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;

    // Parses "#rrggbb" or "#rrggbbaa"; anything else gives white.
    static Color Hex(const char* text);
};

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline Color Color::Hex(const char* text) {
    if (text == nullptr || text[0] != '#') return {};
    int digits[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    int count = 0;
    for (const char* p = text + 1; *p != '\0' && count < 8; ++p, ++count) {
        digits[count] = HexDigit(*p);
        if (digits[count] < 0) return {};
    }
    if (count != 6 && count != 8) return {};
    auto channel = [&](int i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    return {channel(0), channel(2), channel(4), count == 8 ? channel(6) : 1.0f};
}

}  // namespace engine
