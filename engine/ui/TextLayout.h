#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace engine {

// Text layout of the interface: breaking a label's runs into lines, aligning them and telling whether
// they fit the label's box. It knows no font renderer; a TextMeasurer answers how wide a piece of
// text is and how tall a line of it stands. The SDL backend measures with the font it draws with;
// headless code (tests, the load-time caption check) uses TableTextMeasurer(), whose advance widths
// come from the same DejaVu fonts, so a German or Polish caption that would overflow its box in the
// window overflows it in a test too.
//
// Layout runs only when a text is drawn anew (renderers cache the result by the text's revision) or
// checked, so a label whose text did not change costs nothing per frame.

// How tall a line of a font stands, above and below the baseline, both positive.
struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
};

// Measures text for layout, at a pixel size and weight. Both methods take the size in the units the
// layout works in (output pixels for a renderer, canvas reference pixels for checks).
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The advance width of a UTF-8 text set on one line.
    virtual float Width(std::string_view text, float pixelSize, bool bold) const = 0;
    virtual LineMetrics Metrics(float pixelSize, bool bold) const = 0;
};

// The measurer built on the advance widths of DejaVu Sans and DejaVu Sans Bold (tools/
// gen_font_metrics.py writes them for Latin-1 and Latin Extended-A). Like the font renderer it sets
// a font at whole pixel sizes and each glyph on whole pixels. Characters outside the table take
// the width of the font's missing-glyph box.
const TextMeasurer& TableTextMeasurer();

// One run's part of a line.
struct TextPiece {
    const TextRun* run = nullptr;  // points into the runs that were laid out
    float pixelSize = 0.0f;        // run->fontSize times the layout's scale
    std::string text;              // with the spaces that follow its last word
    float x = 0.0f;                // from the line's left edge
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0.0f;  // without trailing spaces
    float ascent = 0.0f;
    float descent = 0.0f;
    float offset = 0.0f;  // from the block's left edge, by the alignment
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines, each ascent plus descent
};

// Lays runs out in lines at `scale` (each run's size times it): words wrap at `wrapWidth` when it is
// positive, '\n' breaks a line, a word wider than the line stays whole on a line of its own, and runs
// of different sizes share a baseline. Lines are aligned within the widest one.
TextBlock LayoutText(const std::vector<TextRun>& runs, float scale, float wrapWidth, TextAlign align,
                     const TextMeasurer& measurer);

// Whether a text fits its box, and the size it needs there.
struct TextFit {
    bool fits = true;
    Vec2 needed{};  // width of the widest line, height of all lines
    Vec2 box{};
};

// Lays the runs out in a box (wrapping at its width) at the reference scale and compares.
TextFit FitText(const std::vector<TextRun>& runs, Vec2 box,
                const TextMeasurer& measurer = TableTextMeasurer());
// A label in its own RectSize (the default box when the object has none: a label without a box is
// laid out in none, so it always fits).
TextFit FitLabel(const Text& label, const TextMeasurer& measurer = TableTextMeasurer());

}  // namespace engine
