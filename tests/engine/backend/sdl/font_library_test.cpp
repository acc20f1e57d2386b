// The font library keeps one font per weight and sets it to each size asked for: however many sizes
// are asked for, at most two fonts are open, and a font set to a size after others measures and
// renders exactly as a font freshly opened at that size does.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPainter.h"
#include "support/TempDir.h"

namespace engine::sdl {
namespace {

// Texts of the kinds the interface draws: numbers that count, words that wrap, the letters of the
// German and Polish translations, and a glyph the fonts do not have.
const std::vector<std::string>& SampleTexts() {
    static const std::vector<std::string> texts = {"$123.46K",
                                                   "0",
                                                   "Throw weapons ",
                                                   "Max the Stone first",
                                                   "Wähle eine Waffe: Größe übrig",
                                                   "Żółć gęślą jaźń, Łódź",
                                                   "x\u4e2dy",
                                                   "AV To Wa 1,234,567"};
    return texts;
}

// Whether two renderings are the same pixels.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const size_t rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

TEST(FontLibrary, KeepsOneFontPerWeightWhateverTheSizes) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "the DejaVu fonts are not available";
    EXPECT_EQ(fonts.openFonts(), 0);
    for (int size = 1; size <= 120; ++size) {
        for (const bool bold : {false, true}) ASSERT_NE(fonts.Get(bold, size), nullptr) << size;
    }
    // Sizes beyond the ends are held at them.
    EXPECT_NE(fonts.Get(false, 0), nullptr);
    EXPECT_NE(fonts.Get(true, 100000), nullptr);
    EXPECT_EQ(fonts.openFonts(), 2);
}

TEST(FontLibrary, AFontSetToASizeMeasuresAndRendersAsAFreshOne) {
    FontLibrary shared;
    if (!shared.available()) GTEST_SKIP() << "the DejaVu fonts are not available";
    const FontMeasurer sharedMeasurer(shared);
    const SDL_Color white{255, 255, 255, 255};
    // Up and down, near and far, repeated: the sizes a series and the menu switch between, and the
    // ends of the range.
    for (const int size : {48, 21, 50, 52, 55, 36, 48, 14, 96, 1, 400, 24, 23, 24, 72, 33}) {
        for (const bool bold : {false, true}) {
            FontLibrary fresh;
            const FontMeasurer freshMeasurer(fresh);
            const auto px = static_cast<float>(size);
            const LineMetrics expected = freshMeasurer.Metrics(px, bold);
            const LineMetrics measured = sharedMeasurer.Metrics(px, bold);
            EXPECT_EQ(measured.ascent, expected.ascent) << size << (bold ? " bold" : "");
            EXPECT_EQ(measured.descent, expected.descent) << size << (bold ? " bold" : "");
            for (const std::string& text : SampleTexts()) {
                EXPECT_EQ(sharedMeasurer.Width(text, px, bold), freshMeasurer.Width(text, px, bold))
                    << '"' << text << "\" at " << size << (bold ? " bold" : "");
                // The renderer asks for its font after the layout measured with it, size by size.
                SDL_Surface* drawn = TTF_RenderUTF8_Blended(shared.Get(bold, size), text.c_str(), white);
                SDL_Surface* alone = TTF_RenderUTF8_Blended(fresh.Get(bold, size), text.c_str(), white);
                EXPECT_NE(drawn, nullptr);
                EXPECT_TRUE(SamePixels(drawn, alone))
                    << '"' << text << "\" at " << size << (bold ? " bold" : "");
                SDL_FreeSurface(drawn);
                SDL_FreeSurface(alone);
            }
            // Another size in between, so that the next one is a switch even where it repeats.
            ASSERT_NE(shared.Get(bold, size + 7), nullptr);
        }
    }
    EXPECT_TRUE(sharedMeasurer.ok());
    EXPECT_EQ(shared.openFonts(), 2);
}

TEST(FontLibrary, AFontThatCannotBeOpenedTurnsTheMeasurerNotOk) {
    testsupport::TempDir dir("stickguard-fonts");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::ofstream(dir.path / name) << "not a font";
    }
    const char* before = std::getenv("STICKGUARD_FONT_DIR");
    const std::string kept = before != nullptr ? before : "";
    setenv("STICKGUARD_FONT_DIR", dir.path.c_str(), 1);
    {
        FontLibrary fonts;
        ASSERT_TRUE(fonts.available());
        const FontMeasurer measurer(fonts);
        EXPECT_TRUE(measurer.ok());
        EXPECT_EQ(measurer.Width("Shop", 24.0f, false), 0.0f);
        EXPECT_FALSE(measurer.ok());
        // Asked again, at the same size and at another, it still has none.
        EXPECT_EQ(fonts.Get(false, 24), nullptr);
        EXPECT_EQ(fonts.Get(true, 30), nullptr);
        EXPECT_EQ(fonts.openFonts(), 0);
    }
    if (before != nullptr)
        setenv("STICKGUARD_FONT_DIR", kept.c_str(), 1);
    else
        unsetenv("STICKGUARD_FONT_DIR");
}

}  // namespace
}  // namespace engine::sdl
