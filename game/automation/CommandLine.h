#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stickguard {

// The options of the stickguard executable.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool offline = false;
    bool noAds = false;
    std::string dataDir;
    std::string cloudDir;  // empty: "cloud" in the data directory
    std::optional<double> clockUtc;
    std::optional<uint64_t> seed;
    std::string scriptFile;  // empty: standard input (headless)
    std::string screenshotFile;
    std::string contentDir;
    std::string renderer = "auto";  // auto, gpu or software
    bool probeGl = false;           // print the OpenGL driver's renderer string and end
};

// Parses the arguments after the program name. Returns false with a message for a bad option.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& out, std::string& error);

// The text --help prints.
std::string UsageText();

}  // namespace stickguard
