// Text layout of the interface: line breaking, alignment and the fit of a caption in its box, with a
// measurer of fixed-width glyphs (exact numbers) and with the DejaVu table the headless code uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// Every character is half the pixel size wide; a line stands 0.8 of it above and 0.2 below.
class FixedMeasurer final : public TextMeasurer {
  public:
    float Width(std::string_view text, float pixelSize, bool bold) const override {
        return static_cast<float>(Utf8Length(text)) * pixelSize * (bold ? 0.6f : 0.5f);
    }
    LineMetrics Metrics(float pixelSize, bool) const override { return {pixelSize * 0.8f, pixelSize * 0.2f}; }
};

std::vector<TextRun> Runs(const std::string& text, float size = 20.0f) {
    TextRun base;
    base.fontSize = size;
    return ParseRichText(text, base);
}

std::vector<std::string> LineTexts(const TextBlock& block) {
    std::vector<std::string> lines;
    for (const TextLine& line : block.lines) {
        std::string joined;
        for (const TextPiece& piece : line.pieces) joined += piece.text;
        lines.push_back(joined);
    }
    return lines;
}

TEST(TextLayout, BreaksLinesAtSpacesAndNewlines) {
    // At size 20 a character is 10 wide.
    struct Case {
        std::string text;
        float wrap;
        std::vector<std::string> lines;
        float width;
    };
    const Case cases[] = {
        {"one two three", 0.0f, {"one two three"}, 130.0f},
        {"one two three", 75.0f, {"one two ", "three"}, 70.0f},
        {"one two three", 70.0f, {"one two ", "three"}, 70.0f},
        {"one two three", 69.0f, {"one ", "two ", "three"}, 50.0f},
        // A word wider than the line stays whole on its own line.
        {"a Strichmännchen b", 60.0f, {"a ", "Strichmännchen ", "b"}, 140.0f},
        {"first\nsecond", 0.0f, {"first", "second"}, 60.0f},
        {"trailing   ", 0.0f, {"trailing   "}, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " wrapped at " + std::to_string(c.wrap));
        const TextBlock block = LayoutText(Runs(c.text), 1.0f, c.wrap, TextAlign::Left, FixedMeasurer());
        EXPECT_EQ(LineTexts(block), c.lines);
        EXPECT_FLOAT_EQ(block.width, c.width);
        EXPECT_FLOAT_EQ(block.height, 20.0f * static_cast<float>(c.lines.size()));
    }
}

TEST(TextLayout, AlignsLinesWithinTheWidestLine) {
    struct Case {
        TextAlign align;
        float shortOffset;
    };
    for (const Case& c :
         {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, 20.0f}, Case{TextAlign::Right, 40.0f}}) {
        const TextBlock block = LayoutText(Runs("abcdef\nab"), 1.0f, 0.0f, c.align, FixedMeasurer());
        ASSERT_EQ(block.lines.size(), 2u);
        EXPECT_FLOAT_EQ(block.lines[0].offset, 0.0f);
        EXPECT_FLOAT_EQ(block.lines[1].offset, c.shortOffset);
    }
}

TEST(TextLayout, RunsOfDifferentSizesShareALineAndScale) {
    // "ab" at 20 then "<size=40>cd" at 40, laid out at twice the size: 2*10*2 + 2*20*2.
    const std::vector<TextRun> runs = Runs("ab<size=40>cd</size>");
    const TextBlock block = LayoutText(runs, 2.0f, 0.0f, TextAlign::Left, FixedMeasurer());
    ASSERT_EQ(block.lines.size(), 1u);
    ASSERT_EQ(block.lines[0].pieces.size(), 2u);
    EXPECT_FLOAT_EQ(block.lines[0].pieces[1].x, 40.0f);
    EXPECT_FLOAT_EQ(block.lines[0].pieces[1].pixelSize, 80.0f);
    EXPECT_FLOAT_EQ(block.width, 120.0f);
    // The tallest run decides the line: 0.8 and 0.2 of 80.
    EXPECT_FLOAT_EQ(block.lines[0].ascent, 64.0f);
    EXPECT_FLOAT_EQ(block.height, 80.0f);
}

TEST(TextLayout, FitTellsWhetherTheTextNeedsMoreThanItsBox) {
    struct Case {
        std::string text;
        Vec2 box;
        bool fits;
    };
    const Case cases[] = {
        {"START", {60.0f, 30.0f}, true},
        {"START", {49.0f, 30.0f}, false},        // one word too wide
        {"two words", {50.0f, 40.0f}, true},     // wraps to two lines of 20
        {"two words", {50.0f, 39.0f}, false},    // the second line does not fit under the first
        {"anything at all", {0.0f, 0.0f}, true}  // no box: laid out unbounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextFit fit = FitText(Runs(c.text), c.box, FixedMeasurer());
        EXPECT_EQ(fit.fits, c.fits);
    }
}

TEST(TextLayout, TableMeasurerSeesLongerTranslationsOverflow) {
    // Captions in a 240 x 60 box at 36 px, bold as the menu draws them: the English word fits and
    // its German and Polish counterparts are measured as wider, the long ones past the box.
    struct Case {
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"Settings", true},        {"Einstellungen", false}, {"Ustawienia", true},
        {"Strichmännchen", false}, {"Źdźbło żółć", true},    {"Zapisz postęp w chmurze", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextRun base;
        base.fontSize = 36.0f;
        base.bold = true;
        const TextFit fit = FitText(ParseRichText(c.text, base), {240.0f, 60.0f});
        EXPECT_EQ(fit.fits, c.fits) << "needs " << fit.needed.x << " x " << fit.needed.y;
    }
}

TEST(TextLayout, TableMeasurerKnowsAccentedLettersAndWeights) {
    const TextMeasurer& table = TableTextMeasurer();
    // DejaVu Sans: 'W' is wider than 'i'; bold is wider than regular; 'ł' and 'ß' are in the table,
    // not the missing-glyph box.
    EXPECT_GT(table.Width("W", 32.0f, false), table.Width("i", 32.0f, false));
    EXPECT_GT(table.Width("Kampf", 32.0f, true), table.Width("Kampf", 32.0f, false));
    EXPECT_LT(table.Width("ł", 32.0f, false), table.Width("\xE4\xB8\x80", 32.0f, false));
    EXPECT_NE(table.Width("ß", 32.0f, false), table.Width("\xE4\xB8\x80", 32.0f, false));
    // Twice the size, about twice the width (each glyph on whole pixels).
    EXPECT_NEAR(table.Width("Schließen", 64.0f, false), 2.0f * table.Width("Schließen", 32.0f, false), 9.0f);
    const LineMetrics metrics = table.Metrics(32.0f, false);
    EXPECT_GT(metrics.ascent, metrics.descent);
    EXPECT_GT(metrics.descent, 0.0f);
}

TEST(TextLayout, FitLabelUsesTheLabelsBox) {
    Scene scene;
    GameObject* object = scene.CreateObject("caption");
    object->AddComponent<RectSize>(200.0f, 50.0f);
    Text* label = object->AddComponent<Text>();
    label->fontSize = 32.0f;
    label->SetText("OK");
    EXPECT_TRUE(FitLabel(*label).fits);
    label->SetText("Bestätigen und weiter");
    const TextFit fit = FitLabel(*label);
    EXPECT_FALSE(fit.fits);
    EXPECT_FLOAT_EQ(fit.box.x, 200.0f);
}

}  // namespace
}  // namespace engine
