/*
 * Breaks runs of text into lines, measures them and compares the result with a box. LayoutText
 * cuts each run into words with the spaces after them, fills lines from left to right, and only
 * then sums the block's size and sets the alignment offsets, which depend on the widest line.
 * FitText and FitLabel judge a box by that block. Sizes come from the TextMeasurer passed in; the
 * one defined here decodes UTF-8 and adds up rounded glyph advances from font tables.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/FontMetricsTable.h"

namespace engine {
namespace {

// Decodes one UTF-8 code point at `i` and moves past it; a malformed byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    // `i` must be inside the text on entry; the loop in Width checks that before each call.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is read again as a start: 0xC3
        // followed by 'A' gives U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, and 3 * 64 + 0x29 gives
        // 0xE9.
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

// Looks in the contiguous ranges first, where the code point indexes the advances directly, then
// among the single extras. The binary search needs the extras sorted by code point.
int Advance(const detail::FaceMetrics& face, uint32_t code) {
    for (size_t r = 0; r < face.rangeCount; ++r) {
        const detail::AdvanceRange& range = face.ranges[r];
        if (code >= range.first && code < range.first + range.count)
            return range.advances[code - range.first];
    }
    const detail::GlyphAdvance* end = face.extra + face.extraCount;
    const detail::GlyphAdvance* found = std::lower_bound(
        face.extra, end, code, [](const detail::GlyphAdvance& g, uint32_t c) { return g.codePoint < c; });
    if (found != end && found->codePoint == code) return found->advance;
    return face.missingAdvance;
}

// Null means that the glyph has no entry, so Width adds nothing for it. The table must be sorted
// by code point, as for the extras.
const detail::GlyphOverhang* Overhang(const detail::FaceMetrics& face, uint32_t code) {
    const detail::GlyphOverhang* end = face.overhangs + face.overhangCount;
    const detail::GlyphOverhang* found =
        std::lower_bound(face.overhangs, end, code,
                         [](const detail::GlyphOverhang& g, uint32_t c) { return g.codePoint < c; });
    return found != end && found->codePoint == code ? found : nullptr;
}

class TableMeasurer final : public TextMeasurer {
  public:
    float Width(std::string_view text, float pixelSize, bool bold) const override {
        const detail::FaceMetrics& face = bold ? detail::kDejaVuSansBold : detail::kDejaVuSans;
        // Font units to pixels. With 1000 units per em, a size of 16.4 is set at 16, and an
        // advance of 600 units becomes 9.6, rounded to 10 below.
        const double scale = WholePixels(pixelSize) / face.unitsPerEm;
        double width = 0.0;
        // Zero means that no glyph has been seen yet; a text of line breaks alone keeps it and
        // gets no overhang.
        uint32_t first = 0;
        uint32_t last = 0;
        size_t i = 0;
        while (i < text.size()) {
            const uint32_t code = NextCodePoint(text, i);
            if (code == '\n' || code == '\r') continue;
            if (first == 0) first = code;
            last = code;
            // A hinted font advances every glyph by whole pixels.
            width += std::round(Advance(face, code) * scale);
        }
        // The renderer's box takes in the outline of the first and last glyphs where it reaches past
        // their advance (the hook of a leading 'J', the tail of a closing 'f').
        if (const auto* overhang = first != 0 ? Overhang(face, first) : nullptr)
            width += std::ceil(overhang->left * scale);
        if (const auto* overhang = last != 0 ? Overhang(face, last) : nullptr)
            width += std::ceil(overhang->right * scale);
        return static_cast<float>(width);
    }

    LineMetrics Metrics(float pixelSize, bool bold) const override {
        const detail::FaceMetrics& face = bold ? detail::kDejaVuSansBold : detail::kDejaVuSans;
        const double scale = WholePixels(pixelSize) / face.unitsPerEm;
        // The ascent rounds up and the descent down: 14.2 and 3.8 pixels give 15 and 3.
        return {static_cast<float>(std::ceil(face.ascender * scale)),
                static_cast<float>(std::floor(-face.descender * scale))};
    }

  private:
    static double WholePixels(float pixelSize) {
        // At least one pixel, so a size of 0.3 or 0 still gives a scale above zero.
        return std::max(1.0, static_cast<double>(std::lround(pixelSize)));
    }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const TextMeasurer& TableTextMeasurer() {
    static const TableMeasurer measurer;
    return measurer;
}

TextBlock LayoutText(const std::vector<TextRun>& runs, float scale, float wrapWidth, TextAlign align,
                     const TextMeasurer& measurer) {
    TextBlock block;
    block.lines.emplace_back();
    float cursor = 0.0f;
    // Raises a line to the tallest run on it, so runs of mixed sizes share the line's baseline.
    auto fitLine = [](TextLine& line, LineMetrics metrics) {
        line.ascent = std::max(line.ascent, metrics.ascent);
        line.descent = std::max(line.descent, metrics.descent);
    };
    for (const TextRun& run : runs) {
        const float pixelSize = run.fontSize * scale;
        const LineMetrics metrics = measurer.Metrics(pixelSize, run.bold);
        auto measure = [&](std::string_view text) {
            return text.empty() ? 0.0f : measurer.Width(text, pixelSize, run.bold);
        };
        const std::string_view text = run.text;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                // Done before the break so that a blank line, which gets no piece, still takes the
                // height of this run.
                fitLine(block.lines.back(), metrics);
                block.lines.emplace_back();
                cursor = 0.0f;
                ++i;
                continue;
            }
            // A word and the spaces after it.
            size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
            const size_t wordEnd = end;
            while (end < text.size() && text[end] == ' ') ++end;
            const float wordWidth = measure(text.substr(i, wordEnd - i));
            TextLine* line = &block.lines.back();
            // Spaces after the word do not count: with a wrap width of 100 and the cursor at 70, a
            // word of 30 stays and one of 31 moves down. Without the check for pieces, a word too
            // wide for any line would leave an empty line above it.
            if (wrapWidth > 0.0f && !line->pieces.empty() && cursor + wordWidth > wrapWidth) {
                block.lines.emplace_back();
                line = &block.lines.back();
                cursor = 0.0f;
            }
            if (line->pieces.empty() || line->pieces.back().run != &run) {
                TextPiece piece;
                piece.run = &run;
                piece.pixelSize = pixelSize;
                piece.x = cursor;
                line->pieces.push_back(std::move(piece));
            }
            // The piece is measured whole, not word by word, so that kerning across a space counts.
            TextPiece& piece = line->pieces.back();
            piece.text.append(text.substr(i, end - i));
            piece.width = measure(piece.text);
            // For a piece of spaces alone the search returns npos, and npos + 1 wraps to 0, so the
            // trimmed text is empty and measures 0.
            const std::string_view trimmed =
                std::string_view(piece.text).substr(0, piece.text.find_last_not_of(' ') + 1);
            line->width = piece.x + measure(trimmed);
            // Unlike the line's width, the cursor includes trailing spaces, so the next run starts
            // after them.
            cursor = piece.x + piece.width;
            fitLine(*line, metrics);
            i = end;
        }
        // Gives height to the last line when the run is empty or ends in '\n'.
        fitLine(block.lines.back(), metrics);
    }
    for (const TextLine& line : block.lines) {
        block.width = std::max(block.width, line.width);
        block.height += line.ascent + line.descent;
    }
    for (TextLine& line : block.lines) {
        // In a block 100 wide, a line of 60 is moved by 20 when centred and by 40 when set right;
        // left keeps the default 0.
        if (align == TextAlign::Center) line.offset = (block.width - line.width) * 0.5f;
        if (align == TextAlign::Right) line.offset = block.width - line.width;
    }
    return block;
}

TextFit FitText(const std::vector<TextRun>& runs, Vec2 box, const TextMeasurer& measurer) {
    TextFit fit;
    fit.box = box;
    if (runs.empty()) return fit;
    // Wrapping at the box's width means that a long text shows up as too much height, while a
    // single unbreakable word can still be too wide.
    const TextBlock block = LayoutText(runs, 1.0f, box.x, TextAlign::Left, measurer);
    fit.needed = {block.width, block.height};
    // A box of no size lays its text out unbounded, as the renderer draws it.
    if (box.x > 0.0f && block.width > box.x) fit.fits = false;
    if (box.y > 0.0f && block.height > box.y) fit.fits = false;
    return fit;
}

TextFit FitLabel(const Text& label, const TextMeasurer& measurer) {
    Vec2 box{};
    if (const auto* rect = label.gameObject().GetComponent<RectSize>()) box = {rect->width, rect->height};
    return FitText(label.Runs(), box, measurer);
}

}  // namespace engine
