// The painter's own blend against SDL's software blitters, which it stands in for: the same pixels
// for every alpha, modulation and destination layout the painter draws with.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/backend/sdl/PixelBlend.h"

namespace engine::sdl {
namespace {

// Random pixels, with fully transparent and fully opaque ones common, as in real pictures.
SDL_Surface* RandomSurface(Uint32 format, int width, int height, std::mt19937& random) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<int> kind(0, 3);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = any(random);
            if (const int k = kind(random); k == 0)
                pixel &= 0x00FFFFFFu;
            else if (k == 1)
                pixel |= 0xFF000000u;
            row[x] = pixel;
        }
    }
    return surface;
}

struct Case {
    Uint32 destinationFormat;
    SDL_Color modulation;
};

// Each case blends the same random picture both ways, at a width that leaves a remainder after
// groups of four pixels, and compares every pixel (the colour bytes; the alpha byte too where the
// destination has one).
TEST(PixelBlend, GivesThePixelsOfSdlsOwnBlitters) {
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}}, {SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 128}}, {SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 77}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 1}},   {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 254}},
        {SDL_PIXELFORMAT_RGB888, {200, 40, 255, 255}},  {SDL_PIXELFORMAT_ARGB8888, {12, 250, 99, 190}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 0}},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        constexpr int kWidth = 37;
        constexpr int kHeight = 11;
        SDL_Surface* source = RandomSurface(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, random);
        SDL_Surface* theirs = RandomSurface(c.destinationFormat, kWidth, kHeight, random);
        SDL_Surface* ours = SDL_ConvertSurfaceFormat(theirs, c.destinationFormat, 0);
        ASSERT_NE(ours, nullptr);
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(source, c.modulation.r, c.modulation.g, c.modulation.b);
        SDL_SetSurfaceAlphaMod(source, c.modulation.a);
        ASSERT_EQ(SDL_BlitSurface(source, nullptr, theirs, nullptr), 0);

        const BlendRows rows{static_cast<const uint32_t*>(source->pixels),
                             source->pitch,
                             static_cast<uint32_t*>(ours->pixels),
                             ours->pitch,
                             kWidth,
                             kHeight};
        const bool modulated = (c.modulation.r & c.modulation.g & c.modulation.b & c.modulation.a) != 255;
        if (modulated) {
            BlendOverModulated(rows, c.modulation.r, c.modulation.g, c.modulation.b, c.modulation.a);
        } else {
            BlendOver(rows);
        }

        const uint32_t compared = c.destinationFormat == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(theirs->pixels) + y * theirs->pitch);
            const auto* b =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch);
            for (int x = 0; x < kWidth; ++x) differing += ((a[x] ^ b[x]) & compared) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(c.destinationFormat) << " modulated by "
                                << int(c.modulation.r) << "," << int(c.modulation.g) << ","
                                << int(c.modulation.b) << "," << int(c.modulation.a);
        SDL_FreeSurface(source);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
}

}  // namespace
}  // namespace engine::sdl
