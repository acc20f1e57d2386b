/*
 * Blends 32-bit pictures with alpha onto a destination, either row on row or through an affine
 * map. BlendOver and BlendOverModulated walk matching rows, four pixels at a time with SSE2, and
 * finish each row with the scalar OverPixel or OverPixelModulated. BlendTransformed steps through
 * source positions in fixed point, mixes four texels and blends the result with the same
 * arithmetic; MapOntoBox prepares the map and area it needs. The vector and scalar versions must
 * round alike, or pixels at the end of a row would differ from their neighbours. A change to one
 * formula therefore has to be made in its twin too.
 */
#include "engine/backend/sdl/PixelBlend.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// x / 255 rounded down, exactly, for every x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
    // A plain shift by 8 would divide by 256; the two added terms correct for that. 254 gives 255
    // >> 8 = 0, 255 gives 256 >> 8 = 1, and 65025 gives 65280 >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

const uint32_t* SourceRow(const BlendRows& rows, int y) {
    // The pitch counts bytes, so the row is found through a byte pointer. Widening y first keeps
    // the product out of int range trouble on large pictures.
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(rows.source) +
                                             static_cast<std::ptrdiff_t>(y) * rows.sourcePitch);
}

uint32_t* DestinationRow(const BlendRows& rows, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(rows.destination) +
                                       static_cast<std::ptrdiff_t>(y) * rows.destinationPitch);
}

uint32_t OverPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // The two shortcuts are part of the result, not only faster: the formula below shifts by 8
    // instead of dividing by 255, so at alpha 255 it would turn a source value of 255 into 254,
    // and at alpha 0 it would darken the destination likewise.
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // With s = 200, a = 128 and d = 100 this is (25600 >> 8) + (12700 >> 8) = 100 + 49 = 149.
        // The two weights add up to 255, so the sum stays within a byte and cannot spill into the
        // next channel.
        const uint32_t c = (((s >> shift) & 0xFF) * a >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8);
        out |= c << shift;
    }
    return out | (((a * 255 >> 8) + ((d >> 24) * (255 - a) >> 8)) << 24);
}

uint32_t OverPixelModulated(uint32_t s, uint32_t d, const uint32_t colour[3], uint32_t alpha) {
    // No shortcut is needed for a zero alpha here: the source part becomes 0 and Div255(255 * d)
    // gives back exactly d.
    const uint32_t a = Div255((s >> 24) * alpha);
    uint32_t out = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = channel * 8;
        // Tint first, then premultiply, each step rounding down. With s = 200, colour 128, a = 128
        // and d = 100: 25600 / 255 = 100, 12800 / 255 = 50, and adding 12700 / 255 = 49 gives 99.
        // The colour array runs blue, green, red, to match the shift from the low byte upwards.
        const uint32_t c = Div255(Div255(((s >> shift) & 0xFF) * colour[channel]) * a);
        out |= (c + Div255((255 - a) * ((d >> shift) & 0xFF))) << shift;
    }
    return out | ((a + Div255((255 - a) * (d >> 24))) << 24);
}

// Mixes two pixels channel by channel, `weight` (0..256) of the way from a to b.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    // Two channels share one multiplication because they lie 16 bits apart and 255 * 256 = 65280
    // still fits in 16 bits, so neither carries into the other.
    const uint32_t redBlue = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    // Alpha and green are moved down for the multiplication; their results then already stand in
    // the high byte of each half, where they belong, so masking replaces the shift by 8.
    const uint32_t alphaGreen =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}

#if defined(__SSE2__)
// The 16-bit lanes of two pixels hold B, G, R, A, B, G, R, A.
inline __m128i BroadcastAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// x / 255 rounded down, exactly, in each 16-bit lane: x * 0x8081 >> 23.
inline __m128i Div255(__m128i x) {
    // The high half of the product is the shift by 16, and 7 more make 23. For 255 the high half
    // is 128, giving 1; for 254 it is 127, giving 0. The multiplication must be the unsigned one,
    // as both factors can exceed 32767.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels of the unmodulated blend; products of two bytes fit in a lane read as unsigned.
inline __m128i OverHalf(__m128i s, __m128i d) {
    // The arguments run from the highest lane down, so the 255s land in lanes 3 and 7, the alphas.
    // Or-ing them in makes the alpha channel a * 255 >> 8, as in OverPixel.
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i a = BroadcastAlpha(s);
    const __m128i sourceScale = _mm_or_si128(a, alphaLanes);  // the alpha lane scales by 255
    // For a byte, a ^ 255 equals 255 - a. Alphas 0 and 255 are not treated specially here, so
    // callers have to pick those pixels out themselves.
    const __m128i destinationScale = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sourceScale), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, destinationScale), 8));
}

// `Tinted` false when the colour modulation is white, which leaves every channel as it is.
template <bool Tinted>
inline __m128i OverHalfModulated(__m128i s, __m128i d, __m128i colour, __m128i alpha) {
    // Only the alpha lane of the product matters, and it is copied over the pixel's other lanes:
    // this is the a of OverPixelModulated.
    const __m128i a = BroadcastAlpha(Div255(_mm_mullo_epi16(s, alpha)));
    // The alpha lane set to 255 first, so that premultiplying leaves the alpha itself there.
    const __m128i opaqueLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i tinted = _mm_or_si128(Tinted ? Div255(_mm_mullo_epi16(s, colour)) : s, opaqueLanes);
    const __m128i premultiplied = Div255(_mm_mullo_epi16(tinted, a));
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// A bilinear sample of four texels blended onto `d`, with the arithmetic of Mix and OverPixel (or
// OverPixelModulated) a pixel at a time in 16-bit lanes.
template <bool Modulated, bool Tinted>
inline uint32_t SampleOver(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy,
                           uint32_t d, __m128i colour, __m128i alpha) {
    const __m128i zero = _mm_setzero_si128();
    // Ordered so that each half holds one column of the square. One weighted sum of the halves
    // then mixes left to right for the upper and lower rows together.
    const __m128i texels = _mm_set_epi32(static_cast<int>(p11), static_cast<int>(p10), static_cast<int>(p01),
                                         static_cast<int>(p00));
    const __m128i left = _mm_unpacklo_epi8(texels, zero);   // p00, p01
    const __m128i right = _mm_unpackhi_epi8(texels, zero);  // p10, p11
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - fx))),
                                     _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(fx)))),
                       8);
    const auto keep = static_cast<short>(256 - fy);
    const auto take = static_cast<short>(fy);
    // The upper row's pixel sits in the low half and the lower row's in the high half, each with
    // its own weight; folding the high half onto the low one completes the mix. The weights total
    // 256, so a lane reaches at most 65280.
    const __m128i weighted =
        _mm_mullo_epi16(rows, _mm_set_epi16(take, take, take, take, keep, keep, keep, keep));
    // The low four lanes: the sample (the high ones are left over and never stored).
    const __m128i s = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    const int a = _mm_extract_epi16(s, 3);
    if (a == 0) return d;
    // A full alpha may replace the destination only without modulation, since an alpha modulation
    // could still make the sample translucent.
    if (!Modulated && a == 255) return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, zero)));
    const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    const __m128i out = Modulated ? OverHalfModulated<Tinted>(s, d16, colour, alpha) : OverHalf(s, d16);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
}
#endif

}  // namespace

void BlendOver(const BlendRows& rows) {
    for (int y = 0; y < rows.height; ++y) {
        const uint32_t* from = SourceRow(rows, y);
        uint32_t* to = DestinationRow(rows, y);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        for (; x + 4 <= rows.width; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i alpha = _mm_srli_epi32(s, 24);
            const __m128i transparent = _mm_cmpeq_epi32(alpha, zero);
            const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
            // The mask has one bit for each of the 16 bytes, so 0xFFFF means that all four pixels
            // passed. Both tests come before the destination is read, which spares that work in
            // empty and solid stretches.
            if (_mm_movemask_epi8(transparent) == 0xFFFF) continue;
            if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), s);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i mixed =
                _mm_packus_epi16(OverHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                 OverHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
            // In a mixed group OverHalf runs on all four pixels, but opaque ones take the source
            // and transparent ones the destination, because its shifts would lose one level there.
            const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(transparent, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(opaque, transparent), mixed)));
        }
#endif
        // Finishes what the groups of four left, such as the last two pixels of a row 10 wide, or
        // does the whole row without SSE2.
        for (; x < rows.width; ++x) to[x] = OverPixel(from[x], to[x]);
    }
}

namespace {
template <bool Tinted>
void BlendRowsModulated(const BlendRows& rows, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    const uint32_t colour[3] = {blue, green, red};
    for (int y = 0; y < rows.height; ++y) {
        const uint32_t* from = SourceRow(rows, y);
        uint32_t* to = DestinationRow(rows, y);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i colourLanes = _mm_set_epi16(255, red, green, blue, 255, red, green, blue);
        const __m128i alphaLanes = _mm_set1_epi16(alpha);
        for (; x + 4 <= rows.width; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            // Only a wholly transparent group is skipped. Single transparent pixels need no mask,
            // as OverHalfModulated returns their destination unchanged.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i lo = OverHalfModulated<Tinted>(_mm_unpacklo_epi8(s, zero),
                                                         _mm_unpacklo_epi8(d, zero), colourLanes, alphaLanes);
            const __m128i hi = OverHalfModulated<Tinted>(_mm_unpackhi_epi8(s, zero),
                                                         _mm_unpackhi_epi8(d, zero), colourLanes, alphaLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < rows.width; ++x) to[x] = OverPixelModulated(from[x], to[x], colour, alpha);
    }
}
}  // namespace

void BlendOverModulated(const BlendRows& rows, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    if (alpha == 0) return;  // nothing of the source shows: every pixel stays as it is
    // The bitwise and of three bytes is 255 only when each of them is 255, that is, for white.
    if ((red & green & blue) == 255) {
        BlendRowsModulated<false>(rows, red, green, blue, alpha);
    } else {
        BlendRowsModulated<true>(rows, red, green, blue, alpha);
    }
}

// Draws the area row by row and does not check it against the destination, so the caller must have
// clipped x0, y0, x1 and y1 to it.
void BlendTransformed(const TransformedBlend& blend, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t alpha) {
    if (alpha == 0 || blend.sourceWidth <= 0 || blend.sourceHeight <= 0) return;
    const bool modulated = (red & green & blue & alpha) != 255;
#if !defined(__SSE2__)
    const uint32_t colour[3] = {blue, green, red};
#else
    const bool tinted = (red & green & blue) != 255;
    const __m128i colourLanes = _mm_set_epi16(255, red, green, blue, 255, red, green, blue);
    const __m128i alphaLanes = _mm_set1_epi16(alpha);
#endif
    // Source positions in 16.16 fixed point, of the texel grid (texel centres at whole numbers).
    constexpr float kOne = 65536.0f;
    // Rounds down for negative values too, so that whole part and fraction agree: -0.25 becomes
    // -16384, which reads as texel -1 with fraction 192 / 256, three quarters of the way to texel
    // 0.
    const auto fixed = [](float value) { return static_cast<int64_t>(std::floor(value * kOne)); };
    const int64_t uPerX = fixed(blend.uPerX), vPerX = fixed(blend.vPerX);
    const int64_t width = blend.sourceWidth, height = blend.sourceHeight;
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        // A texel beyond the edge counts as transparent, which makes the picture's border fade out
        // instead of repeating its last pixels.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(blend.source) +
                                                 static_cast<std::ptrdiff_t>(y) * blend.sourcePitch)[x];
    };
    for (int y = blend.y0; y < blend.y1; ++y) {
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(blend.destination) +
                                                   static_cast<std::ptrdiff_t>(y) * blend.destinationPitch);
        const float py = static_cast<float>(y) + 0.5f;
        const float px = static_cast<float>(blend.x0) + 0.5f;
        // Each row starts afresh from the float map, so the rounding of the fixed-point steps adds
        // up only along one row. The map is taken at the pixel's centre, and the final 0.5 moves
        // texel centres to whole numbers: with the identity map, x = 10 gives 10.5 - 0.5 = 10,
        // exactly texel 10.
        int64_t u = fixed(blend.originU + px * blend.uPerX + py * blend.uPerY - 0.5f);
        int64_t v = fixed(blend.originV + px * blend.vPerX + py * blend.vPerY - 0.5f);
        for (int x = blend.x0; x < blend.x1; ++x, u += uPerX, v += vPerX) {
            const int64_t tx = u >> 16, ty = v >> 16;
            uint32_t p00, p10, p01, p11;
            // The right and lower neighbours are read as well, hence the + 1 in the upper bounds.
            if (tx >= 0 && ty >= 0 && tx + 1 < width && ty + 1 < height) {
                // Within the picture: the four texels straight from its rows.
                const auto* top =
                    reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(blend.source) +
                                                      static_cast<std::ptrdiff_t>(ty) * blend.sourcePitch) +
                    tx;
                const auto* bottom = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(top) +
                                                                       blend.sourcePitch);
                p00 = top[0];
                p10 = top[1];
                p01 = bottom[0];
                p11 = bottom[1];
            } else {
                // Position -1 is still drawn because its neighbour, texel 0, lies inside; anything
                // further out touches no texel.
                if (tx < -1 || ty < -1 || tx >= width || ty >= height) continue;
                p00 = texel(tx, ty);
                p10 = texel(tx + 1, ty);
                p01 = texel(tx, ty + 1);
                p11 = texel(tx + 1, ty + 1);
            }
            if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;
            // The upper eight bits of the 16-bit fraction: 10.75 gives 192. The weight thus ends
            // at 255, and the next step is the following texel with weight 0.
            const auto fx = static_cast<uint32_t>((u >> 8) & 0xFF),
                       fy = static_cast<uint32_t>((v >> 8) & 0xFF);
#if defined(__SSE2__)
            if (!modulated) {
                to[x] = SampleOver<false, false>(p00, p10, p01, p11, fx, fy, to[x], colourLanes, alphaLanes);
            } else if (tinted) {
                to[x] = SampleOver<true, true>(p00, p10, p01, p11, fx, fy, to[x], colourLanes, alphaLanes);
            } else {
                to[x] = SampleOver<true, false>(p00, p10, p01, p11, fx, fy, to[x], colourLanes, alphaLanes);
            }
#else
            const uint32_t sample = Mix(Mix(p00, p10, fx), Mix(p01, p11, fx), fy);
            if ((sample >> 24) == 0) continue;
            to[x] = modulated ? OverPixelModulated(sample, to[x], colour, alpha) : OverPixel(sample, to[x]);
#endif
        }
    }
}

// The source size must be set in the blend beforehand, and width and height must not be zero,
// since both are divisors here.
void MapOntoBox(TransformedBlend& blend, float left, float top, float width, float height, float degrees,
                bool mirrored) {
    // The screen point (x, y) shows the picture's point (u, v): the box's own coordinates are the
    // screen's turned back about its centre, then scaled to the picture's pixels.
    const float radians = degrees * (3.14159265f / 180.0f);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float cx = left + width * 0.5f;
    const float cy = top + height * 0.5f;
    // Source pixels per output pixel. The minus sign runs u backwards, and as the origin is worked
    // out from the centre, the picture flips in place.
    const float across = (mirrored ? -1.0f : 1.0f) * static_cast<float>(blend.sourceWidth) / width;
    const float down = static_cast<float>(blend.sourceHeight) / height;
    blend.uPerX = across * c;
    blend.uPerY = across * s;
    blend.vPerX = -down * s;
    blend.vPerY = down * c;
    // Chosen so that the box's centre shows the picture's centre. A picture 100 wide on an
    // unturned box at left 100, width 50, has a step of 2 and a centre of 125, so the origin is 50
    // - 250 = -200: x = 100 shows u = 0 and x = 150 shows u = 100.
    blend.originU = static_cast<float>(blend.sourceWidth) * 0.5f - (blend.uPerX * cx + blend.uPerY * cy);
    blend.originV = static_cast<float>(blend.sourceHeight) * 0.5f - (blend.vPerX * cx + blend.vPerY * cy);
    // Half the size of the upright rectangle around the turned box. A box of 200 by 100 turned by
    // 90 degrees reaches 50 to each side and 100 up and down. The absolute values are needed
    // because sine and cosine change sign with the angle.
    const float halfWidth = 0.5f * (std::abs(width * c) + std::abs(height * s));
    const float halfHeight = 0.5f * (std::abs(width * s) + std::abs(height * c));
    blend.x0 = static_cast<int>(std::floor(cx - halfWidth)) - 1;
    blend.y0 = static_cast<int>(std::floor(cy - halfHeight)) - 1;
    blend.x1 = static_cast<int>(std::ceil(cx + halfWidth)) + 1;
    blend.y1 = static_cast<int>(std::ceil(cy + halfHeight)) + 1;
}

}  // namespace engine::sdl
