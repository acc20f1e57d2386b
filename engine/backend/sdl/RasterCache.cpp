/*
 * Keeps rasterised SVG pictures on disk, so that they can be read back instead of being drawn
 * again. The SVG text and the requested size make up an entry's file name; the file is a fixed
 * header followed by bare pixel rows. Store writes an entry and then has Trim delete the oldest
 * ones over the budget, while Has and Load accept only files whose header passes ReadHeader. An
 * empty folder name switches the cache off: lookups miss and Store does nothing.
 */
#include "engine/backend/sdl/RasterCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::sdl {
namespace {

// An entry that starts with other bytes counts as a miss, so a change to the layout of Header
// needs a new mark here.
constexpr char kMagic[4] = {'S', 'G', 'R', '1'};

// Written and read as raw memory, 20 bytes in the machine's own byte order, so entries suit only
// machines that share it.
struct Header {
    char magic[4];
    uint32_t width;
    uint32_t height;
    uint32_t imageVersion;  // SDL_image's version: another rasteriser may draw differently
    uint32_t format;        // the SDL pixel format the rasteriser gave, kept as it was
};

// The result becomes part of a file name, so it must come out the same in every run, which
// std::hash does not promise. Reading the text as unsigned char keeps bytes above 127 from being
// sign-extended.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The 32-bit layouts a rasteriser hands out; anything else is not stored.
bool IsStoredFormat(uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 ||
           format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888;
}

// Asks the library in use at run time, not the headers compiled against. Version 2.6.3, for
// example, packs into 0x020603.
uint32_t ImageVersion() {
    const SDL_version* version = IMG_Linked_Version();
    return static_cast<uint32_t>(version->major) << 16 | static_cast<uint32_t>(version->minor) << 8 |
           static_cast<uint32_t>(version->patch);
}

// Reads an entry's header from the start of the file; true when it is one of ours that this build
// can read back.
bool ReadHeader(std::FILE* file, Header& header) {
    // The order matters: no field is looked at until the whole header has been read. The size
    // limits hold the surface that Load creates from these numbers to 8192 * 8192 * 4 bytes, 256
    // MiB.
    return std::fread(&header, sizeof header, 1, file) == 1 &&
           std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.imageVersion == ImageVersion() &&
           header.width > 0 && header.height > 0 && header.width <= 8192 && header.height <= 8192 &&
           IsStoredFormat(header.format);
}

}  // namespace

RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    // A folder that cannot be made turns the cache off for good, through the same empty name the
    // other methods check.
    if (failure) folder_.clear();
}

std::string RasterCache::PathFor(const std::string& svg, int width, int height) const {
    char name[64];
    // With 16 hex digits and two numbers of up to 11 characters, the longest name takes 49 bytes
    // with its terminator and fits the buffer.
    std::snprintf(name, sizeof name, "/%016llx-%dx%d.raster", static_cast<unsigned long long>(Fnv1a(svg)),
                  width, height);
    return folder_ + name;
}

// Checks the header alone, which is cheap, but a file whose pixels are cut short still passes here
// and is turned down only by Load.
bool RasterCache::Has(const std::string& svg, int width, int height) const {
    if (folder_.empty()) return false;
    std::FILE* file = std::fopen(PathFor(svg, width, height).c_str(), "rb");
    if (file == nullptr) return false;
    Header header{};
    const bool ok = ReadHeader(file, header);
    std::fclose(file);
    return ok;
}

// Returns a new surface that the caller must free, or null on any miss. Its size comes from the
// header, not from the arguments.
SDL_Surface* RasterCache::Load(const std::string& svg, int width, int height) const {
    if (folder_.empty()) return nullptr;
    std::FILE* file = std::fopen(PathFor(svg, width, height).c_str(), "rb");
    if (file == nullptr) return nullptr;
    Header header{};
    SDL_Surface* surface = nullptr;
    const bool headerOk = ReadHeader(file, header);
    if (headerOk) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                 static_cast<int>(header.height), 32, header.format);
    }
    if (surface != nullptr) {
        bool read = true;
        // Read row by row because the surface may pad its rows, while the file holds exactly width
        // * 4 bytes for each.
        for (int y = 0; y < surface->h && read; ++y) {
            read = std::fread(
                       static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                       static_cast<size_t>(surface->w) * 4, 1, file) == 1;
        }
        // Exactly the pixels and nothing more, or it is not one of ours.
        if (!read || std::fgetc(file) != EOF) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    std::fclose(file);
    return surface;
}

// The surface stays the caller's; it is only locked while its pixels are read. Failures are
// silent, as a missing entry merely means drawing the picture again.
void RasterCache::Store(const std::string& svg, int width, int height, SDL_Surface* surface) {
    if (folder_.empty() || surface == nullptr || surface->format->BytesPerPixel != 4) return;
    const uint32_t format = surface->format->format;
    if (!IsStoredFormat(format)) return;
    SDL_Surface* argb = surface;
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    const std::string path = PathFor(svg, width, height);
    // Written under another name and renamed when complete, so a reader never meets half an entry.
    // The different extension also keeps Trim from counting it.
    const std::string temporary = path + ".part";
    bool ok = false;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.width = static_cast<uint32_t>(argb->w);
        header.height = static_cast<uint32_t>(argb->h);
        header.imageVersion = ImageVersion();
        header.format = format;
        ok = std::fwrite(&header, sizeof header, 1, file) == 1;
        for (int y = 0; y < argb->h && ok; ++y) {
            ok = std::fwrite(
                     static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                     static_cast<size_t>(argb->w) * 4, 1, file) == 1;
        }
        // The close comes first in the condition so that it happens even after a failed write. Its
        // result counts because buffered data may reach the disk only now.
        ok = std::fclose(file) == 0 && ok;
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    std::error_code failure;
    if (ok) std::filesystem::rename(temporary, path, failure);
    if (!ok || failure) {
        std::filesystem::remove(temporary, failure);
        return;
    }
    Trim();
}

void RasterCache::Trim() const {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        uintmax_t bytes;
    };
    std::vector<Entry> entries;
    uintmax_t total = 0;
    std::error_code failure;
    // If the folder cannot be listed, the loop has no turns, the total stays 0 and nothing is
    // deleted.
    for (const auto& item : std::filesystem::directory_iterator(folder_, failure)) {
        if (item.path().extension() != ".raster") continue;
        std::error_code one;
        const uintmax_t bytes = item.file_size(one);
        const auto written = item.last_write_time(one);
        if (one) continue;
        entries.push_back({item.path(), written, bytes});
        total += bytes;
    }
    if (total <= kBudgetBytes) return;
    // Oldest first by time of writing. Load does not renew that time, so an entry in frequent use
    // ages like any other.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.written < b.written; });
    for (const Entry& entry : entries) {
        if (total <= kBudgetBytes) break;
        std::error_code one;
        // Only a file that was really removed lowers the total. With a budget of 100 and entries
        // of 40, 30 and 50 from oldest to newest, removing the first brings 120 down to 80 and the
        // loop stops.
        if (std::filesystem::remove(entry.path, one)) total -= entry.bytes;
    }
}

}  // namespace engine::sdl
