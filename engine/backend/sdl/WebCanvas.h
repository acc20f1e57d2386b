#pragma once

#include <SDL.h>

namespace engine::sdl {

// The browser build's screen: the software renderer draws into the window surface, and the changed
// rectangles go to the page's canvas as they are (one putImageData of each rectangle), where SDL's own
// window update would copy and send the whole canvas every frame. True when the rectangles went to the
// canvas (the browser build); false elsewhere, where the caller hands them to SDL. `count` 0 with no
// rectangles means the whole surface.
bool PutOnCanvas(SDL_Surface* surface, const SDL_Rect* rects, int count);

}  // namespace engine::sdl
