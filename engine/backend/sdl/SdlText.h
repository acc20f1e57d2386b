#pragma once

#include <memory>

#include "engine/ui/TextLayout.h"

namespace engine::sdl {

// A text measurer on the DejaVu fonts through SDL_ttf, exactly as the SDL backend draws texts, for
// code outside the backend that must not include SDL (tests comparing it with the headless table).
// Returns none when SDL_ttf or the fonts are not available.
std::unique_ptr<TextMeasurer> MakeFontMeasurer();

}  // namespace engine::sdl
