#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of output pixels (x, y of the top left corner). Empty when w or h is 0 or less.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// Works out which parts of the picture must be drawn again when a frame follows another. Each frame
// lists its items in drawing order, each by its digest (what it looks like, where it is) and the
// pixels it can touch. An item of the new frame with the same digest as one of the last frame is
// unchanged; the regions to redraw cover every item that left or arrived, with rectangles that
// nearly touch merged so that a moving item is one region. A full redraw is better when items that
// stayed changed their order (what covers what changed) or when most of the picture changed.
//
// The backend owns one per window: BeginFrame, Add for every item, Compare, then EndFrame once the
// frame is on screen. It allocates nothing once its lists have grown to the frame's size.
class RedrawRegions {
  public:
    // Share of the viewport above which the whole frame is drawn instead of its regions. A region
    // costs what its pixels cost and little more, so only a frame that changed nearly everywhere is
    // drawn whole (a camera sinking through the sky changes most of the view, but not its top).
    static constexpr double kFullRedrawShare = 0.95;
    // More regions than this become their union.
    static constexpr size_t kMaxRegions = 12;
    // Rectangles closer than this (pixels) become one.
    static constexpr int kMergeDistance = 16;

    void BeginFrame() {
        current_.clear();
        touched_.clear();
    }
    void Add(uint64_t digest, PixelRect bounds);
    // A rectangle to redraw in this frame whether or not its items changed (an item the last frame
    // drew with a stand-in look, which must now be drawn whole).
    void Touch(PixelRect bounds) { touched_.push_back(bounds); }

    // Compares the frame being built with the last one. True: regions() holds what to redraw (none
    // when nothing changed) and share() the part of the viewport they cover. False: draw it all
    // (share() is then 1). Without a last frame (after Reset) it is always false.
    bool Compare(const PixelRect& viewport);
    const std::vector<PixelRect>& regions() const { return regions_; }
    double share() const { return share_; }

    // The frame built since BeginFrame is now on screen and is what the next one is compared with.
    void EndFrame();
    // Forgets the last frame, so that the next comparison asks for a full redraw.
    void Reset();

  private:
    struct Item {
        uint64_t digest = 0;
        PixelRect bounds{};
        uint32_t index = 0;
    };
    void AddRegion(PixelRect rect);

    std::vector<Item> previous_;
    std::vector<Item> current_;
    std::vector<PixelRect> touched_;
    std::vector<Item> sortedPrevious_;
    std::vector<Item> sortedCurrent_;
    std::vector<int64_t> matchedPrevious_;  // per current item: its match in the last frame, or -1
    std::vector<uint8_t> previousMatched_;
    std::vector<PixelRect> regions_;
    double share_ = 1.0;
    bool havePrevious_ = false;
};

// The smallest rectangle holding both (an empty one adds nothing), and the overlap of two.
PixelRect Union(const PixelRect& a, const PixelRect& b);
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

}  // namespace engine
