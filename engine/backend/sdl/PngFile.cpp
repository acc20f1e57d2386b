/*
 * Saves a 32-bit picture as an 8-bit RGB PNG. WritePngFile writes to a temporary file through
 * Encode and renames it to the requested path once flushing and closing have succeeded, so a
 * failed encode leaves an earlier file there intact. Errors inside libpng reach OnPngError, which
 * stores the text in PngWriteState and jumps back into Encode.
 */
#include "engine/backend/sdl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::sdl {
namespace {

// zlib level 2 writes a 1080p screenshot in a fraction of the default level's time, for files
// about a tenth larger; the Sub filter suits pictures of flat colours and gradients.
constexpr int kCompressionLevel = 2;

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[256] = {};
};

// libpng requires that an error handler does not return; the jump makes the setjmp in Encode
// return 1.
void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part on its own, with no C++ objects that need destructors between setjmp and a
// longjmp out of libpng.
bool Encode(std::FILE* file, const uint32_t* argb, int width, int height, int pitchBytes, uint8_t* row,
            PngWriteState& state) {
    if (setjmp(png_jmpbuf(state.png))) return false;
    png_init_io(state.png, file);
    png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(state.png, kCompressionLevel);
    png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(state.png, state.info);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped in bytes because the pitch may be larger than width * 4.
        const auto* source = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(argb) +
                                                               static_cast<size_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            // Alpha is dropped: 0xFF336699 is stored as the bytes 33, 66, 99 in hex.
            row[3 * x] = static_cast<uint8_t>(pixel >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel);
        }
        png_write_row(state.png, row);
    }
    png_write_end(state.png, state.info);
    return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const uint32_t* argb, int width, int height, int pitchBytes,
                  std::string& error) {
    if (argb == nullptr || width <= 0 || height <= 0 || pitchBytes < width * 4) {
        error = "no picture to write";
        return false;
    }
    // A name beside the target keeps the rename within one folder.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    PngWriteState state;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (state.png != nullptr) state.info = png_create_info_struct(state.png);
    // Allocated here and not in Encode, so that a jump out of libpng cannot skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool ok = state.png != nullptr && state.info != nullptr &&
              Encode(file, argb, width, height, pitchBytes, row.data(), state);
    if (!ok) error = state.message[0] != '\0' ? state.message : "the PNG encoder cannot start";
    png_destroy_write_struct(&state.png, &state.info);
    // Flushing brings out write errors still held in the buffer, such as a full disk. Testing ok
    // last means the flush and the close below run even after a failure, while the first error
    // message is kept.
    if (std::fflush(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    std::error_code failure;
    if (ok) {
        std::filesystem::rename(temporary, path, failure);
        if (failure) {
            error = failure.message();
            ok = false;
        }
    }
    // Passing the error code keeps remove from throwing; its result is ignored because error
    // already holds the cause.
    if (!ok) std::filesystem::remove(temporary, failure);
    return ok;
}

}  // namespace engine::sdl
