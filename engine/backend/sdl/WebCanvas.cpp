#include "engine/backend/sdl/WebCanvas.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {

// The surface is 32-bit with red in the lowest byte (SDL's framebuffer format in the browser, as the
// canvas's RGBA bytes), its fourth byte unused: each pixel is copied with the alpha byte set.
// clang-format off
EM_JS(void, PutRects, (const void* pixels, int width, int height, int pitch, const int* rects, int count), {
    var canvas = Module["canvas"];
    var screen = Module["stickguardScreen"];
    if (!screen || screen.canvas !== canvas || screen.width !== width || screen.height !== height) {
        var context = canvas.getContext("2d", {alpha : false});
        var image = context.createImageData(width, height);
        screen = Module["stickguardScreen"] = {
            canvas : canvas,
            context : context,
            image : image,
            pixels : new Int32Array(image.data.buffer),
            width : width,
            height : height
        };
        count = 0;  // a new canvas gets the whole picture
    }
    var all = count === 0;
    var n = all ? 1 : count;
    var words = pitch >> 2;
    for (var r = 0; r < n; ++r) {
        var x = all ? 0 : HEAP32[(rects >> 2) + 4 * r];
        var y = all ? 0 : HEAP32[(rects >> 2) + 4 * r + 1];
        var w = all ? width : HEAP32[(rects >> 2) + 4 * r + 2];
        var h = all ? height : HEAP32[(rects >> 2) + 4 * r + 3];
        for (var row = y; row < y + h; ++row) {
            var from = (pixels >> 2) + row * words + x;
            var to = row * width + x;
            for (var i = 0; i < w; ++i) screen.pixels[to + i] = HEAP32[from + i] | 0xff000000;
        }
        screen.context.putImageData(screen.image, 0, 0, x, y, w, h);
    }
});
// clang-format on

}  // namespace

namespace engine::sdl {

bool PutOnCanvas(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
    PutRects(surface->pixels, surface->w, surface->h, surface->pitch, rects == nullptr ? nullptr : &rects->x,
             rects == nullptr ? 0 : count);
    return true;
}

}  // namespace engine::sdl

#else

namespace engine::sdl {

bool PutOnCanvas(SDL_Surface*, const SDL_Rect*, int) {
    return false;
}

}  // namespace engine::sdl

#endif
