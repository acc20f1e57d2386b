// The painter's own blend against SDL's software blitters, which it stands in for: the same pixels
// for every alpha, modulation and destination layout the painter draws with; and its turned and
// scaled drawing against SDL's renderer drawing the same turn.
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

// An untransformed map samples every pixel at its centre: the plain blend, pixel for pixel.
TEST(PixelBlend, AnUnturnedUnscaledMapIsThePlainBlend) {
    std::mt19937 random(11);
    constexpr int kWidth = 23;
    constexpr int kHeight = 9;
    SDL_Surface* source = RandomSurface(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, random);
    SDL_Surface* plain = RandomSurface(SDL_PIXELFORMAT_RGB888, kWidth + 10, kHeight + 10, random);
    SDL_Surface* mapped = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(mapped, nullptr);
    // The picture at (5, 5) of the destination.
    auto* corner = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(plain->pixels) + 5 * plain->pitch) + 5;
    BlendOverModulated(
        {static_cast<const uint32_t*>(source->pixels), source->pitch, corner, plain->pitch, kWidth, kHeight},
        230, 255, 90, 160);
    TransformedBlend map;
    map.source = static_cast<const uint32_t*>(source->pixels);
    map.sourcePitch = source->pitch;
    map.sourceWidth = kWidth;
    map.sourceHeight = kHeight;
    map.destination = static_cast<uint32_t*>(mapped->pixels);
    map.destinationPitch = mapped->pitch;
    map.x1 = mapped->w;
    map.y1 = mapped->h;
    map.originU = -5.0f;
    map.originV = -5.0f;
    BlendTransformed(map, 230, 255, 90, 160);
    for (int y = 0; y < plain->h; ++y) {
        const auto* a =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(plain->pixels) + y * plain->pitch);
        const auto* b =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(mapped->pixels) + y * mapped->pitch);
        for (int x = 0; x < plain->w; ++x) ASSERT_EQ(a[x] & 0xFFFFFF, b[x] & 0xFFFFFF) << x << "," << y;
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(mapped);
}

// Where the red of a picture lands: how much of it (in whole red pixels) and its centre.
struct Coverage {
    double pixels = 0.0;
    double x = 0.0, y = 0.0;
};

Coverage RedCoverage(SDL_Surface* surface) {
    Coverage coverage;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const double red = static_cast<double>((row[x] >> 16) & 0xFF) / 255.0;
            coverage.pixels += red;
            coverage.x += red * x;
            coverage.y += red * y;
        }
    }
    if (coverage.pixels > 0.0) {
        coverage.x /= coverage.pixels;
        coverage.y /= coverage.pixels;
    }
    return coverage;
}

// A picture with a red arm to the right of its middle, stretched to a box, turned and mirrored:
// the red lands where SDL's renderer puts it, to a pixel, and covers as much. A mirrored one is held
// to SDL's turn of the mirrored picture (SDL's own mirroring of a turned picture lands a pixel off).
TEST(PixelBlend, ATurnedScaledMirroredPictureLandsWhereSdlDrawsIt) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, 0);
    const SDL_Rect arm{20, 2, 20, 8};
    SDL_FillRect(picture, &arm, 0xFFFF0000u);
    SDL_Surface* mirrored = SDL_CreateRGBSurfaceWithFormat(0, 40, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect mirroredArm{0, 2, 20, 8};
    SDL_FillRect(mirrored, nullptr, 0);
    SDL_FillRect(mirrored, &mirroredArm, 0xFFFF0000u);
    struct Turn {
        float angle;
        bool flip;
        SDL_FRect box;
    };
    const Turn turns[] = {{90.0f, false, {30, 44, 40, 12}},
                          {30.0f, true, {30, 44, 40, 12}},
                          {-45.0f, false, {25.5f, 40.25f, 60, 18}},
                          {160.0f, true, {35, 47, 30, 9}}};
    for (const Turn& turn : turns) {
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(theirs, nullptr, 0);
        SDL_FillRect(ours, nullptr, 0);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, turn.flip ? mirrored : picture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderCopyExF(renderer, texture, nullptr, &turn.box, turn.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(renderer);

        TransformedBlend map;
        map.source = static_cast<const uint32_t*>(picture->pixels);
        map.sourcePitch = picture->pitch;
        map.sourceWidth = 40;
        map.sourceHeight = 12;
        map.destination = static_cast<uint32_t*>(ours->pixels);
        map.destinationPitch = ours->pitch;
        MapOntoBox(map, turn.box.x, turn.box.y, turn.box.w, turn.box.h, turn.angle, turn.flip);
        ASSERT_TRUE(map.x0 >= 0 && map.y0 >= 0 && map.x1 <= 100 && map.y1 <= 100);
        BlendTransformed(map, 255, 255, 255, 255);

        const Coverage a = RedCoverage(theirs);
        const Coverage b = RedCoverage(ours);
        EXPECT_GT(a.pixels, 50) << turn.angle;
        EXPECT_NEAR(b.pixels, a.pixels, a.pixels * 0.12) << turn.angle;
        EXPECT_NEAR(b.x, a.x, 1.0) << turn.angle;
        EXPECT_NEAR(b.y, a.y, 1.0) << turn.angle;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(mirrored);
}

}  // namespace
}  // namespace engine::sdl
