#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace engine::sdl {

// Rasterised sprites kept on disk between runs, so that a returning player's first frame does not
// wait for the SVG rasteriser (the background alone takes tens of milliseconds at window size). An
// entry is named by a digest of the SVG's bytes and the size it was rasterised for, so a changed
// picture or another window size simply misses; it holds the pixels as they came from SDL_image,
// uncompressed, which reads back in a millisecond or two. Entries are written beside their name and
// renamed, and the folder is trimmed to a budget, oldest first. A damaged or foreign file is a miss.
class RasterCache {
  public:
    // An empty folder switches the cache off.
    explicit RasterCache(std::string folder);

    // Whether it keeps anything (it has a folder it could make).
    bool enabled() const { return !folder_.empty(); }
    // The stored pixels for this picture at this size, or none.
    SDL_Surface* Load(const std::string& svg, int width, int height) const;
    // Whether a rasterisation of this picture at this size is stored (its header read, not its
    // pixels).
    bool Has(const std::string& svg, int width, int height) const;
    // Stores a rasterisation (32-bit pixels in any byte order); failures only skip it.
    void Store(const std::string& svg, int width, int height, SDL_Surface* surface);

    static constexpr uint64_t kBudgetBytes = 96ull << 20;

  private:
    std::string PathFor(const std::string& svg, int width, int height) const;
    void Trim() const;

    std::string folder_;
};

}  // namespace engine::sdl
