/*
 * Finds what to redraw by pairing the items of two frames by digest. Add collects the new frame,
 * Compare turns unpaired items from either side into merged rectangles, and EndFrame makes the new
 * frame the one to compare with next. Compare leaves both frames' item lists as they are, so
 * EndFrame must follow it before the next frame begins.
 */
#include "engine/render/RedrawRegions.h"

#include <algorithm>

namespace engine {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// Rectangles that only share an edge have no overlap and give an empty result.
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void RedrawRegions::Add(uint64_t digest, PixelRect bounds) {
    current_.push_back({digest, bounds, static_cast<uint32_t>(current_.size())});
}

// A merged rectangle is larger and may now reach regions already passed over, so the scan starts
// again after each merge. It ends because each merge removes one region.
void RedrawRegions::AddRegion(PixelRect rect) {
    if (rect.empty()) return;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < regions_.size(); ++i) {
            const PixelRect grown{regions_[i].x - kMergeDistance, regions_[i].y - kMergeDistance,
                                  regions_[i].w + 2 * kMergeDistance, regions_[i].h + 2 * kMergeDistance};
            // A gap of 15 pixels merges, a gap of 16 does not.
            if (!Intersection(grown, rect).empty()) {
                rect = Union(rect, regions_[i]);
                regions_[i] = regions_.back();
                regions_.pop_back();
                merged = true;
                break;
            }
        }
    }
    regions_.push_back(rect);
}

bool RedrawRegions::Compare(const PixelRect& viewport) {
    regions_.clear();
    share_ = 1.0;
    if (!havePrevious_) return false;
    // Ties go by drawing index, so items with equal digests pair up first with first. If the last
    // frame had three and this one has two, the third old one counts as gone.
    auto byDigest = [](const Item& a, const Item& b) {
        return a.digest != b.digest ? a.digest < b.digest : a.index < b.index;
    };
    sortedPrevious_.assign(previous_.begin(), previous_.end());
    sortedCurrent_.assign(current_.begin(), current_.end());
    std::sort(sortedPrevious_.begin(), sortedPrevious_.end(), byDigest);
    std::sort(sortedCurrent_.begin(), sortedCurrent_.end(), byDigest);
    matchedPrevious_.assign(current_.size(), -1);
    previousMatched_.assign(previous_.size(), 0);
    size_t i = 0, j = 0;
    while (i < sortedPrevious_.size() && j < sortedCurrent_.size()) {
        if (sortedPrevious_[i].digest < sortedCurrent_[j].digest) {
            ++i;
        } else if (sortedCurrent_[j].digest < sortedPrevious_[i].digest) {
            ++j;
        } else {
            matchedPrevious_[sortedCurrent_[j].index] = sortedPrevious_[i].index;
            previousMatched_[sortedPrevious_[i].index] = 1;
            ++i;
            ++j;
        }
    }
    // Items that stayed must keep their order, or what covers what has changed.
    int64_t last = -1;
    for (int64_t match : matchedPrevious_) {
        if (match < 0) continue;
        // Matches of 0, 2, 1 mean that two kept items swapped places, so the whole frame is drawn;
        // 0, -1, 2 is fine.
        if (match < last) return false;
        last = match;
    }
    for (size_t k = 0; k < previous_.size(); ++k) {
        if (!previousMatched_[k]) AddRegion(previous_[k].bounds);
    }
    for (size_t k = 0; k < current_.size(); ++k) {
        if (matchedPrevious_[k] < 0) AddRegion(current_[k].bounds);
    }
    for (const PixelRect& rect : touched_) AddRegion(rect);
    if (regions_.size() > kMaxRegions) {
        PixelRect all{};
        for (const PixelRect& rect : regions_) all = Union(all, rect);
        regions_.assign(1, all);
    }
    // Regions left by AddRegion do not overlap, so the sum counts no pixel twice.
    double area = 0.0;
    for (const PixelRect& rect : regions_) {
        const PixelRect clipped = Intersection(rect, viewport);
        area += static_cast<double>(clipped.w) * static_cast<double>(clipped.h);
    }
    const double viewportArea = static_cast<double>(viewport.w) * static_cast<double>(viewport.h);
    // A viewport without area counts as fully changed.
    share_ = viewportArea > 0.0 ? std::min(1.0, area / viewportArea) : 1.0;
    if (share_ >= kFullRedrawShare) {
        share_ = 1.0;
        regions_.clear();
        return false;
    }
    return true;
}

void RedrawRegions::EndFrame() {
    // Swapping hands the old buffer over for reuse, so no items are copied.
    std::swap(previous_, current_);
    current_.clear();
    havePrevious_ = true;
}

void RedrawRegions::Reset() {
    previous_.clear();
    havePrevious_ = false;
}

}  // namespace engine
