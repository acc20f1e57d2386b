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

}  // namespace engine::sdl
