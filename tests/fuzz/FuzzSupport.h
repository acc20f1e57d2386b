#pragma once

// Shared pieces of the fuzz targets: the logger kept quiet (bad input logs a line per call, which
// would slow the fuzzer to a crawl), a scratch directory per process, and a check that aborts with a
// message, which libFuzzer reports as a finding with the input that caused it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzzing {

inline void Quiet() {
    static const bool done = [] {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

// A directory of this process's own, made on first use under $STICKGUARD_FUZZ_SCRATCH, else in memory
// (/dev/shm) where there is one, since the content targets write a file for every input, else under
// the temporary directory.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        const char* chosen = std::getenv("STICKGUARD_FUZZ_SCRATCH");
        const std::filesystem::path base =
            chosen != nullptr && *chosen != '\0'               ? std::filesystem::path(chosen)
            : std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "stickguard-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        const std::filesystem::path made(pattern);
        // Removed when the fuzzer exits normally; a crash leaves it for a look.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return made;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
