#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/PixelBlend.h"
#include "engine/backend/sdl/SdlText.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/render/Viewport.h"

namespace engine::sdl {
namespace {

// Sprites are rasterised at scales on a ladder of steps 2^(1/16) (4.4 %) apart: a picture that is
// scaled by an animation then costs a few rasterisations instead of one per frame, and it is never
// drawn more than 4.4 % smaller than it was rasterised. A turned picture is resampled as it is drawn
// whatever its raster's size, so it takes only every fourth step (2^(1/4), 19 % apart), which its
// bilinear sampling shrinks without aliasing: an effect that grows as it spins holds a handful of
// rasters instead of dozens.
constexpr double kLadderStepsPerOctave = 16.0;
constexpr int kTurnedLadderStride = 4;
constexpr int kMaxRaster = 4096;
// A picture gets a raster of its exact size the first time it is drawn, and for a size it is drawn
// at later once it has been drawn at that size, or kept on screen at it, for this many frames in a
// row: the passing sizes of an animation are drawn from the ladder.
constexpr uint64_t kSettleFrames = 20;

// Rounded panels and their shadows are made in their own colour (a few new ones a frame at most), so
// that they are drawn without colour modulation, which is SDL's slowest blit; past the few, a panel
// is drawn from a white one, tinted. A translucent one gets its strength in its pixels as well
// (0xAARRGGBB) once it has held that strength for kSettleFrames frames; until then, as while it
// fades, it is drawn from the one at full strength with its alpha modulated.
constexpr Uint32 kWhite = 0xFFFFFFFF;
constexpr int kNewPanelsPerFrame = 4;
// Panels and shadows are kept in slices along an axis where at least this many of its columns (rows)
// are alike (see Painter::SliceAxis).
constexpr int kMinStretch = 8;

// Texture memory the caches may hold before the least recently used textures go (a series draws
// from about 15 MB of them at 1440x810), and the number of frames after which a texture nobody
// draws any more goes anyway, by kind:
// - a text rendering no longer shown soon, and sooner still once the label that drew it shows
//   another text (the money's value of a moment ago): a label's old text never comes back under
//   the same revision, and a field's two looks (caret shown and hidden) alternate faster than that;
// - a large picture (a background or a ground of a series gone by) soon too, and at once when
//   another large picture is made while it is off screen (the next series' background replacing
//   it): it comes back from the raster cache on disk in a millisecond or two when it is needed
//   again;
// - a small picture (a stickman, a shield) after half a minute, which a series' own pictures never
//   reach; one that comes back later (the swirl of a rare jump) loads from the raster cache on disk,
//   it is not rasterised again;
// - a passing size of an animation (a ladder raster) that has not come back for five seconds, when
//   the raster cache on disk gives it back: what a series shows every few seconds (the shield
//   rising, the ring of a block) stays, what it shows once (the splash that ends it, the landing)
//   loads again, a millisecond for its dozen sizes, the next time;
// - panels and their shadows after ten seconds, a large one (a card of the menu, 500 KB with its
//   shadow's 600 KB) after two: it is made again in a few milliseconds when the menu shows it.
constexpr size_t kCacheBudgetBytes = 24u * 1024u * 1024u;
constexpr uint64_t kUnusedFrames = 600;
constexpr uint64_t kUnusedTextFrames = 120;
constexpr uint64_t kReplacedTextFrames = 40;
constexpr uint64_t kUnusedLargeFrames = 120;
constexpr uint64_t kUnusedSmallFrames = 1800;
constexpr uint64_t kUnusedPassingFrames = 300;
constexpr size_t kLargeRasterBytes = 512u * 1024u;
constexpr size_t kLargePanelBytes = 256u * 1024u;

template <class Texture>
bool LargeRaster(const Texture& entry) {
    return static_cast<size_t>(entry.width) * entry.height * 4 >= kLargeRasterBytes;
}

// The panel shadow of the look: 0 6px 18px rgba(0, 0, 0, .18), in canvas reference pixels.
constexpr float kShadowOffset = 6.0f;
constexpr float kShadowBlur = 18.0f;
constexpr float kShadowAlpha = 0.18f;
// The soft shadow under texts that have one.
constexpr float kTextShadowOffset = 3.0f;
constexpr float kTextShadowBlur = 3.0f;
constexpr float kTextShadowAlpha = 0.45f;

// Notes that `key` is drawn in this frame; true once it has been drawn in every frame for
// kSettleFrames frames.
template <class Key>
bool Steady(std::map<Key, std::pair<uint64_t, uint64_t>>& sightings, const Key& key, uint64_t frame) {
    auto [sighting, fresh] = sightings.try_emplace(key, frame, frame);
    if (!fresh) {
        if (frame - sighting->second.second > 1) sighting->second.first = frame;  // a gap
        sighting->second.second = frame;
    }
    return frame - sighting->second.first >= kSettleFrames;
}

// Forgets what was not drawn in the last frames: a size or strength that comes back starts over.
template <class Key>
void ForgetGaps(std::map<Key, std::pair<uint64_t, uint64_t>>& sightings, uint64_t frame) {
    std::erase_if(sightings, [frame](const auto& sighting) { return frame - sighting.second.second > 2; });
}

// The ladder's step at or above a scale, taking only every `stride`-th step, and the scale of a step.
int LadderStep(double scale, int stride = 1) {
    const double steps = std::log2(scale) * kLadderStepsPerOctave / stride;
    return stride * static_cast<int>(std::ceil(steps - 1e-6));
}
double LadderScale(int step) {
    return std::exp2(step / kLadderStepsPerOctave);
}

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

// Logs a line once per distinct text, so a missing file does not flood the log every frame.
void LogOnce(LogLevel level, const std::string& text) {
    if (Reported().insert(text).second) LogMessage(level, text);
}

// A sprite name is a file name under content/sprites: letters, digits, '_' and '-' only, so that
// a name from content can never reach outside that folder.
bool ValidSpriteName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Reads a length attribute of the root <svg> element in pixels; false for units it cannot convert.
bool SvgLength(const std::string& tag, const char* attribute, float& out) {
    const std::string key = std::string(" ") + attribute + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos) return false;
    at += key.size();
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return false;
    const char quote = tag[at];
    const size_t end = tag.find(quote, at + 1);
    if (end == std::string::npos) return false;
    const std::string value = tag.substr(at + 1, end - at - 1);
    char* rest = nullptr;
    const float number = std::strtof(value.c_str(), &rest);
    const std::string unit = rest != nullptr ? std::string(rest) : std::string();
    if (!(number > 0.0f) || !(unit.empty() || unit == "px")) return false;
    out = number;
    return true;
}

bool SvgViewBox(const std::string& tag, float& width, float& height) {
    size_t at = tag.find("viewBox=");
    if (at == std::string::npos) return false;
    at += 8;
    if (at >= tag.size()) return false;
    const char quote = tag[at];
    const size_t end = tag.find(quote, at + 1);
    if (end == std::string::npos) return false;
    std::string value = tag.substr(at + 1, end - at - 1);
    std::replace(value.begin(), value.end(), ',', ' ');
    std::istringstream numbers(value);
    float x = 0, y = 0, w = 0, h = 0;
    if (!(numbers >> x >> y >> w >> h) || !(w > 0.0f) || !(h > 0.0f)) return false;
    width = w;
    height = h;
    return true;
}

// Signed distance from a point to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(float px, float py, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(px) - (halfWidth - radius);
    const float qy = std::abs(py) - (halfHeight - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A shadow pixel's alpha at a distance `d` from its box's edge (negative inside), of blur `s`: a
// Gaussian blur of the box edge, the normal distribution's tail beyond the distance (a logistic
// approximation of it, which is close and cheap), at the shadow's strength (kept in its pixels, so
// that it blits unmodulated).
Uint32 ShadowAlpha(float d, float s, Uint8 strength) {
    const float shade = 1.0f / (1.0f + std::exp(1.702f * d / s));
    return static_cast<Uint32>(std::lround(shade * kShadowAlpha * static_cast<float>(strength)));
}

// The distance inside a shadow's box at and beyond which every pixel has the shadow's full alpha.
// The distances within a shadow's straight edges are whole or half pixels: each is tried, inwards,
// until the shade is exactly 1, so that no rounding is taken on trust.
float DeepShadowDistance(int sigma, Uint8 strength) {
    const float s = static_cast<float>(std::max(1, sigma));
    const Uint32 full = static_cast<Uint32>(std::lround(kShadowAlpha * static_cast<float>(strength)));
    float differs = 0.5f;  // the deepest distance found whose alpha is not the full one
    for (float d = 0.0f; 1.0f + std::exp(1.702f * d / s) != 1.0f; d -= 0.5f) {
        if (ShadowAlpha(d, s, strength) != full) differs = d;
    }
    return differs - 0.5f;
}

// An item's colour and strength (its alpha times its opacity) as 0xAARRGGBB.
Uint32 PanelColour(const DrawItem& item) {
    return static_cast<Uint32>(Channel(item.color.a * item.opacity)) << 24 |
           static_cast<Uint32>(Channel(item.color.r)) << 16 |
           static_cast<Uint32>(Channel(item.color.g)) << 8 | Channel(item.color.b);
}

// A turn too small to move any pixel of a box by a fifth of a pixel (a body resting a hair off
// upright) is drawn unturned: SDL's software renderer turns a picture by resampling all of it.
bool Turned(const DrawItem& item, const SDL_FRect& box) {
    const float halfDiagonal = 0.5f * std::sqrt(box.w * box.w + box.h * box.h);
    return std::abs(item.rotation) * (3.14159265f / 180.0f) * halfDiagonal >= 0.2f;
}

// Whether the top left `width` x `height` pixels of a 32-bit surface are all fully opaque.
bool Opaque(SDL_Surface* surface, int width, int height) {
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return false;
    const Uint32 mask = surface->format->Amask;
    SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width && opaque; ++x) opaque = (row[x] & mask) == mask;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// Mirrors the leftmost `width` columns of a surface left to right, in place.
void MirrorColumns(SDL_Surface* surface, int width) {
    const int bytes = surface->format->BytesPerPixel;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int left = 0, right = width - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * bytes, row + (left + 1) * bytes, row + right * bytes);
    }
    SDL_UnlockSurface(surface);
}

// An unturned, mirrored sprite is drawn from a raster mirrored once, as a plain copy; a turned one
// is mirrored by SDL as it turns it.
bool MirroredCopy(const DrawItem& item) {
    return item.flipX && item.rotation == 0.0f;
}

SDL_Surface* NewSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) LogSdlError("creating a surface");
    return surface;
}

// Straight-alpha "over" of a 32-bit ARGB source onto the destination, the source's alpha scaled by
// `alpha`. SDL's own blit would darken the edges of glyphs drawn onto a transparent surface.
void Composite(SDL_Surface* destination, SDL_Surface* source, int atX, int atY, float alpha) {
    SDL_Surface* converted = source->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? source
                                 : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return;
    SDL_LockSurface(converted);
    SDL_LockSurface(destination);
    for (int y = 0; y < converted->h; ++y) {
        const int dy = atY + y;
        if (dy < 0 || dy >= destination->h) continue;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                           y * converted->pitch);
        auto* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(destination->pixels) + dy * destination->pitch);
        for (int x = 0; x < converted->w; ++x) {
            const int dx = atX + x;
            if (dx < 0 || dx >= destination->w) continue;
            const Uint32 s = from[x];
            const float sa = static_cast<float>(s >> 24) / 255.0f * alpha;
            if (sa <= 0.0f) continue;
            const Uint32 d = to[dx];
            const float da = static_cast<float>(d >> 24) / 255.0f;
            const float outA = sa + da * (1.0f - sa);
            auto mix = [&](int shift) {
                const float sc = static_cast<float>((s >> shift) & 0xFF);
                const float dc = static_cast<float>((d >> shift) & 0xFF);
                return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1.0f - sa)) / outA)) & 0xFF;
            };
            to[dx] = (static_cast<Uint32>(std::lround(outA * 255.0f)) << 24) | (mix(16) << 16) |
                     (mix(8) << 8) | mix(0);
        }
    }
    SDL_UnlockSurface(destination);
    SDL_UnlockSurface(converted);
    if (converted != source) SDL_FreeSurface(converted);
}

// A black copy of the surface's alpha, blurred by two passes of a box filter of `radius` pixels and
// scaled by `strength` (the shadow's own opacity, kept in its pixels so that it blits unmodulated).
// The box sums slide along each row and column, in whole numbers: a pixel costs the same whatever
// the radius, and the four sums are divided once, at the end.
SDL_Surface* BlurredShadow(SDL_Surface* glyphs, int radius, float strength) {
    SDL_Surface* shadow = NewSurface(glyphs->w, glyphs->h);
    if (shadow == nullptr) return nullptr;
    const int w = glyphs->w;
    const int h = glyphs->h;
    std::vector<uint64_t> a(static_cast<size_t>(w) * h);
    std::vector<uint64_t> b(a.size());
    SDL_LockSurface(glyphs);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(glyphs);
    const int r = std::max(1, radius);
    // Sums `count` values `stride` apart of `from` over a window of 2r + 1 around each, the values
    // beyond the ends repeating the end ones.
    auto slide = [r](const uint64_t* from, uint64_t* to, int count, size_t stride) {
        auto at = [&](int i) { return from[static_cast<size_t>(std::clamp(i, 0, count - 1)) * stride]; };
        uint64_t sum = 0;
        for (int k = -r; k <= r; ++k) sum += at(k);
        for (int i = 0; i < count; ++i) {
            to[static_cast<size_t>(i) * stride] = sum;
            sum += at(i + r + 1);
            sum -= at(i - r);
        }
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            slide(&a[static_cast<size_t>(y) * w], &b[static_cast<size_t>(y) * w], w, 1);
        for (int x = 0; x < w; ++x) slide(&b[static_cast<size_t>(x)], &a[static_cast<size_t>(x)], h, w);
    }
    const double window = 2.0 * r + 1.0;
    const double scale = static_cast<double>(strength) / (window * window * window * window);
    SDL_LockSurface(shadow);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch);
        for (int x = 0; x < w; ++x) {
            const auto alpha = static_cast<Uint32>(std::clamp(
                std::lround(static_cast<double>(a[static_cast<size_t>(y) * w + x]) * scale), 0L, 255L));
            row[x] = alpha << 24;
        }
    }
    SDL_UnlockSurface(shadow);
    return shadow;
}

std::string FindFontDirectory() {
    std::vector<std::string> candidates;
    if (const char* dir = std::getenv("STICKGUARD_FONT_DIR"); dir != nullptr && *dir != '\0')
        candidates.emplace_back(dir);
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu");
    candidates.emplace_back("/usr/share/fonts/dejavu");
    candidates.emplace_back("/usr/share/fonts/TTF");
    candidates.emplace_back("/usr/local/share/fonts/dejavu");
    for (const auto& dir : candidates) {
        std::error_code ignored;
        if (std::filesystem::exists(dir + "/DejaVuSans.ttf", ignored) &&
            std::filesystem::exists(dir + "/DejaVuSans-Bold.ttf", ignored)) {
            return dir;
        }
    }
    return {};
}

}  // namespace

void LogSdlError(const char* doing) {
    LogOnce(LogLevel::Error, std::string("SDL: ") + doing + ": " + SDL_GetError());
}

// --- fonts ---------------------------------------------------------------------------------------

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        LogOnce(LogLevel::Error,
                std::string("SDL_ttf cannot start: ") + TTF_GetError() + "; texts are not drawn");
        return;
    }
    initialised_ = true;
    const std::string dir = FindFontDirectory();
    if (dir.empty()) {
        LogOnce(LogLevel::Error,
                "DejaVu Sans was not found (install fonts-dejavu-core or set STICKGUARD_FONT_DIR); texts are "
                "not drawn");
        return;
    }
    regularPath_ = dir + "/DejaVuSans.ttf";
    boldPath_ = dir + "/DejaVuSans-Bold.ttf";
}

FontLibrary::~FontLibrary() {
    for (Weight& weight : weights_) {
        if (weight.font != nullptr) TTF_CloseFont(weight.font);
    }
    if (initialised_) TTF_Quit();
}

int FontLibrary::openFonts() const {
    return static_cast<int>(std::count_if(std::begin(weights_), std::end(weights_),
                                          [](const Weight& weight) { return weight.font != nullptr; }));
}

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
    if (!available()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 400);
    Weight& weight = weights_[bold ? 1 : 0];
    if (weight.font != nullptr && weight.pixelSize == pixelSize) return weight.font;
    const std::string& path = bold ? boldPath_ : regularPath_;
    if (weight.font == nullptr) {
        // At SDL_ttf's default 72 dpi a point is a pixel, so the point size is the pixel size of the em.
        weight.font = TTF_OpenFont(path.c_str(), pixelSize);
        if (weight.font == nullptr) {
            LogOnce(LogLevel::Error, "SDL_ttf cannot open " + path + ": " + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(weight.font, TTF_HINTING_LIGHT);
    } else if (TTF_SetFontSize(weight.font, pixelSize) != 0) {
        LogOnce(LogLevel::Error, "SDL_ttf cannot set " + path + " to " + std::to_string(pixelSize) +
                                     " pixels: " + TTF_GetError());
        weight.pixelSize = 0;  // set again at the next call, whatever its size
        return nullptr;
    }
    weight.pixelSize = pixelSize;
    return weight.font;
}

// --- painter -------------------------------------------------------------------------------------

size_t Painter::TextKeyHash::operator()(const TextKey& key) const {
    size_t h = std::hash<uint64_t>{}(key.revision);
    h ^= std::hash<int64_t>{}((static_cast<int64_t>(key.scaleMilli) << 32) ^ key.wrapWidth) +
         0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(key.align) * 31u + (key.shadow ? 7u : 0u);
    return h;
}

Painter::Painter(SDL_Renderer* renderer, std::string spritesDir, RasterCache* rasterCache,
                 SDL_Surface* target)
    : renderer_(renderer), spritesDir_(std::move(spritesDir)), rasterCache_(rasterCache), target_(target) {
    // The painter blends into the surface itself only where it knows how the renderer keeps its
    // textures (SDL's software renderer) and the surface has the 32-bit layout its blend writes.
    SDL_RendererInfo info{};
    ownBlend_ = target_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                std::strcmp(info.name, "software") == 0 && target_->format->BytesPerPixel == 4 &&
                target_->format->Rmask == 0x00FF0000u && target_->format->Gmask == 0x0000FF00u &&
                target_->format->Bmask == 0x000000FFu &&
                (target_->format->Amask == 0 || target_->format->Amask == 0xFF000000u);
    // Sliced panels and shadows are drawn by the painter's blend, straight into the surface's pixels.
    slices_ = ownBlend_ && !SDL_MUSTLOCK(target_);
}

Painter::~Painter() {
    for (auto& [name, source] : sources_) {
        for (auto& [step, entry] : source.rasters) {
            if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        }
        for (auto& [size, entry] : source.exact) {
            if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        }
    }
    for (auto& [key, entry] : panels_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : shadows_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts_) {
        if (entry.glyphs.texture != nullptr) SDL_DestroyTexture(entry.glyphs.texture);
        if (entry.shadow.texture != nullptr) SDL_DestroyTexture(entry.shadow.texture);
    }
}

void Painter::Upload(SDL_Surface* surface, CachedTexture& entry, bool opaque) {
    // Textures are 32-bit ARGB, the layout of the window surface the software renderer draws into,
    // whose blitters are fastest between like layouts: an opaque picture is kept as XRGB, which is
    // copied row by row, and a translucent one as ARGB, which blends through SDL's per-pixel alpha
    // path or the painter's own blend. Other layouts (SDL_image's RGBA) would be converted at every
    // blit.
    SDL_Texture* texture = nullptr;
    entry.pixels = nullptr;
    entry.pitch = 0;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // A translucent texture the painter blends itself is a streaming one: the software
        // renderer's streaming texture is its own surface, whose pixels, handed out by the lock,
        // stay where they are and hold what was written for as long as the texture lives.
        const bool own = ownBlend_ && !opaque;
        texture = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                    own ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, surface->w,
                                    surface->h);
        void* pixels = nullptr;
        int pitch = 0;
        if (texture != nullptr && own && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            SDL_LockSurface(surface);
            const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
            for (int y = 0; y < surface->h; ++y) {
                std::memcpy(
                    static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                    rowBytes);
            }
            SDL_UnlockSurface(surface);
            SDL_UnlockTexture(texture);
            entry.pixels = static_cast<const Uint32*>(pixels);
            entry.pitch = pitch;
        } else if (texture != nullptr &&
                   (own || SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0)) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (texture == nullptr) texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.texture = texture;
    entry.width = surface->w;
    entry.height = surface->h;
    if (texture == nullptr) {
        LogSdlError("creating a texture");
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    bytes_ += static_cast<size_t>(surface->w) * surface->h * 4;
}

void Painter::DrawTransformed(const CachedTexture& entry, const SDL_Rect& part, const SDL_FRect& box,
                              float angle, bool flip, SDL_Color modulation) {
    if (part.w <= 0 || part.h <= 0 || box.w <= 0.0f || box.h <= 0.0f) return;
    TransformedBlend blend;
    blend.source = reinterpret_cast<const uint32_t*>(reinterpret_cast<const Uint8*>(entry.pixels) +
                                                     static_cast<ptrdiff_t>(part.y) * entry.pitch) +
                   part.x;
    blend.sourcePitch = entry.pitch;
    blend.sourceWidth = part.w;
    blend.sourceHeight = part.h;
    blend.destination = static_cast<uint32_t*>(target_->pixels);
    blend.destinationPitch = target_->pitch;
    MapOntoBox(blend, box.x, box.y, box.w, box.h, angle, flip);
    SDL_Rect clip;
    if (!TargetClip(clip)) return;
    blend.x0 = std::max(blend.x0, clip.x);
    blend.y0 = std::max(blend.y0, clip.y);
    blend.x1 = std::min(blend.x1, clip.x + clip.w);
    blend.y1 = std::min(blend.y1, clip.y + clip.h);
    if (blend.x0 >= blend.x1 || blend.y0 >= blend.y1) return;
    BlendTransformed(blend, modulation.r, modulation.g, modulation.b, modulation.a);
}

bool Painter::TargetClip(SDL_Rect& clip) const {
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    clip = whole;
    return !clipped_ || SDL_IntersectRect(&clip_, &whole, &clip);
}

void Painter::SetClip(const SDL_Rect* rect) {
    clipped_ = rect != nullptr;
    if (clipped_) clip_ = *rect;
    SDL_RenderSetClipRect(renderer_, rect);
}

void Painter::Copy(const CachedTexture& entry, const SDL_Rect* part, const SDL_FRect& at,
                   SDL_Color modulation, bool blend) {
    if (blend && entry.pixels != nullptr && !SDL_MUSTLOCK(target_)) {
        // Placed as SDL's renderer places a copy: its corner and size truncated to whole pixels,
        // then clipped to the clip rectangle and the source as SDL_BlitSurface clips.
        SDL_Rect from{0, 0, entry.width, entry.height};
        if (part != nullptr && !SDL_IntersectRect(part, &from, &from)) return;
        SDL_Rect to{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.w),
                    static_cast<int>(at.h)};
        if (to.w == from.w && to.h == from.h) {
            SDL_Rect clip;
            if (!TargetClip(clip)) return;
            int skip = clip.x - to.x;
            if (skip > 0) {
                from.x += skip;
                from.w -= skip;
                to.x += skip;
            }
            skip = clip.y - to.y;
            if (skip > 0) {
                from.y += skip;
                from.h -= skip;
                to.y += skip;
            }
            from.w -= std::max(0, to.x + from.w - (clip.x + clip.w));
            from.h -= std::max(0, to.y + from.h - (clip.y + clip.h));
            if (from.w <= 0 || from.h <= 0) return;
            const BlendRows rows{
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const Uint8*>(entry.pixels) +
                                                  static_cast<ptrdiff_t>(from.y) * entry.pitch) +
                    from.x,
                entry.pitch,
                reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target_->pixels) +
                                            static_cast<ptrdiff_t>(to.y) * target_->pitch) +
                    to.x,
                target_->pitch,
                from.w,
                from.h};
            if ((modulation.r & modulation.g & modulation.b & modulation.a) == 255) {
                BlendOver(rows);
            } else {
                BlendOverModulated(rows, modulation.r, modulation.g, modulation.b, modulation.a);
            }
            return;
        }
    }
    SDL_SetTextureColorMod(entry.texture, modulation.r, modulation.g, modulation.b);
    SDL_SetTextureAlphaMod(entry.texture, modulation.a);
    SDL_SetTextureBlendMode(entry.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, entry.texture, part, &at);
}

Painter::Viewport Painter::ComputeViewport() const {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const Letterbox box = Letterbox::Fit(outputWidth, outputHeight);
    Viewport view;
    view.x = box.x;
    view.y = box.y;
    view.w = box.width;
    view.h = box.height;
    view.canvasScale = box.canvasScale;
    return view;
}

SDL_FRect Painter::CanvasRect(Vec2 center, Vec2 size) const {
    const float cx = view_.x + view_.w * 0.5f + center.x * view_.canvasScale;
    const float cy = view_.y + view_.h * 0.5f - center.y * view_.canvasScale;
    const float w = size.x * view_.canvasScale;
    const float h = size.y * view_.canvasScale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

SDL_FRect Painter::WorldRect(Vec2 center, Vec2 size) const {
    const float cx = view_.x + view_.w * 0.5f + (center.x - view_.camera.x) * view_.pixelsPerUnit;
    const float cy = view_.y + view_.h * 0.5f - (center.y - view_.camera.y) * view_.pixelsPerUnit;
    const float w = size.x * view_.pixelsPerUnit;
    const float h = size.y * view_.pixelsPerUnit;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

void Painter::Prepare(const DrawList& frame) {
    view_ = ComputeViewport();
    view_.pixelsPerUnit = view_.h / (2.0f * std::max(0.001f, frame.cameraOrthographicSize));
    view_.camera = {frame.cameraPosition.x, frame.cameraPosition.y};
}

SDL_Rect Painter::ViewportRect() const {
    return {static_cast<int>(view_.x), static_cast<int>(view_.y), static_cast<int>(view_.w),
            static_cast<int>(view_.h)};
}

SDL_Rect Painter::ClipRect(const DrawItem& item) const {
    const SDL_FRect box =
        CanvasRect({(item.clipMin.x + item.clipMax.x) * 0.5f, (item.clipMin.y + item.clipMax.y) * 0.5f},
                   {item.clipMax.x - item.clipMin.x, item.clipMax.y - item.clipMin.y});
    const int x0 = static_cast<int>(std::lround(box.x));
    const int y0 = static_cast<int>(std::lround(box.y));
    const int x1 = static_cast<int>(std::lround(box.x + box.w));
    const int y1 = static_cast<int>(std::lround(box.y + box.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Tells the caches that an item outside this frame's redrawn regions is still on screen, so that its
// textures do not expire while it stays there unchanged.
void Painter::MarkUsed(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Sprite: {
            SpriteSource* source = nullptr;
            SDL_FRect box;
            if (PlaceSprite(item, source, box))
                SpriteTexture(*item.sprite, *source, box, MirroredCopy(item), Turned(item, box), false);
            break;
        }
        case DrawKind::Rect: {
            RectPlacement place;
            if (!PlaceRect(item, place)) break;
            const Uint32 colour = PanelColour(item);
            const Uint8 strength = static_cast<Uint8>(colour >> 24);
            if (item.shadow) {
                if (strength != 255) Steady(shadowSightings_, ShadowKey(place, strength), frame_);
                ShadowTexture(place, strength, false);
                ShadowTexture(place, 255, false);
            }
            if (place.radius > 0) {
                if (strength != 255) Steady(panelSightings_, PanelKey(place, colour), frame_);
                PanelTexture(place, colour, false);
                PanelTexture(place, colour | 0xFF000000u, false);
                PanelTexture(place, kWhite, false);
            }
            break;
        }
        case DrawKind::Text: {
            TextPlacement place;
            PlaceText(item, place);
            break;
        }
    }
}

void Painter::DrawItems(const DrawList& frame, const SDL_Rect* region, const SDL_Rect* itemBounds) {
    // Every item is drawn within the frame's clip (the canvas, or the region being redrawn), and an
    // item under a scroll view within the view's box as well.
    const SDL_Rect base = region != nullptr ? *region : ViewportRect();
    bool narrowed = false;
    for (size_t index = 0; index < frame.items.size(); ++index) {
        const DrawItem& item = frame.items[index];
        if (item.opacity <= 0.0f) continue;
        currentItem_ = index;
        if (region != nullptr) {
            const SDL_Rect bounds = itemBounds != nullptr ? itemBounds[index] : Bounds(item);
            if (!SDL_HasIntersection(&bounds, region)) continue;
        }
        if (item.clipped) {
            const SDL_Rect view = ClipRect(item);
            SDL_Rect both;
            if (!SDL_IntersectRect(&view, &base, &both)) continue;
            SetClip(&both);
            narrowed = true;
        } else if (narrowed) {
            SetClip(&base);
            narrowed = false;
        }
        switch (item.kind) {
            case DrawKind::Sprite:
                DrawSprite(item);
                break;
            case DrawKind::Rect:
                DrawRect(item);
                break;
            case DrawKind::Text:
                DrawText(item);
                break;
        }
    }
    if (narrowed) SetClip(&base);
}

void Painter::Draw(const DrawList& frame) {
    ++frame_;
    newPanelsThisFrame_ = 0;
    provisional_.clear();
    Prepare(frame);
    SetClip(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The letterbox bars, then the view's own background.
    SDL_SetRenderDrawColor(renderer_, Channel(frame.letterboxColor.r), Channel(frame.letterboxColor.g),
                           Channel(frame.letterboxColor.b), 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect clip = ViewportRect();
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (clip.y + clip.h < outputHeight) {
        const SDL_Rect below{0, clip.y + clip.h, outputWidth, outputHeight - clip.y - clip.h};
        SDL_SetRenderDrawColor(renderer_, Channel(frame.letterboxFloorColor.r),
                               Channel(frame.letterboxFloorColor.g), Channel(frame.letterboxFloorColor.b),
                               255);
        SDL_RenderFillRect(renderer_, &below);
    }
    SDL_SetRenderDrawColor(renderer_, Channel(frame.clearColor.r), Channel(frame.clearColor.g),
                           Channel(frame.clearColor.b), 255);
    SDL_RenderFillRect(renderer_, &clip);
    // Nothing spills over the letterbox bars.
    SetClip(&clip);
    DrawItems(frame, nullptr, nullptr);
    SetClip(nullptr);
    Trim();
}

void Painter::DrawRegions(const DrawList& frame, const SDL_Rect* rects, int count,
                          const SDL_Rect* itemBounds) {
    ++frame_;
    newPanelsThisFrame_ = 0;
    provisional_.clear();
    Prepare(frame);
    boundsScratch_.clear();
    if (itemBounds == nullptr) {
        for (const DrawItem& item : frame.items) boundsScratch_.push_back(Bounds(item));
        itemBounds = boundsScratch_.data();
    }
    const SDL_Rect viewport = ViewportRect();
    for (int i = 0; i < count; ++i) {
        SDL_Rect region;
        if (!SDL_IntersectRect(&rects[i], &viewport, &region)) continue;
        SetClip(&region);
        // A region that the first picture drawn in it covers whole (the background) needs no clearing.
        if (!CoversRegion(frame, region, itemBounds)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, Channel(frame.clearColor.r), Channel(frame.clearColor.g),
                                   Channel(frame.clearColor.b), 255);
            SDL_RenderFillRect(renderer_, &region);
        }
        DrawItems(frame, &region, itemBounds);
    }
    SetClip(nullptr);
    // What stayed on screen outside the regions is still in use.
    for (size_t index = 0; index < frame.items.size(); ++index) {
        bool redrawn = false;
        for (int i = 0; i < count && !redrawn; ++i)
            redrawn = SDL_HasIntersection(&itemBounds[index], &rects[i]);
        if (!redrawn && frame.items[index].opacity > 0.0f) MarkUsed(frame.items[index]);
    }
    Trim();
}

SDL_Rect Painter::Bounds(const DrawItem& item) {
    SDL_FRect box{0, 0, 0, 0};
    bool drawn = false;
    switch (item.kind) {
        case DrawKind::Sprite: {
            SpriteSource* source = nullptr;
            drawn = PlaceSprite(item, source, box);
            if (drawn) {
                // A picture whose size is on its way somewhere is drawn from the ladder at the
                // raster's own size, up to a step larger than its box.
                const float grow = static_cast<float>(LadderScale(1)) - 1.0f;
                box = {box.x - box.w * grow * 0.5f, box.y - box.h * grow * 0.5f, box.w * (1.0f + grow),
                       box.h * (1.0f + grow)};
            }
            if (drawn && item.rotation != 0.0f) {
                // The box turned about its centre fits in this one.
                const float radians = item.rotation * 3.14159265f / 180.0f;
                const float c = std::abs(std::cos(radians));
                const float s = std::abs(std::sin(radians));
                const float w = box.w * c + box.h * s;
                const float h = box.w * s + box.h * c;
                box = {box.x + box.w * 0.5f - w * 0.5f, box.y + box.h * 0.5f - h * 0.5f, w, h};
            }
            break;
        }
        case DrawKind::Rect: {
            RectPlacement place;
            drawn = PlaceRect(item, place);
            box = place.box;
            if (drawn && item.shadow) SDL_UnionFRect(&box, &place.shadowAt, &box);
            break;
        }
        case DrawKind::Text: {
            TextPlacement place;
            drawn = PlaceText(item, place);
            box = place.at;
            if (drawn && place.entry->shadow.texture != nullptr) SDL_UnionFRect(&box, &place.shadowAt, &box);
            break;
        }
    }
    if (!drawn || item.opacity <= 0.0f) return {0, 0, 0, 0};
    const int x0 = static_cast<int>(std::floor(box.x)) - 2;
    const int y0 = static_cast<int>(std::floor(box.y)) - 2;
    const int x1 = static_cast<int>(std::ceil(box.x + box.w)) + 2;
    const int y1 = static_cast<int>(std::ceil(box.y + box.h)) + 2;
    SDL_Rect bounds{x0, y0, x1 - x0, y1 - y0};
    if (item.clipped) {
        // Nothing of a clipped item shows outside its scroll view.
        const SDL_Rect view = ClipRect(item);
        SDL_Rect both;
        if (!SDL_IntersectRect(&bounds, &view, &both)) return {0, 0, 0, 0};
        bounds = both;
    }
    return bounds;
}

size_t Painter::spriteTextures() const {
    size_t count = 0;
    for (const auto& [name, source] : sources_) count += source.rasters.size() + source.exact.size();
    return count;
}

size_t Painter::largeRasters() const {
    size_t count = 0;
    for (const auto& [name, source] : sources_) {
        for (const auto& [step, entry] : source.rasters) count += LargeRaster(entry) ? 1 : 0;
        for (const auto& [size, entry] : source.exact) count += LargeRaster(entry) ? 1 : 0;
    }
    return count;
}

size_t Painter::exactRasters() const {
    size_t count = 0;
    for (const auto& [name, source] : sources_) count += source.exact.size();
    return count;
}

Painter::SpriteSource& Painter::Source(const std::string& name) {
    if (auto found = sources_.find(name); found != sources_.end()) return found->second;
    SpriteSource& source = sources_[name];
    if (!ValidSpriteName(name)) {
        LogOnce(LogLevel::Error,
                "sprite \"" + name + "\": not a valid sprite name (letters, digits, '_' and '-')");
        return source;
    }
    const std::string path = spritesDir_ + "/" + name + ".svg";
    std::optional<std::string> bytes;
    try {
        bytes = ReadContentFile(path);
    } catch (const std::runtime_error& refused) {
        LogOnce(LogLevel::Error, "sprite \"" + name + "\": " + refused.what());
        return source;
    }
    if (!bytes) {
        LogOnce(LogLevel::Error, "sprite \"" + name + "\": cannot read " + path);
        return source;
    }
    source.bytes = std::move(*bytes);
    const size_t open = source.bytes.find("<svg");
    const size_t close = open == std::string::npos ? std::string::npos : source.bytes.find('>', open);
    if (close == std::string::npos) {
        LogOnce(LogLevel::Error, "sprite \"" + name + "\": " + path + " has no <svg> element");
        return source;
    }
    std::string tag = source.bytes.substr(open, close - open);
    std::replace_if(
        tag.begin(), tag.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    float width = 0.0f;
    float height = 0.0f;
    if (!(SvgLength(tag, "width", width) && SvgLength(tag, "height", height)) &&
        !SvgViewBox(tag, width, height)) {
        LogOnce(LogLevel::Error, "sprite \"" + name + "\": " + path +
                                     " gives no size in pixels (width and height, or viewBox)");
        return source;
    }
    source.width = width;
    source.height = height;
    source.ok = true;
    return source;
}

Painter::SpriteRaster Painter::SpriteTexture(const std::string& name, SpriteSource& source,
                                             const SDL_FRect& box, bool mirrored, bool turned, bool create) {
    // The scale that covers the box in both directions.
    const double scale = std::max(box.w / source.width, box.h / source.height);
    if (!(scale > 0.0)) return {};
    SpriteRaster raster;

    // A picture is best rasterised at the size it is drawn at: the software renderer then copies
    // its pixels instead of scaling them, which costs several times as much. Unless its size keeps
    // changing, when the ladder's few steps serve every size.
    ExactAsk ask;
    const bool exactAspect = ExactSize(source, box, ask);
    if (exactAspect) {
        const auto [askWidth, askHeight, drawnWidth, drawnHeight] = ask;
        const auto size = std::make_tuple(drawnWidth, drawnHeight, mirrored);
        auto found = source.exact.find(size);
        if (found == source.exact.end()) {
            // The first size a picture is drawn at gets its raster at once.
            const bool settled =
                Steady(source.sightings, size, frame_) || (source.exact.empty() && source.rasters.empty());
            if (settled && create) {
                source.sightings.erase(size);
                found = source.exact
                            .emplace(size, Rasterise(name, source, askWidth, askHeight, drawnWidth,
                                                     drawnHeight, mirrored))
                            .first;
            }
        }
        if (found != source.exact.end()) {
            found->second.lastUsed = frame_;
            raster.entry = &found->second;
            raster.mirrored = mirrored;
            // SDL_image may give a pixel more than asked (left out) or, rounding, one less.
            const CachedTexture& entry = found->second;
            raster.exact =
                std::abs(entry.width - drawnWidth) <= 1 && std::abs(entry.height - drawnHeight) <= 1;
            raster.width = raster.exact ? std::min(entry.width, drawnWidth) : entry.width;
            raster.height = raster.exact ? std::min(entry.height, drawnHeight) : entry.height;
            return raster;
        }
    }

    // On the ladder, rounded up. A box of the picture's aspect may be drawn at the raster's size.
    raster.unstretched = exactAspect;
    const int step = LadderStep(scale, turned ? kTurnedLadderStride : 1);
    auto found = source.rasters.find(step);
    if (found == source.rasters.end()) {
        if (!create) return {};
        const double laddered = LadderScale(step);
        const int width = std::clamp(static_cast<int>(std::ceil(source.width * laddered)), 1, kMaxRaster);
        const int height = std::clamp(static_cast<int>(std::ceil(source.height * laddered)), 1, kMaxRaster);
        found = source.rasters.emplace(step, Rasterise(name, source, width, height, width, height)).first;
    }
    found->second.lastUsed = frame_;
    raster.entry = &found->second;
    raster.width = found->second.width;
    raster.height = found->second.height;
    return raster;
}

bool Painter::ExactSize(const SpriteSource& source, const SDL_FRect& box, ExactAsk& ask) {
    ask.drawnWidth = std::max(1, static_cast<int>(std::lround(box.w)));
    ask.drawnHeight = std::max(1, static_cast<int>(std::lround(box.h)));
    // SDL_image keeps the picture's aspect, scaling by the smaller of the two ratios it is asked
    // for and rounding the sides up. A box whose sides are the picture's at one scale, to a pixel,
    // gets a raster at that scale: asked with the other side large enough that this scale is the
    // one used. A box of another aspect (a stretched picture) is drawn from the ladder, scaled.
    const double byWidth = ask.drawnWidth / source.width;
    const double byHeight = ask.drawnHeight / source.height;
    ask.askWidth = ask.drawnWidth;
    ask.askHeight = ask.drawnHeight;
    if (std::abs(source.height * byWidth - ask.drawnHeight) <= 1.0) {
        ask.askHeight = std::max(ask.drawnHeight, static_cast<int>(std::ceil(source.height * byWidth)));
    } else if (std::abs(source.width * byHeight - ask.drawnWidth) <= 1.0) {
        ask.askWidth = std::max(ask.drawnWidth, static_cast<int>(std::ceil(source.width * byHeight)));
    } else {
        return false;
    }
    return ask.askWidth <= kMaxRaster && ask.askHeight <= kMaxRaster;
}

SDL_Surface* Painter::RasteriseSvg(const SpriteSource& source, int width, int height) {
    ++rasterisations_;
    SDL_RWops* stream = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    // SDL_image keeps the picture's aspect and may give one pixel more than asked.
    SDL_Surface* surface = stream != nullptr ? IMG_LoadSizedSVG_RW(stream, width, height) : nullptr;
    if (stream != nullptr) SDL_RWclose(stream);
    return surface;
}

void Painter::PrepareUpcoming(const DrawList& frame) {
    if (rasterCache_ == nullptr || !rasterCache_->enabled()) return;
    for (const DrawItem& item : frame.upcoming) {
        SpriteSource* source = nullptr;
        SDL_FRect box;
        if (item.kind != DrawKind::Sprite || !PlaceSprite(item, source, box)) continue;
        ExactAsk ask;
        if (!ExactSize(*source, box, ask)) continue;
        const std::pair<int, int> size{ask.drawnWidth, ask.drawnHeight};
        if (source->upcomingReady.contains(size)) continue;
        const bool ready = source->exact.contains(std::make_tuple(ask.drawnWidth, ask.drawnHeight, false)) ||
                           rasterCache_->Has(source->bytes, ask.askWidth, ask.askHeight);
        if (!ready) {
            // Rasterised for the disk only: the frame that shows it loads it from there.
            SDL_Surface* surface = RasteriseSvg(*source, ask.askWidth, ask.askHeight);
            if (surface != nullptr) {
                rasterCache_->Store(source->bytes, ask.askWidth, ask.askHeight, surface);
                SDL_FreeSurface(surface);
            }
        }
        source->upcomingReady.insert(size);
        if (!ready) return;  // one rasterisation a call
    }
}

Painter::CachedTexture Painter::Rasterise(const std::string& name, SpriteSource& source, int width,
                                          int height, int drawnWidth, int drawnHeight, bool mirrored) {
    // A returning player's pictures come from the raster cache on disk; the rest are rasterised.
    SDL_Surface* surface =
        rasterCache_ != nullptr ? rasterCache_->Load(source.bytes, width, height) : nullptr;
    if (surface == nullptr) {
        surface = RasteriseSvg(source, width, height);
        if (surface != nullptr && rasterCache_ != nullptr)
            rasterCache_->Store(source.bytes, width, height, surface);
    }
    CachedTexture entry;
    if (surface == nullptr) {
        LogOnce(LogLevel::Error, "sprite \"" + name + "\": SDL_image cannot rasterise it: " + IMG_GetError());
    } else {
        if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (converted != nullptr) {
                SDL_FreeSurface(surface);
                surface = converted;
            }
        }
        // Mirrored, only the part drawn turns over: a pixel SDL_image gave beyond it stays left out.
        if (mirrored) MirrorColumns(surface, std::min(drawnWidth, surface->w));
        entry.opaque = Opaque(surface, std::min(drawnWidth, surface->w), std::min(drawnHeight, surface->h));
        Upload(surface, entry, entry.opaque);
        SDL_FreeSurface(surface);
    }
    entry.lastUsed = frame_;
    if (LargeRaster(entry)) largeMade_ = true;
    // A failed rasterisation is remembered too (as none), so it is not retried every frame.
    return entry;
}

bool Painter::PlaceSprite(const DrawItem& item, SpriteSource*& source, SDL_FRect& box) {
    if (item.sprite == nullptr) return false;
    source = &Source(*item.sprite);
    if (!source->ok) return false;
    box = item.space == DrawSpace::World ? WorldRect(item.center, item.size)
                                         : CanvasRect(item.center, item.size);
    if (item.preserveAspect) {
        // Fit the picture into the box without stretching it, centred.
        const float fit = std::min(box.w / source->width, box.h / source->height);
        const float w = source->width * fit;
        const float h = source->height * fit;
        box = {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
    }
    return box.w >= 0.5f && box.h >= 0.5f;
}

void Painter::DrawSprite(const DrawItem& item) {
    SpriteSource* source = nullptr;
    SDL_FRect box;
    if (!PlaceSprite(item, source, box)) return;
    const bool turned = Turned(item, box);
    const SpriteRaster raster = SpriteTexture(*item.sprite, *source, box, MirroredCopy(item), turned);
    if (raster.entry == nullptr || raster.entry->texture == nullptr) return;
    const SDL_Color modulation{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                               Channel(item.color.a * item.opacity)};
    // An opaque picture drawn at full strength covers what is under it: no blending needed.
    const bool blend = !(raster.entry->opaque && modulation.a == 255);
    const SDL_Rect part{0, 0, raster.width, raster.height};
    // A plain copy is several times cheaper than a scaled blit in the software renderer. A picture
    // being scaled by an animation (an effect growing, the shield rising) is drawn at its ladder
    // raster's own size, up to a step (4.4 %) larger than asked: the animation then moves by the
    // ladder's steps, which at 60 frames a second reads as smooth.
    if (PlainCopy(item, box, raster)) {
        Copy(*raster.entry, &part, PlainCopyAt(box, raster), modulation, blend);
        return;
    }
    // SDL turns clockwise on a screen whose y points down; the draw list turns counter-clockwise.
    const bool flip = item.flipX != raster.mirrored;
    const float angle = turned ? -item.rotation : 0.0f;
    if (blend && raster.entry->pixels != nullptr && !SDL_MUSTLOCK(target_)) {
        DrawTransformed(*raster.entry, part, box, angle, flip, modulation);
        return;
    }
    SDL_Texture* texture = raster.entry->texture;
    SDL_SetTextureColorMod(texture, modulation.r, modulation.g, modulation.b);
    SDL_SetTextureAlphaMod(texture, modulation.a);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer_, texture, &part, &box, angle, nullptr,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

bool Painter::PlainCopy(const DrawItem& item, const SDL_FRect& box, const SpriteRaster& raster) {
    return (raster.exact || raster.unstretched) && !Turned(item, box) && raster.mirrored == item.flipX;
}

SDL_FRect Painter::PlainCopyAt(const SDL_FRect& box, const SpriteRaster& raster) {
    // Whole pixels, the picture's own size, mirrored already if it is to be.
    const float w = static_cast<float>(raster.width);
    const float h = static_cast<float>(raster.height);
    return {std::floor(box.x + (box.w - w) * 0.5f), std::floor(box.y + (box.h - h) * 0.5f), w, h};
}

bool Painter::CoversRegion(const DrawList& frame, const SDL_Rect& region, const SDL_Rect* itemBounds) {
    for (size_t index = 0; index < frame.items.size(); ++index) {
        const DrawItem& item = frame.items[index];
        if (item.opacity <= 0.0f || !SDL_HasIntersection(&itemBounds[index], &region)) continue;
        // The first item drawn in the region: an opaque picture at full strength, copied as it is.
        SpriteSource* source = nullptr;
        SDL_FRect box;
        if (item.kind != DrawKind::Sprite || Channel(item.color.a * item.opacity) != 255 ||
            !PlaceSprite(item, source, box))
            return false;
        const SpriteRaster raster =
            SpriteTexture(*item.sprite, *source, box, MirroredCopy(item), Turned(item, box), false);
        if (raster.entry == nullptr || raster.entry->texture == nullptr || !raster.entry->opaque ||
            !PlainCopy(item, box, raster))
            return false;
        const SDL_FRect at = PlainCopyAt(box, raster);
        // Placed as the renderer places a copy: truncated to whole pixels.
        SDL_Rect drawn{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.w),
                       static_cast<int>(at.h)};
        if (item.clipped) {
            const SDL_Rect view = ClipRect(item);
            if (!SDL_IntersectRect(&drawn, &view, &drawn)) return false;
        }
        return region.x >= drawn.x && region.y >= drawn.y && region.x + region.w <= drawn.x + drawn.w &&
               region.y + region.h <= drawn.y + drawn.h;
    }
    return false;
}

Painter::SliceAxis Painter::SliceOf(int size, int margin, float radius, float deep, bool slicing) {
    SliceAxis axis;
    axis.whole = size + 2 * margin;
    if (!slicing) return axis;
    // A pixel `q` in from the start of the straight edge, along the axis, is alike its neighbours
    // once q <= min(0, deep + radius): within the straight edge, its shade depends on the other
    // axis alone, or is full. Its distances are whole or half pixels, all exact in floats.
    const float inner = std::min(0.0f, deep + radius);
    const int corner = std::clamp(
        static_cast<int>(std::ceil(static_cast<float>(margin) - 0.5f + radius - inner)), 0, axis.whole);
    // A slice pays its draw calls back once it saves a few pixels.
    if (const int stretch = axis.whole - 2 * corner; stretch >= kMinStretch) {
        axis.corner = corner;
        axis.stretch = stretch;
    }
    return axis;
}

template <class Pixel>
void Painter::MakeSliced(const RoundedLayout& layout, CachedTexture& entry, const Pixel& pixel) {
    SDL_Surface* surface = NewSurface(layout.x.Kept(), layout.y.Kept());
    if (surface == nullptr) return;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        const int wholeY = layout.y.Whole(y);
        for (int x = 0; x < surface->w; ++x) row[x] = pixel(layout.x.Whole(x), wholeY);
    }
    SDL_UnlockSurface(surface);
    Upload(surface, entry);
    SDL_FreeSurface(surface);
    entry.slicedX = layout.x.stretch > 0;
    entry.slicedY = layout.y.stretch > 0;
    entry.mirroredY = layout.y.mirrored;
}

Painter::RoundedLayout Painter::LayoutOf(const RectPlacement& place, int margin, float deep, bool slicing) {
    RoundedLayout layout;
    layout.radius =
        std::min(static_cast<float>(place.radius),
                 std::min(static_cast<float>(place.width), static_cast<float>(place.height)) * 0.5f);
    layout.x = SliceOf(place.width, margin, layout.radius, deep, slicing);
    layout.y = SliceOf(place.height, margin, layout.radius, deep, slicing);
    layout.y.mirrored = slicing;
    return layout;
}

Painter::RoundedLayout Painter::PanelLayout(const RectPlacement& place) const {
    // Full coverage at half a pixel inside the edge and deeper.
    return LayoutOf(place, 0, -0.5f, slices_);
}

Painter::RoundedLayout Painter::ShadowLayout(const RectPlacement& place, Uint8 strength) {
    float deep = 0.0f;  // not needed for a shadow kept whole
    if (slices_) {
        auto [found, fresh] = deepShadows_.try_emplace({place.sigma, strength}, 0.0f);
        if (fresh) found->second = DeepShadowDistance(place.sigma, strength);
        deep = found->second;
    }
    return LayoutOf(place, place.margin, deep, slices_);
}

Painter::PanelKeyType Painter::PanelKey(const RectPlacement& place, Uint32 argb) {
    return std::make_tuple(place.width, place.height, place.radius, argb);
}

Painter::ShadowKeyType Painter::ShadowKey(const RectPlacement& place, Uint8 strength) {
    return std::make_tuple(place.width, place.height, place.radius, place.sigma, strength);
}

template <class Key>
Key Painter::TextureKey(Key look, const RoundedLayout& layout) {
    if (layout.x.stretch > 0) std::get<0>(look) = 0;
    if (layout.y.stretch > 0) std::get<1>(look) = 0;
    return look;
}

namespace {
// Finds a look's texture (making it if `create`, `make` filling it in) and marks both used; none
// when `create` is false and the look or its texture is new. A new look counts as a new panel of the
// frame, when `counted`.
template <class Key, class Texture, class Make>
const Texture* FindLook(std::map<Key, uint64_t>& looks, std::map<Key, Texture>& textures, const Key& look,
                        const Key& key, bool create, bool counted, uint64_t frame, int& newThisFrame,
                        const Make& make) {
    auto seen = looks.find(look);
    auto found = textures.find(key);
    if (seen == looks.end() || found == textures.end()) {
        if (!create) return nullptr;
        if (counted) ++newThisFrame;
        if (seen == looks.end()) seen = looks.emplace(look, frame).first;
        if (found == textures.end()) {
            Texture entry;
            make(entry);
            found = textures.emplace(key, entry).first;
        }
    }
    seen->second = frame;
    found->second.lastUsed = frame;
    return found->second.texture != nullptr ? &found->second : nullptr;
}
}  // namespace

const Painter::CachedTexture* Painter::PanelTexture(const RectPlacement& place, Uint32 argb, bool create) {
    const RoundedLayout layout = PanelLayout(place);
    const PanelKeyType look = PanelKey(place, argb);
    return FindLook(panelLooks_, panels_, look, TextureKey(look, layout), create, argb != kWhite, frame_,
                    newPanelsThisFrame_, [&](CachedTexture& entry) {
                        const float strength = static_cast<float>(argb >> 24);
                        const Uint32 rgb = argb & 0xFFFFFF;
                        const float hw = static_cast<float>(place.width) * 0.5f;
                        const float hh = static_cast<float>(place.height) * 0.5f;
                        MakeSliced(layout, entry, [&](int x, int y) {
                            const float d =
                                RoundedBoxDistance(static_cast<float>(x) + 0.5f - hw,
                                                   static_cast<float>(y) + 0.5f - hh, hw, hh, layout.radius);
                            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                            return (static_cast<Uint32>(std::lround(coverage * strength)) << 24) | rgb;
                        });
                    });
}

const Painter::CachedTexture* Painter::ShadowTexture(const RectPlacement& place, Uint8 strength,
                                                     bool create) {
    const RoundedLayout layout = ShadowLayout(place, strength);
    const ShadowKeyType look = ShadowKey(place, strength);
    return FindLook(shadowLooks_, shadows_, look, TextureKey(look, layout), create, strength != 255, frame_,
                    newPanelsThisFrame_, [&](CachedTexture& entry) {
                        const int margin = place.margin;
                        const float hw = static_cast<float>(place.width) * 0.5f;
                        const float hh = static_cast<float>(place.height) * 0.5f;
                        const float s = static_cast<float>(std::max(1, place.sigma));
                        MakeSliced(layout, entry, [&](int x, int y) {
                            const float d = RoundedBoxDistance(static_cast<float>(x - margin) + 0.5f - hw,
                                                               static_cast<float>(y - margin) + 0.5f - hh, hw,
                                                               hh, layout.radius);
                            return ShadowAlpha(d, s, strength) << 24;
                        });
                    });
}

void Painter::CopyPanel(const CachedTexture& entry, const SDL_FRect& at, SDL_Color modulation) {
    if (!entry.slicedX && !entry.slicedY && !entry.mirroredY) {
        Copy(entry, nullptr, at, modulation, true);
        return;
    }
    // The slices along an axis: where each starts in the picture, its length, where it starts in the
    // texture, and how it goes on there: onwards, backwards (mirrored), or one pixel for all of it.
    struct Band {
        int at = 0, length = 0, from = 0;
        int step = 1;  // -1 mirrored, 0 stretched
    };
    auto bands = [](int kept, int whole, bool sliced, bool mirrored, Band* out) {
        if (!sliced) {
            out[0] = {0, kept, 0, 1};
            if (!mirrored) return 1;
            out[1] = {kept, whole - kept, whole - kept - 1, -1};
            return 2;
        }
        const int corner = mirrored ? kept - 1 : (kept - 1) / 2;
        out[0] = {0, corner, 0, 1};
        out[1] = {corner, whole - 2 * corner, corner, 0};
        out[2] = mirrored ? Band{whole - corner, corner, corner - 1, -1}
                          : Band{whole - corner, corner, corner + 1, 1};
        return 3;
    };
    Band columns[3], rows[3];
    const int columnCount = bands(entry.width, static_cast<int>(at.w), entry.slicedX, false, columns);
    const int rowCount = bands(entry.height, static_cast<int>(at.h), entry.slicedY, entry.mirroredY, rows);
    // Placed as Copy places the whole picture: its corner truncated to whole pixels.
    const int left = static_cast<int>(at.x);
    const int top = static_cast<int>(at.y);
    const bool own = entry.pixels != nullptr;
    if (!own) {
        // Through SDL's renderer, the stretched slices scaled, the mirrored ones flipped.
        SDL_SetTextureColorMod(entry.texture, modulation.r, modulation.g, modulation.b);
        SDL_SetTextureAlphaMod(entry.texture, modulation.a);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columnCount; ++c) {
                const Band& column = columns[c];
                const Band& row = rows[r];
                const int rowsFrom = row.step < 0 ? row.from - row.length + 1 : row.from;
                const SDL_Rect from{column.from, rowsFrom, column.step == 0 ? 1 : column.length,
                                    row.step == 0 ? 1 : row.length};
                const SDL_Rect to{left + column.at, top + row.at, column.length, row.length};
                if (to.w > 0 && to.h > 0)
                    SDL_RenderCopyEx(renderer_, entry.texture, &from, &to, 0.0, nullptr,
                                     row.step < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            }
        }
        return;
    }
    SDL_Rect clip;
    if (!TargetClip(clip)) return;
    const bool plain = (modulation.r & modulation.g & modulation.b & modulation.a) == 255;
    auto blend = [&](const BlendRows& part) {
        if (plain) {
            BlendOver(part);
        } else {
            BlendOverModulated(part, modulation.r, modulation.g, modulation.b, modulation.a);
        }
    };
    auto texel = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(entry.pixels) +
                                               static_cast<ptrdiff_t>(y) * entry.pitch) +
               x;
    };
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const Band& column = columns[c];
            const Band& row = rows[r];
            const SDL_Rect to{left + column.at, top + row.at, column.length, row.length};
            SDL_Rect part;
            if (to.w <= 0 || to.h <= 0 || !SDL_IntersectRect(&to, &clip, &part)) continue;
            const int x = column.from + column.step * (part.x - to.x);
            const int y = row.from + row.step * (part.y - to.y);
            BlendRows rowsOf{nullptr,
                             row.step * entry.pitch,
                             reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target_->pixels) +
                                                         static_cast<ptrdiff_t>(part.y) * target_->pitch) +
                                 part.x,
                             target_->pitch,
                             part.w,
                             part.h};
            if (column.step != 0) {
                rowsOf.source = texel(x, y);
                blend(rowsOf);
                continue;
            }
            // A stretched column: each row of the slice is one pixel, blended from a row of copies of
            // it (one row for all of a stretched row).
            if (fillRow_.size() < static_cast<size_t>(part.w)) fillRow_.resize(static_cast<size_t>(part.w));
            const int lines = row.step == 0 ? 1 : part.h;
            rowsOf.source = fillRow_.data();
            rowsOf.sourcePitch = 0;
            rowsOf.height = part.h / lines;
            for (int line = 0; line < lines; ++line) {
                std::fill_n(fillRow_.begin(), part.w, *texel(x, y + row.step * line));
                blend(rowsOf);
                rowsOf.destination = reinterpret_cast<uint32_t*>(
                    reinterpret_cast<Uint8*>(rowsOf.destination) + target_->pitch);
            }
        }
    }
}

bool Painter::PlaceRect(const DrawItem& item, RectPlacement& place) const {
    place.box = item.space == DrawSpace::Canvas ? CanvasRect(item.center, item.size)
                                                : WorldRect(item.center, item.size);
    if (place.box.w < 0.5f || place.box.h < 0.5f) return false;
    const float pixelScale = item.space == DrawSpace::Canvas ? view_.canvasScale : view_.pixelsPerUnit;
    place.width = std::max(1, static_cast<int>(std::lround(place.box.w)));
    place.height = std::max(1, static_cast<int>(std::lround(place.box.h)));
    place.radius = static_cast<int>(std::lround(item.cornerRadius * pixelScale));
    place.sigma = std::max(1, static_cast<int>(std::lround(kShadowBlur * 0.5f * view_.canvasScale)));
    place.margin = 3 * place.sigma;
    place.shadowAt = {place.box.x - static_cast<float>(place.margin),
                      place.box.y - static_cast<float>(place.margin) + kShadowOffset * view_.canvasScale,
                      static_cast<float>(place.width + 2 * place.margin),
                      static_cast<float>(place.height + 2 * place.margin)};
    return true;
}

void Painter::MarkProvisional() {
    if (provisional_.empty() || provisional_.back() != currentItem_) provisional_.push_back(currentItem_);
}

void Painter::DrawRect(const DrawItem& item) {
    RectPlacement place;
    if (!PlaceRect(item, place)) return;
    const float alpha = item.color.a * item.opacity;
    if (item.shadow) {
        // The shadow's pixels are black already: no colour modulation, and its strength in them too
        // when a texture of that strength can be made.
        const Uint8 strength = Channel(alpha);
        Uint8 modulation = 255;
        const bool steady = strength == 255 || Steady(shadowSightings_, ShadowKey(place, strength), frame_);
        const CachedTexture* shadow =
            ShadowTexture(place, strength, steady && newPanelsThisFrame_ < kNewPanelsPerFrame);
        if (shadow == nullptr) {
            shadow = ShadowTexture(place, 255);
            modulation = strength;
            MarkProvisional();
        }
        if (shadow != nullptr) CopyPanel(*shadow, place.shadowAt, {255, 255, 255, modulation});
    }
    if (place.radius <= 0) {
        // A plain rectangle at full strength is a fill.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   Channel(alpha) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                               Channel(alpha));
        SDL_RenderFillRectF(renderer_, &place.box);
        return;
    }
    // A panel whose colour changes every frame (an animation) is drawn from a white one, tinted.
    const Uint32 colour = PanelColour(item);
    const bool opaque = (colour >> 24) == 255;
    const bool steady = opaque || Steady(panelSightings_, PanelKey(place, colour), frame_);
    const CachedTexture* panel =
        PanelTexture(place, colour, steady && newPanelsThisFrame_ < kNewPanelsPerFrame);
    SDL_Color modulation{255, 255, 255, 255};
    if (panel == nullptr && !opaque) {
        panel = PanelTexture(place, colour | 0xFF000000u, newPanelsThisFrame_ < kNewPanelsPerFrame);
        modulation.a = Channel(alpha);
        MarkProvisional();
    }
    if (panel == nullptr) {
        panel = PanelTexture(place, kWhite);
        if (panel == nullptr) return;
        modulation = {Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(alpha)};
        // Tinting rounds a little differently: once the colour holds still, the panel is drawn
        // again from its own texture, so that what stays on screen is what a full redraw shows.
        MarkProvisional();
    }
    const SDL_FRect at{place.box.x, place.box.y, static_cast<float>(place.width),
                       static_cast<float>(place.height)};
    CopyPanel(*panel, at, modulation);
}

TTF_Font* FontMeasurer::Font(float pixelSize, bool bold) const {
    TTF_Font* font = fonts_.Get(bold, static_cast<int>(std::lround(pixelSize)));
    if (font == nullptr) ok_ = false;
    return font;
}

float FontMeasurer::Width(std::string_view text, float pixelSize, bool bold) const {
    TTF_Font* font = Font(pixelSize, bold);
    if (font == nullptr || text.empty()) return 0.0f;
    // TTF_SizeUTF8 wants a terminated string.
    const std::string copy(text);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, copy.c_str(), &w, &h);
    return static_cast<float>(w);
}

LineMetrics FontMeasurer::Metrics(float pixelSize, bool bold) const {
    TTF_Font* font = Font(pixelSize, bold);
    if (font == nullptr) return {};
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font))};
}

namespace {
// A FontMeasurer with its own fonts.
class OwningFontMeasurer final : public TextMeasurer {
  public:
    float Width(std::string_view text, float pixelSize, bool bold) const override {
        return measurer_.Width(text, pixelSize, bold);
    }
    LineMetrics Metrics(float pixelSize, bool bold) const override {
        return measurer_.Metrics(pixelSize, bold);
    }
    bool available() const { return fonts_.available(); }

  private:
    FontLibrary fonts_;
    FontMeasurer measurer_{fonts_};
};
}  // namespace

std::unique_ptr<TextMeasurer> MakeFontMeasurer() {
    auto measurer = std::make_unique<OwningFontMeasurer>();
    if (!measurer->available()) return nullptr;
    return measurer;
}

const Painter::TextEntry* Painter::TextTexture(const DrawItem& item, const TextKey& key, float pixelScale) {
    if (item.object != nullptr) {
        TextOwner& owner = textOwners_[item.object];
        owner.newestRevision = std::max(owner.newestRevision, key.revision);
        owner.lastDrawn = frame_;
    }
    if (auto found = texts_.find(key); found != texts_.end()) {
        found->second.glyphs.lastUsed = frame_;
        return &found->second;
    }
    TextEntry& entry = texts_[key];
    entry.glyphs.lastUsed = frame_;
    entry.owner = item.object;
    ++textRenders_;

    // The layout is the interface's own (engine/ui/TextLayout.h), measured with the fonts drawn here.
    FontMeasurer measurer(fonts_);
    // A label with a smallest size keeps every run at least that many output pixels tall.
    const std::vector<TextRun>* runs = item.runs;
    std::vector<TextRun> floored;
    if (item.minPixelSize > 0.0f && pixelScale > 0.0f) {
        floored = *item.runs;
        for (TextRun& run : floored) run.fontSize = std::max(run.fontSize, item.minPixelSize / pixelScale);
        runs = &floored;
    }
    const TextBlock block =
        LayoutText(*runs, pixelScale, static_cast<float>(key.wrapWidth), item.align, measurer);
    if (!measurer.ok()) return nullptr;
    const int blockWidth = static_cast<int>(block.width);
    const int blockHeight = static_cast<int>(block.height);
    if (blockWidth <= 0 || blockHeight <= 0) return &entry;

    entry.pad = key.shadow ? static_cast<int>(std::ceil(kTextShadowBlur * 2.0f * pixelScale)) + 1 : 1;
    SDL_Surface* surface = NewSurface(blockWidth + 2 * entry.pad, blockHeight + 2 * entry.pad);
    if (surface == nullptr) return &entry;
    SDL_FillRect(surface, nullptr, 0);
    int top = entry.pad;
    for (const TextLine& line : block.lines) {
        const int left = entry.pad + static_cast<int>(std::floor(line.offset));
        const int ascent = static_cast<int>(line.ascent);
        for (const TextPiece& piece : line.pieces) {
            if (piece.text.empty()) continue;
            TTF_Font* font = fonts_.Get(piece.run->bold, static_cast<int>(std::lround(piece.pixelSize)));
            if (font == nullptr) continue;
            const SDL_Color color{Channel(piece.run->color.r), Channel(piece.run->color.g),
                                  Channel(piece.run->color.b), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), color);
            if (glyphs == nullptr) continue;
            Composite(surface, glyphs, left + static_cast<int>(piece.x), top + ascent - TTF_FontAscent(font),
                      std::clamp(piece.run->color.a, 0.0f, 1.0f));
            SDL_FreeSurface(glyphs);
        }
        top += static_cast<int>(line.ascent + line.descent);
    }
    Upload(surface, entry.glyphs);
    if (key.shadow) {
        if (SDL_Surface* shadow = BlurredShadow(
                surface, static_cast<int>(std::lround(kTextShadowBlur * pixelScale)), kTextShadowAlpha)) {
            Upload(shadow, entry.shadow);
            SDL_FreeSurface(shadow);
        }
    }
    SDL_FreeSurface(surface);
    return &entry;
}

bool Painter::PlaceText(const DrawItem& item, TextPlacement& place) {
    if (item.runs == nullptr || item.runs->empty()) return false;
    place.pixelScale = item.fontScale * view_.canvasScale;
    const SDL_FRect box = CanvasRect(item.center, item.size);
    // A label drawn at other than its own size (one that swells for a moment, a pressed button's) is
    // rendered at the ladder's step at or above that size and drawn scaled down, so that a swell
    // costs a few renderings instead of one a frame. At its own size it is rendered as drawn.
    float renderScale = place.pixelScale;
    if (item.fontScale != 1.0f && item.fontScale > 0.0f) {
        renderScale = view_.canvasScale * static_cast<float>(LadderScale(LadderStep(item.fontScale)));
    }
    const float shrink = renderScale > 0.0f ? place.pixelScale / renderScale : 1.0f;
    TextKey key;
    key.revision = item.textRevision;
    key.scaleMilli = static_cast<int32_t>(std::lround(renderScale * 1000.0f));
    key.wrapWidth = static_cast<int32_t>(std::floor(box.w / shrink));
    key.align = static_cast<uint8_t>(item.align);
    key.shadow = item.shadow;
    place.entry = TextTexture(item, key, renderScale);
    if (place.entry == nullptr || place.entry->glyphs.texture == nullptr) return false;
    const float w = static_cast<float>(place.entry->glyphs.width) * shrink;
    const float h = static_cast<float>(place.entry->glyphs.height) * shrink;
    const float pad = static_cast<float>(place.entry->pad) * shrink;
    float left = box.x + (box.w - (w - 2.0f * pad)) * 0.5f - pad;
    if (item.align == TextAlign::Left) left = box.x - pad;
    if (item.align == TextAlign::Right) left = box.x + box.w - w + pad;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    place.at = {std::round(left), std::round(box.y + (box.h - h) * 0.5f), w, h};
    place.shadowAt = {place.at.x, place.at.y + std::round(kTextShadowOffset * place.pixelScale), w, h};
    return true;
}

void Painter::DrawText(const DrawItem& item) {
    TextPlacement place;
    if (!PlaceText(item, place)) return;
    const float alpha = item.opacity;
    const SDL_Color modulation{255, 255, 255, Channel(alpha)};
    if (place.entry->shadow.texture != nullptr)
        Copy(place.entry->shadow, nullptr, place.shadowAt, modulation, true);
    Copy(place.entry->glyphs, nullptr, place.at, modulation, true);
}

void Painter::Trim() {
    // First what nobody has drawn for a while, then, past the budget, the least recently used.
    auto bytesOf = [](const CachedTexture& entry) {
        return static_cast<size_t>(entry.width) * entry.height * 4;
    };
    auto release = [&](CachedTexture& entry) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
            bytes_ -= std::min(bytes_, bytesOf(entry));
        }
        entry.texture = nullptr;
    };
    auto expired = [&](uint64_t lastUsed, uint64_t limit) { return frame_ - lastUsed > limit; };
    // `cap` bounds every kind's limit: the budget's sweeps lower it.
    auto sweep = [&](uint64_t cap) {
        const uint64_t panelLimit = std::min(cap, kUnusedFrames);
        auto textLimit = [&](const TextKey& key, const TextEntry& entry) {
            const auto owner = entry.owner != nullptr ? textOwners_.find(entry.owner) : textOwners_.end();
            const bool replaced = owner != textOwners_.end() && owner->second.newestRevision > key.revision;
            return std::min(cap, replaced ? kReplacedTextFrames : kUnusedTextFrames);
        };
        auto spriteLimit = [&](const CachedTexture& entry) {
            return std::min(cap, LargeRaster(entry) ? kUnusedLargeFrames : kUnusedSmallFrames);
        };
        auto ladderLimit = [&](const CachedTexture& entry) {
            const bool kept = rasterCache_ != nullptr && rasterCache_->enabled();
            return kept ? std::min(kUnusedPassingFrames, spriteLimit(entry)) : spriteLimit(entry);
        };
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (expired(it->second.glyphs.lastUsed, textLimit(it->first, it->second))) {
                release(it->second.glyphs);
                release(it->second.shadow);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
        // An object that has drawn no text for as long as a rendering is kept has none left.
        std::erase_if(textOwners_,
                      [&](const auto& owner) { return expired(owner.second.lastDrawn, kUnusedTextFrames); });
        auto sweepMap = [&](auto& map, auto limitOf) {
            for (auto it = map.begin(); it != map.end();) {
                if (expired(it->second.lastUsed, limitOf(it->second))) {
                    release(it->second);
                    it = map.erase(it);
                } else {
                    ++it;
                }
            }
        };
        for (auto& [name, source] : sources_) {
            sweepMap(source.rasters, ladderLimit);
            sweepMap(source.exact, spriteLimit);
            ForgetGaps(source.sightings, frame_);
        }
        auto panelLimitOf = [&](const CachedTexture& entry) {
            const bool large = bytesOf(entry) >= kLargePanelBytes;
            return large ? std::min(panelLimit, kUnusedLargeFrames) : panelLimit;
        };
        sweepMap(panels_, panelLimitOf);
        sweepMap(shadows_, panelLimitOf);
        auto sweepLooks = [&](auto& looks) {
            std::erase_if(looks, [&](const auto& look) { return expired(look.second, panelLimit); });
        };
        sweepLooks(panelLooks_);
        sweepLooks(shadowLooks_);
        ForgetGaps(panelSightings_, frame_);
        ForgetGaps(shadowSightings_, frame_);
    };
    // Often enough that a replaced text goes soon after its frames are up.
    if (frame_ % 20 == 0) sweep(kUnusedSmallFrames);
    // A large picture made in this frame replaces those that went off screen: they go now rather
    // than after their frames, so that two backgrounds are not held at once.
    if (largeMade_) {
        largeMade_ = false;
        for (auto& [name, source] : sources_) {
            auto dropOffScreen = [&](auto& map) {
                for (auto it = map.begin(); it != map.end();) {
                    if (LargeRaster(it->second) && it->second.lastUsed != frame_) {
                        release(it->second);
                        it = map.erase(it);
                    } else {
                        ++it;
                    }
                }
            };
            dropOffScreen(source.rasters);
            dropOffScreen(source.exact);
        }
    }
    // Over the budget: drop older and older textures, never those of this frame.
    for (uint64_t cap = kUnusedFrames / 2; bytes_ > kCacheBudgetBytes && cap > 0; cap /= 2) sweep(cap);
}

}  // namespace engine::sdl
