// The headless text measurer against the fonts the SDL backend draws with: every text of the three
// languages, at the sizes the interface uses, measures within a few pixels of what SDL_ttf gives, so
// a caption the headless check passes does not overflow in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlText.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

std::vector<std::string> LocaleTexts() {
    std::vector<std::string> texts;
    for (const char* language : {"en", "de", "pl"}) {
        std::ifstream in(std::string(STICKGUARD_SOURCE_DIR) + "/content/locales/" + language + ".json");
        const nlohmann::json table = nlohmann::json::parse(in);
        for (const auto& [key, value] : table.items()) {
            if (value.is_string()) texts.push_back(value.get<std::string>());
        }
    }
    return texts;
}

TEST(SdlTextMeasure, TableAgreesWithTheDrawnFonts) {
    const std::unique_ptr<TextMeasurer> font = sdl::MakeFontMeasurer();
    if (font == nullptr) GTEST_SKIP() << "SDL_ttf or the DejaVu fonts are not available";
    const TextMeasurer& drawn = *font;
    const TextMeasurer& table = TableTextMeasurer();
    const std::vector<std::string> texts = LocaleTexts();
    ASSERT_GT(texts.size(), 30u);
    float worst = 0.0f;
    std::string worstText;
    for (const float size : {24.0f, 28.0f, 36.0f, 44.0f, 64.0f, 96.0f}) {
        for (const bool bold : {false, true}) {
            const LineMetrics a = table.Metrics(size, bold);
            const LineMetrics b = drawn.Metrics(size, bold);
            EXPECT_NEAR(a.ascent, b.ascent, 1.0f) << size;
            EXPECT_NEAR(a.descent, b.descent, 1.0f) << size;
            for (const std::string& text : texts) {
                const float expected = drawn.Width(text, size, bold);
                const float measured = table.Width(text, size, bold);
                // Kerning and hinting move a glyph by a pixel here and there.
                const float tolerance = std::max(3.0f, expected * 0.03f);
                EXPECT_NEAR(measured, expected, tolerance) << '"' << text << "\" at " << size;
                const float off = std::abs(measured - expected) / std::max(1.0f, expected);
                if (off > worst) {
                    worst = off;
                    worstText = text;
                }
            }
        }
    }
    RecordProperty("worstRelativeDifference", std::to_string(worst) + " for " + worstText);
}

}  // namespace
}  // namespace engine
