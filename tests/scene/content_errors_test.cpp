// A scene.json whose fields have the wrong kind is refused at start-up with a message naming the
// file and the field, like any other unusable content.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/scene/GameSession.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// Each case starts a session on its own content folder, which links to the shipped entries and
// holds a scene.json with one field changed.
TEST(SceneContent, FieldsOfTheWrongKindAreRefusedByName) {
    struct Case {
        const char* pointer;  // the field changed, as a JSON pointer
        nlohmann::json value;
        const char* named;  // what the message must name
    };
    // A null counts as a wrong kind too. A bad sprite is reported under its parent, shield, while
    // the other fields are named by their full path.
    const Case cases[] = {
        {"/shield/sprite", 5, "shield"},
        {"/shield/sprite", nullptr, "shield"},
        {"/shield/raiseSeconds", "slow", "shield.raiseSeconds"},
        {"/shield/raiseSeconds", nlohmann::json::array(), "shield.raiseSeconds"},
        {"/stickmanGravityScale", "heavy", "stickmanGravityScale"},
        {"/stickmanGravityScale", true, "stickmanGravityScale"},
    };
    std::ifstream shipped(std::string(STICKGUARD_SOURCE_DIR) + "/content/scene.json");
    const nlohmann::json original = nlohmann::json::parse(shipped);
    for (const Case& c : cases) {
        TempDir dir;
        const std::filesystem::path content = dir.path / "content";
        std::filesystem::create_directories(content);
        for (const auto& entry : std::filesystem::directory_iterator(STICKGUARD_SOURCE_DIR "/content")) {
            // Leaving scene.json out keeps the write below from following a link into the shipped
            // file. On POSIX systems the directory variant links plain files just as well.
            if (entry.path().filename() != "scene.json")
                std::filesystem::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
        // A fresh copy each time, so one case's change never reaches the next.
        nlohmann::json changed = original;
        changed[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the session reads it.
        std::ofstream(content / "scene.json") << changed.dump();

        SessionOptions options;
        options.inMemoryStore = true;
        options.contentDir = content.string();
        options.clockUtc = 1'800'000'000.0;
        GameSession session(options);
        std::string error;
        EXPECT_FALSE(session.Start(error)) << c.pointer;
        EXPECT_NE(error.find("scene.json"), std::string::npos) << c.pointer << ": " << error;
        // The colons on both sides make the match exact: a message about shield.raiseSeconds does
        // not satisfy the case that expects shield.
        EXPECT_NE(error.find(std::string(": ") + c.named + ":"), std::string::npos)
            << c.pointer << ": " << error;
    }
}

}  // namespace
}  // namespace stickguard::testing
