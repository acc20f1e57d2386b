#pragma once

#include <cstdint>

namespace engine::sdl {

// Blending of a picture with straight (not premultiplied) alpha, 32-bit 0xAARRGGBB, onto a 32-bit
// picture of the same layout (its alpha byte unused or kept opaque), pixel for pixel as SDL 2's
// software blitters do it, only several pixels at a time (SSE2 where the compiler has it, plain
// C++ elsewhere, such as the browser build).
//
// SDL's renderer sends a copy with alpha or colour modulation through its generic blitter, which
// works one channel of one pixel at a time and is its slowest path; a picture faded by its alpha
// (an effect, a panel coming in) spends most of a frame's drawing there.
struct BlendRows {
    const uint32_t* source = nullptr;
    int sourcePitch = 0;  // bytes from one row to the next
    uint32_t* destination = nullptr;
    int destinationPitch = 0;
    int width = 0;
    int height = 0;
};

// The per-pixel alpha blend without modulation (SDL_BLENDMODE_BLEND, SDL's BlitRGBtoRGBPixelAlpha):
// a transparent pixel leaves the destination as it is, an opaque one replaces it, and the rest mix
// as (s * a >> 8) + (d * (255 - a) >> 8) in each channel.
void BlendOver(const BlendRows& rows);

// The same blend with the source's colour and alpha scaled by a modulation (SDL's generic
// Modulate_Blend blitter): a = sa * ma / 255, c = (s * mc / 255) * a / 255, and each channel
// becomes c + d * (255 - a) / 255, the alpha byte a + da * (255 - a) / 255.
void BlendOverModulated(const BlendRows& rows, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// A picture drawn through an affine map (scaled, turned, mirrored): each destination pixel of the
// area takes the source at (u, v) = origin + x * perX + y * perY (source pixels, centres at .5),
// sampled bilinearly with transparency beyond the picture's edges, and blends it as
// BlendOverModulated does. Pixels whose sample is fully transparent are left alone.
struct TransformedBlend {
    const uint32_t* source = nullptr;
    int sourcePitch = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    uint32_t* destination = nullptr;  // the pixel at (0, 0)
    int destinationPitch = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // the destination pixels drawn: [x0, x1) x [y0, y1)
    float originU = 0.0f, originV = 0.0f;  // the source point at destination (0, 0)
    float uPerX = 1.0f, vPerX = 0.0f;
    float uPerY = 0.0f, vPerY = 1.0f;
};
void BlendTransformed(const TransformedBlend& blend, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// Sets the map and the area of a blend that draws its source picture stretched over a box (output
// pixels), mirrored left to right first if asked, then turned clockwise by `degrees` about the box's
// centre, as SDL_RenderCopyExF places a picture. The area is every pixel the turned box reaches, a
// pixel more for the filtering; the caller clips it.
void MapOntoBox(TransformedBlend& blend, float left, float top, float width, float height, float degrees,
                bool mirrored);

}  // namespace engine::sdl
