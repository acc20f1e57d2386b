/*
 * Helpers for tests that inspect log output and raw file contents. LogCapture swaps the global log
 * sink for its own while it lives, and ReadFile and WriteFile move whole files byte for byte.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace testsupport {

// Collects the log lines written while it lives.
class LogCapture {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The sink holds `this`, which is why copying is disabled. Lines go to this object alone
        // and are not passed on to the previous sink. Nested captures must end in reverse order,
        // or an outdated sink is put back.
        previous = engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::SetLogSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t Count(std::string_view part) const {
        size_t count = 0;
        for (const Line& line : lines) count += line.text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<Line> lines;

  private:
    engine::LogSink previous;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // The stream closes when the function returns, so the bytes can be read back right after the
    // call.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
