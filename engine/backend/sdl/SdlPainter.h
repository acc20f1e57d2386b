#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/RasterCache.h"
#include "engine/render/DrawList.h"
#include "engine/ui/TextLayout.h"

namespace engine::sdl {

// The DejaVu fonts of the machine: texts are drawn in DejaVu Sans and numbers in DejaVu Sans Bold;
// both come from Debian's fonts-dejavu-core. One font is open per weight and set to the pixel size
// asked for. An open font costs about a quarter of a megabyte (its FreeType face, the tables
// HarfBuzz copies out of it, its glyph cache) and the interface draws fifteen sizes or so, while a
// change of size costs a few tens of microseconds: it drops the glyphs cached at the size before,
// which the next text loads again.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at a pixel size (clamped to 1..400), or none when the font files are missing. The
    // font is the same for every size of a weight: it stays at this size until the next Get of the
    // same weight, so a caller measures or renders with it before asking for another size.
    TTF_Font* Get(bool bold, int pixelSize);
    bool available() const { return !regularPath_.empty(); }
    // How many fonts are open, for tests and diagnostics: at most one per weight.
    int openFonts() const;

  private:
    struct Weight {
        TTF_Font* font = nullptr;
        int pixelSize = 0;  // the size the font is set to
    };
    std::string regularPath_;
    std::string boldPath_;
    Weight weights_[2];  // regular, bold
    bool initialised_ = false;
};

// Measures text with the fonts of a FontLibrary, at whole pixel sizes as they are drawn, for the
// interface's text layout. ok() turns false once a font could not be opened.
class FontMeasurer final : public TextMeasurer {
  public:
    explicit FontMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
    float Width(std::string_view text, float pixelSize, bool bold) const override;
    LineMetrics Metrics(float pixelSize, bool bold) const override;
    bool ok() const { return ok_; }

  private:
    TTF_Font* Font(float pixelSize, bool bold) const;
    FontLibrary& fonts_;
    mutable bool ok_ = true;
};

// Draws draw lists with one SDL renderer (a window's or a software renderer on a surface) and owns
// the textures made for it: rasterised sprites, rounded-panel coverage and shadows, rendered texts.
// Textures are kept while they are used and dropped when they have not been used for a while or
// when the cache grows past its budget.
class Painter {
  public:
    // `rasterCache` (optional, owned by the caller) keeps rasterised sprites on disk between runs.
    // `target` (optional) is the surface a software renderer draws into: the painter then blends
    // translucent copies into its pixels itself, several pixels at a time, instead of through SDL's
    // blitters (see PixelBlend.h), with the same outcome.
    Painter(SDL_Renderer* renderer, std::string spritesDir, RasterCache* rasterCache = nullptr,
            SDL_Surface* target = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the renderer's whole output and draws the frame letterboxed at 16:9 in its middle. The
    // caller presents (or reads back) the result.
    void Draw(const DrawList& frame);

    // Redraws only within the given rectangles (output pixels) of a picture that already shows an
    // earlier frame: each rectangle is filled with the clear colour and every item that reaches
    // into it is drawn again, in order, clipped to it. The outcome is the picture Draw would give.
    // `itemBounds`, when given, holds Bounds() of every item of the frame, in order (the caller has
    // them already).
    void DrawRegions(const DrawList& frame, const SDL_Rect* rects, int count,
                     const SDL_Rect* itemBounds = nullptr);

    // Works out where the frame goes in the output; Bounds needs it first.
    void Prepare(const DrawList& frame);
    // The output pixels an item can touch, its shadow included, a little generously (filtering
    // spreads a picture by a pixel); an empty rectangle when it draws nothing.
    SDL_Rect Bounds(const DrawItem& item);
    // The letterboxed canvas in output pixels.
    SDL_Rect ViewportRect() const;

    // The items of the frame just drawn (indices into its list) that were drawn with a stand-in look:
    // a translucent panel or shadow whose texture of its own strength is not made yet, tinted from
    // an opaque one. The stand-in's pixels differ a little from the lasting look, so such an item must
    // be redrawn whole in the next frame: a redraw of only a part of it would leave a patch of the one
    // look in the other.
    const std::vector<size_t>& provisionalItems() const { return provisional_; }

    // Gets the frame's upcoming pictures ready in the raster cache on disk, so that the frame that
    // first shows one loads it in a millisecond or two instead of rasterising it (a background, tens
    // of milliseconds at window size). Rasterises at most one picture a call, and none without a
    // raster cache; what is ready is remembered. Needs Prepare for the frame first.
    void PrepareUpcoming(const DrawList& frame);

    // What the caches hold, for tests and diagnostics.
    size_t spriteTextures() const;
    size_t exactRasters() const;
    size_t largeRasters() const;  // sprite textures of a background's or a ground's size
    size_t textTextures() const { return texts_.size(); }
    size_t panelTextures() const { return panels_.size() + shadows_.size(); }  // panels and shadows
    uint64_t textRenders() const { return textRenders_; }  // texts rendered since the painter began
    size_t cachedBytes() const { return bytes_; }
    uint64_t rasterisations() const { return rasterisations_; }

  private:
    struct Viewport {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        float canvasScale = 1.0f;    // output pixels per canvas reference pixel
        float pixelsPerUnit = 1.0f;  // output pixels per world unit
        Vec2 camera{};
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel (of the part drawn) fully covers what is under it
        // The texture's own pixels (ARGB), where the painter blends the texture itself.
        const Uint32* pixels = nullptr;
        int pitch = 0;
        // A panel or shadow kept in slices along that axis (see SliceAxis): its middle column (row)
        // stands for all the alike ones of the picture drawn, whatever its size.
        bool slicedX = false;
        bool slicedY = false;
        // Kept as its top half only: its bottom half is the top one upside down.
        bool mirroredY = false;
    };
    // How a panel's or shadow's texture is kept along one axis. Both are functions of the distance to
    // a rounded box: along a straight edge, away from the corners, every column (row) of the picture
    // is like the next one, and deep inside it is all one pixel. Sliced, the texture keeps `corner`
    // pixels at each end and one between them for the `stretch` alike ones, and the picture is drawn
    // in slices, the middle ones stretched: the same pixels at a fraction of the memory, and one
    // texture for every width of a bar. Both are symmetric too: `mirrored`, the texture keeps the
    // first half of the axis only (to its middle pixel), and the second is drawn from it reversed.
    struct SliceAxis {
        int whole = 0;  // the picture's pixels along the axis
        int corner = 0;
        int stretch = 0;  // 0: kept whole
        bool mirrored = false;
        int Kept() const {
            if (stretch > 0) return mirrored ? corner + 1 : 2 * corner + 1;
            return mirrored ? (whole + 1) / 2 : whole;
        }
        // The picture's pixel a pixel of the texture stands for.
        int Whole(int kept) const { return stretch > 0 && kept > corner ? kept + stretch - 1 : kept; }
    };
    struct RoundedLayout {
        float radius = 0.0f;  // the corners' radius, at most half the box
        SliceAxis x, y;
    };
    struct SpriteSource {
        std::string bytes;   // the SVG file, read once
        float width = 0.0f;  // its own size, for the aspect ratio
        float height = 0.0f;
        bool ok = false;
        std::map<int, CachedTexture> rasters;  // by step of the size ladder
        // Rasterised at the very pixel size they are drawn at, by that size and whether the picture
        // is mirrored (its pixels flipped once, when rasterised): drawn as plain copies.
        std::map<std::tuple<int, int, bool>, CachedTexture> exact;
        // Sizes asked for that have no exact raster yet: the frames they were first and last asked
        // for. A size gets its raster once it has been in use for a while; the passing sizes of an
        // animation are drawn from the ladder.
        std::map<std::tuple<int, int, bool>, std::pair<uint64_t, uint64_t>> sightings;
        // Exact sizes this picture is to be drawn at soon that are known to be ready (in memory or
        // in the raster cache on disk): PrepareUpcoming looks no further for them.
        std::set<std::pair<int, int>> upcomingReady;
    };
    // The texture a sprite is drawn with: exactly its drawn size (`exact`, to be drawn as a copy of
    // its top left `width` x `height` pixels) or a ladder step to be scaled.
    struct SpriteRaster {
        const CachedTexture* entry = nullptr;
        bool exact = false;
        bool mirrored = false;     // the texture's pixels are already mirrored left to right
        bool unstretched = false;  // a ladder raster of the box's aspect: may be drawn at its size
        int width = 0;
        int height = 0;
    };
    struct TextKey {
        uint64_t revision = 0;
        int32_t scaleMilli = 0;
        int32_t wrapWidth = 0;
        uint8_t align = 0;
        bool shadow = false;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const;
    };
    struct TextEntry {
        CachedTexture glyphs;
        CachedTexture shadow;
        int pad = 0;                        // transparent margin around the lines, for the shadow's blur
        const GameObject* owner = nullptr;  // the object that draws it, when known
    };
    // What an object that draws texts drew last: its newest revision and the frame it was drawn in.
    struct TextOwner {
        uint64_t newestRevision = 0;
        uint64_t lastDrawn = 0;
    };

    struct TextPlacement {
        const TextEntry* entry = nullptr;
        SDL_FRect at{};
        SDL_FRect shadowAt{};
        float pixelScale = 1.0f;
    };
    struct RectPlacement {
        SDL_FRect box{};
        int width = 0, height = 0, radius = 0;
        int sigma = 0, margin = 0;  // of the shadow
        SDL_FRect shadowAt{};
    };

    Viewport ComputeViewport() const;
    SDL_FRect CanvasRect(Vec2 center, Vec2 size) const;
    SDL_FRect WorldRect(Vec2 center, Vec2 size) const;
    // The output pixels a clipped item may draw in.
    SDL_Rect ClipRect(const DrawItem& item) const;
    bool PlaceSprite(const DrawItem& item, SpriteSource*& source, SDL_FRect& box);
    bool PlaceRect(const DrawItem& item, RectPlacement& place) const;
    bool PlaceText(const DrawItem& item, TextPlacement& place);
    void DrawItems(const DrawList& frame, const SDL_Rect* region, const SDL_Rect* itemBounds);
    void MarkUsed(const DrawItem& item);
    void DrawSprite(const DrawItem& item);
    // Whether a sprite is drawn from its raster as a plain copy (no scaling, turning or mirroring),
    // and where.
    static bool PlainCopy(const DrawItem& item, const SDL_FRect& box, const SpriteRaster& raster);
    static SDL_FRect PlainCopyAt(const SDL_FRect& box, const SpriteRaster& raster);
    // Whether the first item drawn within a region covers all of it with opaque pixels, so that the
    // region needs no clearing first.
    bool CoversRegion(const DrawList& frame, const SDL_Rect& region, const SDL_Rect* itemBounds);
    void DrawRect(const DrawItem& item);
    // The item being drawn is drawn with a stand-in look (see provisionalItems).
    void MarkProvisional();
    void DrawText(const DrawItem& item);

    SpriteSource& Source(const std::string& name);
    // The raster of exactly a box's size, when the box has the picture's aspect to a pixel: the
    // size to ask SDL_image for (which may give a pixel more) and the size drawn. False for a
    // stretched picture or one past the largest raster.
    struct ExactAsk {
        int askWidth = 0, askHeight = 0;
        int drawnWidth = 0, drawnHeight = 0;
    };
    static bool ExactSize(const SpriteSource& source, const SDL_FRect& box, ExactAsk& ask);
    // `create` false only marks what exists as used. `mirrored` asks for an exact raster whose
    // pixels are mirrored left to right (the ladder's are never mirrored; SpriteRaster says which).
    // A `turned` picture is drawn resampled, from the ladder's coarser steps.
    SpriteRaster SpriteTexture(const std::string& name, SpriteSource& source, const SDL_FRect& box,
                               bool mirrored, bool turned, bool create = true);
    // The SVG rasterised at a size (counted), or none; the caller owns the surface.
    SDL_Surface* RasteriseSvg(const SpriteSource& source, int width, int height);
    CachedTexture Rasterise(const std::string& name, SpriteSource& source, int width, int height,
                            int drawnWidth, int drawnHeight, bool mirrored = false);
    // A rounded panel's coverage in its colour and strength (0xAARRGGBB), so that it is drawn
    // without colour or alpha modulation, which is SDL's slowest blit. `create` false only finds
    // what exists.
    const CachedTexture* PanelTexture(const RectPlacement& place, Uint32 argb, bool create = true);
    // A panel's shadow at a strength (255: full), in its pixels; `create` false only finds what
    // exists.
    const CachedTexture* ShadowTexture(const RectPlacement& place, Uint8 strength, bool create = true);
    // How a panel's or its shadow's texture is laid out (sliced where the painter blends itself).
    RoundedLayout PanelLayout(const RectPlacement& place) const;
    RoundedLayout ShadowLayout(const RectPlacement& place, Uint8 strength);
    // An axis of a box `size` pixels long with `margin` pixels beyond each end, its corners of
    // `radius`, whose shade is full at `deep` pixels from the edge inside and deeper; sliced when
    // `slicing` and enough of it is alike.
    static SliceAxis SliceOf(int size, int margin, float radius, float deep, bool slicing);
    // Both axes of the place's box so, its corners' radius the place's, at most half the box.
    static RoundedLayout LayoutOf(const RectPlacement& place, int margin, float deep, bool slicing);
    // Makes the entry's texture as the layout keeps it, of the whole picture's `pixel(x, y)`.
    template <class Pixel>
    void MakeSliced(const RoundedLayout& layout, CachedTexture& entry, const Pixel& pixel);
    // Draws a panel's or shadow's texture as Copy draws a whole one at `at` (its size the picture's),
    // the middle of a sliced one stretched to that size, blended with `modulation`.
    void CopyPanel(const CachedTexture& entry, const SDL_FRect& at, SDL_Color modulation);
    const TextEntry* TextTexture(const DrawItem& item, const TextKey& key, float pixelScale);
    // Makes the entry's texture of the surface's pixels (and its size); `opaque` when every pixel
    // drawn of it covers what is under it.
    void Upload(SDL_Surface* surface, CachedTexture& entry, bool opaque = false);
    // Draws a part of a texture (all of it without `part`) at a place, its colour and alpha scaled by
    // `modulation`, blended or (opaque pictures) copied, as SDL_RenderCopyF would.
    void Copy(const CachedTexture& entry, const SDL_Rect* part, const SDL_FRect& at, SDL_Color modulation,
              bool blend);
    // Draws a part of a texture the painter blends itself stretched over a box, turned clockwise by
    // `angle` degrees about the box's centre and mirrored left to right if asked, sampled bilinearly,
    // as SDL_RenderCopyExF draws it, in one pass instead of SDL's scaling, turning and blending ones.
    void DrawTransformed(const CachedTexture& entry, const SDL_Rect& part, const SDL_FRect& box, float angle,
                         bool flip, SDL_Color modulation);
    // Sets the renderer's clip rectangle (none: the whole output), kept for the painter's own blend.
    void SetClip(const SDL_Rect* rect);
    // The pixels of the target surface the clip lets through; false when none.
    bool TargetClip(SDL_Rect& clip) const;
    void Trim();

    SDL_Renderer* renderer_;
    Viewport view_;
    std::vector<SDL_Rect> boundsScratch_;
    std::string spritesDir_;
    RasterCache* rasterCache_ = nullptr;
    SDL_Surface* target_ = nullptr;
    bool ownBlend_ = false;        // translucent copies are blended into target_ by the painter
    bool slices_ = false;          // panels and shadows are kept in slices (drawn by the painter's blend)
    std::vector<Uint32> fillRow_;  // a row of one pixel, for the stretched slices
    SDL_Rect clip_{};
    bool clipped_ = false;
    FontLibrary fonts_;
    std::unordered_map<std::string, SpriteSource> sources_;
    // A panel's look: width, height, radius, 0xAARRGGBB; a shadow's: width, height, radius, sigma,
    // strength.
    using PanelKeyType = std::tuple<int, int, int, Uint32>;
    using ShadowKeyType = std::tuple<int, int, int, int, Uint8>;
    static PanelKeyType PanelKey(const RectPlacement& place, Uint32 argb);
    static ShadowKeyType ShadowKey(const RectPlacement& place, Uint8 strength);
    // The key of a look's texture: its size 0 along a sliced axis, where the looks of every size
    // share it.
    template <class Key>
    static Key TextureKey(Key look, const RoundedLayout& layout);
    // The distance inside a shadow's box at and beyond which it has its full strength, by sigma and
    // strength.
    std::map<std::pair<int, int>, float> deepShadows_;
    // The looks drawn, and the frame each was last drawn. A look new to the painter counts as a new
    // panel of its frame (at most kNewPanelsPerFrame a frame, the rest drawn as stand-ins for a
    // frame) whether its texture is new or shared with a look of another size: which panels a frame
    // draws as stand-ins does not depend on how their textures are kept.
    std::map<PanelKeyType, uint64_t> panelLooks_;
    std::map<ShadowKeyType, uint64_t> shadowLooks_;
    // The textures, by TextureKey.
    std::map<PanelKeyType, CachedTexture> panels_;
    std::map<ShadowKeyType, CachedTexture> shadows_;
    // Translucent panels and shadows: the frames each was first and last drawn at its strength.
    std::map<PanelKeyType, std::pair<uint64_t, uint64_t>> panelSightings_;
    std::map<ShadowKeyType, std::pair<uint64_t, uint64_t>> shadowSightings_;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts_;
    std::unordered_map<const GameObject*, TextOwner> textOwners_;
    uint64_t textRenders_ = 0;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    int newPanelsThisFrame_ = 0;
    size_t currentItem_ = 0;  // the index of the item being drawn
    std::vector<size_t> provisional_;
    uint64_t rasterisations_ = 0;
    bool largeMade_ = false;  // a large sprite texture was made in this frame
};

// Logs an SDL failure once per message, with what was being done.
void LogSdlError(const char* doing);

}  // namespace engine::sdl
