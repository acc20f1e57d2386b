// docs/architecture.md keeps up with the tree: every folder of the source is named in it, so the next
// engineer finds what a folder holds before opening it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ArchitectureNotes, NameEveryFolderOfTheSource) {
    const fs::path root = STICKGUARD_SOURCE_DIR;
    std::ifstream in(root / "docs/architecture.md");
    std::stringstream page;
    page << in.rdbuf();
    const std::string notes = page.str();
    ASSERT_FALSE(notes.empty());
    std::vector<std::string> folders;
    for (const char* top : {"app", "bench", "content", "scripts", "tools", "web"}) folders.emplace_back(top);
    // The layers' folders down to their modules (engine/backend/sdl, game/state, platform/prefs).
    for (const char* layer : {"engine", "platform", "game"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.is_directory()) folders.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    EXPECT_GT(folders.size(), 30u);
    for (const std::string& folder : folders)
        EXPECT_NE(notes.find(folder), std::string::npos) << folder << " is not named in docs/architecture.md";
}

}  // namespace
