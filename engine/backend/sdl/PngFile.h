#pragma once

#include <cstdint>
#include <string>

namespace engine::sdl {

// Writes 0xAARRGGBB pixels (rows `pitchBytes` apart, from the top) as an opaque RGB PNG. The file
// is written beside the target under a temporary name and renamed over it once complete, so that
// a failed or interrupted write never leaves half a picture under the real name. Screenshots favour
// speed over size: a low zlib level and one fixed row filter. Returns false with `error` set (and
// nothing left behind) when the file cannot be written.
bool WritePngFile(const std::string& path, const uint32_t* argb, int width, int height, int pitchBytes,
                  std::string& error);

}  // namespace engine::sdl
