// Rounded panels and their shadows kept in slices (their corners and one column and row of each
// edge, and only the top half, the bottom drawn from it mirrored): drawn, they give the pixels of the
// whole textures drawn the old way, at every size, radius, strength and place, clipped or not, and
// bars of every width share one texture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/PixelBlend.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"

namespace engine::sdl {
namespace {

constexpr uint32_t kBackground = 0xFF8EC5FFu;

struct Panel {
    Vec2 center;
    Vec2 size;  // canvas reference pixels
    float radius;
    uint32_t argb;
    bool shadow = false;
    bool clipped = false;
    Vec2 clipMin{}, clipMax{};
};

Color ColourOf(uint32_t argb) {
    auto channel = [&](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

DrawList FrameOf(const std::vector<Panel>& panels) {
    DrawList frame;
    frame.clearColor = frame.letterboxColor = frame.letterboxFloorColor = ColourOf(kBackground);
    for (const Panel& panel : panels) {
        DrawItem item;
        item.kind = DrawKind::Rect;
        item.space = DrawSpace::Canvas;
        item.center = panel.center;
        item.size = panel.size;
        item.color = ColourOf(panel.argb);
        item.cornerRadius = panel.radius;
        item.shadow = panel.shadow;
        item.clipped = panel.clipped;
        item.clipMin = panel.clipMin;
        item.clipMax = panel.clipMax;
        frame.items.push_back(item);
    }
    return frame;
}

// The old way, kept here as the reference: every panel and shadow a whole texture of its size,
// blended as a whole copy placed at its corner truncated to whole pixels.
float Distance(float px, float py, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(px) - (halfWidth - radius);
    const float qy = std::abs(py) - (halfHeight - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::vector<uint32_t> WholePanel(int width, int height, int radius, uint32_t argb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    const float r = std::min(static_cast<float>(radius), std::min(hw, hh));
    const float strength = static_cast<float>(argb >> 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d =
                Distance(static_cast<float>(x) + 0.5f - hw, static_cast<float>(y) + 0.5f - hh, hw, hh, r);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(std::lround(coverage * strength)) << 24) | (argb & 0xFFFFFFu);
        }
    }
    return pixels;
}

std::vector<uint32_t> WholeShadow(int width, int height, int radius, int sigma, int strength) {
    const int margin = 3 * sigma;
    const int w = width + 2 * margin;
    const int h = height + 2 * margin;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    const float r = std::min(static_cast<float>(radius), std::min(hw, hh));
    const float s = static_cast<float>(sigma);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = Distance(static_cast<float>(x - margin) + 0.5f - hw,
                                     static_cast<float>(y - margin) + 0.5f - hh, hw, hh, r);
            const float shade = 1.0f / (1.0f + std::exp(1.702f * d / s));
            pixels[static_cast<size_t>(y) * w + x] =
                static_cast<uint32_t>(std::lround(shade * 0.18f * static_cast<float>(strength))) << 24;
        }
    }
    return pixels;
}

void BlendWhole(SDL_Surface* target, const std::vector<uint32_t>& pixels, int width, int height, float atX,
                float atY, SDL_Rect clip) {
    const SDL_Rect to{static_cast<int>(atX), static_cast<int>(atY), width, height};
    SDL_Rect part;
    if (!SDL_IntersectRect(&to, &clip, &part)) return;
    BlendOver(
        {pixels.data() + static_cast<size_t>(part.y - to.y) * width + (part.x - to.x), width * 4,
         reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + part.y * target->pitch) + part.x,
         target->pitch, part.w, part.h});
}

// The reference picture of settled panels (every one in its own colour and strength).
void DrawReference(SDL_Surface* target, const std::vector<Panel>& panels) {
    SDL_FillRect(target, nullptr, kBackground);
    const Letterbox box = Letterbox::Fit(target->w, target->h);
    const float scale = box.canvasScale;
    auto canvasRect = [&](Vec2 center, Vec2 size) {
        const float cx = box.x + box.width * 0.5f + center.x * scale;
        const float cy = box.y + box.height * 0.5f - center.y * scale;
        const float w = size.x * scale;
        const float h = size.y * scale;
        return SDL_FRect{cx - w * 0.5f, cy - h * 0.5f, w, h};
    };
    const SDL_Rect view{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                        static_cast<int>(box.height)};
    for (const Panel& panel : panels) {
        SDL_Rect clip = view;
        if (panel.clipped) {
            const SDL_FRect c = canvasRect(
                {(panel.clipMin.x + panel.clipMax.x) * 0.5f, (panel.clipMin.y + panel.clipMax.y) * 0.5f},
                {panel.clipMax.x - panel.clipMin.x, panel.clipMax.y - panel.clipMin.y});
            const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
            const SDL_Rect within{x0, y0, static_cast<int>(std::lround(c.x + c.w)) - x0,
                                  static_cast<int>(std::lround(c.y + c.h)) - y0};
            if (!SDL_IntersectRect(&within, &view, &clip)) continue;
        }
        const SDL_FRect at = canvasRect(panel.center, panel.size);
        const int width = std::max(1, static_cast<int>(std::lround(at.w)));
        const int height = std::max(1, static_cast<int>(std::lround(at.h)));
        const int radius = static_cast<int>(std::lround(panel.radius * scale));
        if (panel.shadow) {
            const int sigma = std::max(1, static_cast<int>(std::lround(9.0f * scale)));
            const int margin = 3 * sigma;
            BlendWhole(target, WholeShadow(width, height, radius, sigma, static_cast<int>(panel.argb >> 24)),
                       width + 2 * margin, height + 2 * margin, at.x - static_cast<float>(margin),
                       at.y - static_cast<float>(margin) + 6.0f * scale, clip);
        }
        BlendWhole(target, WholePanel(width, height, radius, panel.argb), width, height, at.x, at.y, clip);
    }
}

// A software renderer on a window-like surface, and a painter drawing into it: `own` blends into
// the surface itself (panels in slices), otherwise through SDL's renderer (whole textures).
struct Canvas {
    Canvas(int width, int height, bool own) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<Painter>(renderer, "", nullptr, own ? surface : nullptr);
    }
    ~Canvas() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(const DrawList& frame) {
        painter->Draw(frame);
        SDL_RenderFlush(renderer);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
};

// The first pixel where two pictures differ, or "" when they are the same.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rowB = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (((rowA[x] ^ rowB[x]) & 0xFFFFFFu) != 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %06x against %06x", x, y, rowA[x] & 0xFFFFFFu,
                              rowB[x] & 0xFFFFFFu);
                return text;
            }
        }
    }
    return "";
}

// Panels of the look and odd ones: cards, a dark plate at two strengths, bars, discs (no straight
// edge to slice), a tiny one, one larger than the window hanging off its corner, panels whose edges
// fall between pixels, and some under a scroll view's clip.
std::vector<Panel> Panels() {
    return {
        {{-520.0f, 300.0f}, {510.0f, 248.0f}, 12.0f, 0xFFFBF7EFu, true},
        {{-10.3f, 310.7f}, {173.0f, 60.0f}, 18.0f, 0xCC1C1C1Fu, true},
        {{240.6f, 300.2f}, {173.0f, 60.0f}, 18.0f, 0xFF1C1C1Fu, true},
        {{620.0f, 330.0f}, {195.0f, 195.0f}, 98.0f, 0x662F80EDu, true},
        {{810.0f, 390.0f}, {105.0f, 105.0f}, 53.0f, 0xFF2F80EDu},
        {{-700.0f, -20.0f}, {300.0f, 14.0f}, 7.0f, 0xFFFFF3B8u},
        {{-700.0f, -50.0f}, {300.0f, 14.0f}, 7.0f, 0x33FFFFFFu},
        {{-700.0f, -80.0f}, {277.3f, 14.0f}, 7.0f, 0xFFF5B700u},
        {{-400.0f, -130.0f}, {9.0f, 7.0f}, 3.0f, 0xFFE5484Du, true},
        {{900.0f, -480.0f}, {1130.0f, 680.0f}, 24.0f, 0xF2FBF8F1u, true},
        {{-200.7f, -300.4f}, {353.3f, 113.6f}, 17.0f, 0x991C1C1Fu, true},
        {{150.25f, -250.5f},
         {450.0f, 33.0f},
         17.0f,
         0xFFFFFFFFu,
         true,
         true,
         {0.0f, -400.0f},
         {420.0f, -230.0f}},
        {{150.25f, -150.5f},
         {204.0f, 144.0f},
         17.0f,
         0x801C1C1Fu,
         true,
         true,
         {100.0f, -200.0f},
         {300.0f, -60.0f}},
        {{-940.0f, 520.0f}, {300.0f, 200.0f}, 40.0f, 0xFF30A46Cu, true},
    };
}

TEST(PanelSlices, SlicedPanelsAndShadowsDrawThePixelsOfWholeOnes) {
    const std::vector<Panel> panels = Panels();
    const DrawList frame = FrameOf(panels);
    for (const auto& [width, height] : {std::pair{1440, 810}, std::pair{640, 360}, std::pair{1000, 563}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Canvas sliced(width, height, true);
        Canvas whole(width, height, false);
        // The first frames draw the translucent ones and the colours past the few made a frame as
        // stand-ins; then each settles in its own texture.
        for (int i = 0; i < 30; ++i) {
            sliced.Draw(frame);
            whole.Draw(frame);
            ASSERT_EQ(FirstDifference(sliced.surface, whole.surface), "") << "frame " << i;
        }
        SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        DrawReference(reference, panels);
        EXPECT_EQ(FirstDifference(sliced.surface, reference), "");
        SDL_FreeSurface(reference);
        // The slices keep a fraction of the whole textures' memory.
        EXPECT_LT(sliced.painter->cachedBytes() * 8, whole.painter->cachedBytes());
    }
}

// A redraw in regions (the parts of a frame that changed) draws each panel's slices clipped to the
// regions, as the whole frame would be.
TEST(PanelSlices, ARedrawInRegionsGivesTheWholeFramesPixels) {
    const DrawList frame = FrameOf(Panels());
    Canvas canvas(1440, 810, true);
    for (int i = 0; i < 30; ++i) canvas.Draw(frame);
    SDL_Surface* drawn = SDL_ConvertSurfaceFormat(canvas.surface, SDL_PIXELFORMAT_RGB888, 0);
    const SDL_Rect regions[] = {{0, 0, 61, 47},      {300, 120, 7, 300},    {311, 33, 290, 3},
                                {100, 420, 900, 41}, {1001, 500, 439, 310}, {590, 560, 123, 77}};
    for (const SDL_Rect& region : regions) SDL_FillRect(canvas.surface, &region, 0xFF000000u);
    canvas.painter->DrawRegions(frame, regions, static_cast<int>(std::size(regions)));
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(FirstDifference(canvas.surface, drawn), "");
    SDL_FreeSurface(drawn);
}

// A bar that grows a pixel at a time, and a card that changes width, each keep one texture for every
// width; drawn whole, each width had a texture of its own.
TEST(PanelSlices, EveryWidthOfABarSharesOneTexture) {
    Canvas sliced(1440, 810, true);
    Canvas whole(1440, 810, false);
    for (int step = 0; step < 40; ++step) {
        const float grown = 40.0f + 9.0f * static_cast<float>(step);
        const DrawList frame =
            FrameOf({{{0.0f, 0.0f}, {grown, 18.7f}, 9.3f, 0xFFFFF3B8u},
                     {{0.0f, 200.0f}, {200.0f + grown, 248.0f}, 12.0f, 0xFFFBF7EFu, true}});
        sliced.Draw(frame);
        whole.Draw(frame);
        ASSERT_EQ(FirstDifference(sliced.surface, whole.surface), "") << "step " << step;
    }
    EXPECT_EQ(sliced.painter->panelTextures(), 3u);  // the bar, the card and its shadow
    EXPECT_EQ(whole.painter->panelTextures(), 120u);
    // The card's corners and edges (18 by 18 at 1440x810) and its shadow's.
    EXPECT_LT(sliced.painter->cachedBytes(), 40u * 1024u);
}

}  // namespace
}  // namespace engine::sdl
