#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// The advance widths of one font face in font units, as tools/gen_font_metrics.py writes them into
// FontMetricsTable.cpp. TextLayout.cpp's table measurer reads them; nothing else should.
struct AdvanceRange {
    uint32_t first = 0;  // the first code point of the range
    uint32_t count = 0;
    const uint16_t* advances = nullptr;
};

struct GlyphAdvance {
    uint32_t codePoint = 0;
    uint16_t advance = 0;
};

// How far a glyph's outline reaches left of its origin and right of its advance, font units.
struct GlyphOverhang {
    uint32_t codePoint = 0;
    uint16_t left = 0;
    uint16_t right = 0;
};

struct FaceMetrics {
    int unitsPerEm = 0;
    int ascender = 0;   // above the baseline, font units
    int descender = 0;  // below the baseline, negative, font units
    int missingAdvance = 0;
    const AdvanceRange* ranges = nullptr;
    size_t rangeCount = 0;
    const GlyphAdvance* extra = nullptr;  // sorted by code point
    size_t extraCount = 0;
    const GlyphOverhang* overhangs = nullptr;  // sorted by code point
    size_t overhangCount = 0;
};

extern const FaceMetrics kDejaVuSans;
extern const FaceMetrics kDejaVuSansBold;

}  // namespace engine::detail
