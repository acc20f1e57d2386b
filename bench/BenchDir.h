#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh directory for one benchmark's files, removed with everything in it when it goes. It lives in
// $STICKGUARD_BENCH_DIR if set (to measure a chosen disk), else in the system's temporary directory.
class BenchDir {
  public:
    explicit BenchDir(const std::string& prefix) {
        const char* base = std::getenv("STICKGUARD_BENCH_DIR");
        std::string pattern = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              (prefix + "-XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~BenchDir() { std::filesystem::remove_all(dir); }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    std::filesystem::path dir;
};
