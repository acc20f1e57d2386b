#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Where the 16:9 interface canvas (1920x1080 reference pixels) sits in an output of some pixel size:
// centred and as large as fits, with bars on the two sides that are too long. Backends draw into it
// and map pointer positions back through it, so drawing and hit-testing use the same numbers.
struct Letterbox {
    static constexpr float kCanvasWidth = 1920.0f;
    static constexpr float kCanvasHeight = 1080.0f;

    float x = 0.0f;  // output pixels of the canvas's top left corner
    float y = 0.0f;
    float width = kCanvasWidth;
    float height = kCanvasHeight;
    float canvasScale = 1.0f;  // output pixels per reference pixel

    static Letterbox Fit(int outputWidth, int outputHeight) {
        Letterbox box;
        const float w = static_cast<float>(std::max(1, outputWidth));
        const float h = static_cast<float>(std::max(1, outputHeight));
        const float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
        box.width = std::max(1.0f, std::round(kCanvasWidth * scale));
        box.height = std::max(1.0f, std::round(kCanvasHeight * scale));
        box.x = std::floor((w - box.width) * 0.5f);
        box.y = std::floor((h - box.height) * 0.5f);
        box.canvasScale = box.width / kCanvasWidth;
        return box;
    }

    // An output pixel (y down) as canvas reference pixels (origin at the centre, y up).
    Vec2 ToCanvas(Vec2 pixel) const {
        return {(pixel.x - x - width * 0.5f) / canvasScale, -(pixel.y - y - height * 0.5f) / canvasScale};
    }
    // A canvas point as an output pixel.
    Vec2 ToOutput(Vec2 canvas) const {
        return {x + width * 0.5f + canvas.x * canvasScale, y + height * 0.5f - canvas.y * canvasScale};
    }
};

}  // namespace engine
