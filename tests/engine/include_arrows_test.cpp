// The layers' arrows point down only: every #include of the source tree is checked against the
// floors it may reach. A new include that runs upwards fails here, naming the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source root
    int line = 0;
    std::string target;   // what is included, as written
    bool system = false;  // <...> rather than "..."
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            // #include "path" or #include <path>, with any blanks between the parts.
            size_t at = text.find_first_not_of(" \t");
            if (at == std::string::npos || text[at] != '#') continue;
            at = text.find_first_not_of(" \t", at + 1);
            if (at == std::string::npos || text.compare(at, 7, "include") != 0) continue;
            at = text.find_first_not_of(" \t", at + 7);
            if (at == std::string::npos || (text[at] != '"' && text[at] != '<')) continue;
            const bool system = text[at] == '<';
            const size_t end = text.find(system ? '>' : '"', at + 1);
            if (end == std::string::npos) continue;
            found.push_back({fs::relative(entry.path(), root).generic_string(), number,
                             text.substr(at + 1, end - at - 1), system});
        }
    }
    return found;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

TEST(IncludeArrows, EveryIncludePointsDown) {
    const fs::path root = STICKGUARD_SOURCE_DIR;
    struct Rule {
        const char* folder;  // the files the rule is about
        const char* why;
        bool (*forbidden)(const Include&);
    };
    const Rule rules[] = {
        {"engine", "the engine knows nothing of the game or the platform services",
         [](const Include& i) { return StartsWith(i.target, "game/") || StartsWith(i.target, "platform/"); }},
        {"platform", "the platform services know nothing of the game",
         [](const Include& i) { return StartsWith(i.target, "game/"); }},
        {"engine/core", "the engine's core is its ground floor",
         [](const Include& i) {
             return StartsWith(i.target, "engine/") && !StartsWith(i.target, "engine/core/");
         }},
        {"engine/ui", "the renderer draws the interface, so the interface does not reach up to it",
         [](const Include& i) { return StartsWith(i.target, "engine/render/"); }},
        {"game/state",
         "the player's state is the game's ground floor: what it needs from above comes through RecordHost",
         [](const Include& i) {
             return StartsWith(i.target, "game/") && !StartsWith(i.target, "game/state/");
         }},
    };
    for (const Rule& rule : rules) {
        for (const Include& include : IncludesUnder(root, rule.folder)) {
            if (include.system) continue;
            EXPECT_FALSE(rule.forbidden(include))
                << include.file << ":" << include.line << " includes " << include.target << ": " << rule.why;
        }
    }
    // SDL is reached only through the SDL backend (and the executables).
    for (const char* folder : {"engine", "platform", "game"}) {
        for (const Include& include : IncludesUnder(root, folder)) {
            const bool sdl = include.system && StartsWith(include.target, "SDL");
            EXPECT_FALSE(sdl && !StartsWith(include.file, "engine/backend/sdl/"))
                << include.file << ":" << include.line << " includes <" << include.target
                << ">: SDL stays in engine/backend/sdl";
        }
    }
}

TEST(IncludeArrows, TheCheckSeesTheTree) {
    // A check that finds no files would pass whatever the tree does.
    const std::vector<Include> core = IncludesUnder(STICKGUARD_SOURCE_DIR, "engine/core");
    EXPECT_GT(core.size(), 20u);
    EXPECT_TRUE(std::any_of(core.begin(), core.end(), [](const Include& i) {
        return i.file == "engine/core/Scene.cpp" && i.target == "engine/core/Scene.h";
    }));
    const std::vector<Include> state = IncludesUnder(STICKGUARD_SOURCE_DIR, "game/state");
    EXPECT_TRUE(std::any_of(state.begin(), state.end(), [](const Include& i) {
        return i.file == "game/state/CloudSaver.cpp" && i.target == "game/state/CloudSaver.h";
    }));
}

}  // namespace
