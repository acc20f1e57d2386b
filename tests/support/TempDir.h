#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh directory of the tests' own under the system's temporary directory, made with mkdtemp (a
// name no other process can have taken) and removed with everything in it when it goes. The one
// temporary-directory helper of the tests: data directories, content folders, screenshot outputs.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "stickguard-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

}  // namespace testsupport
