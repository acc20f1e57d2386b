// Content files are read as regular files only, and containment in the content folder is judged with
// every link resolved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/ContentFile.h"
#include "support/TempDir.h"

namespace {

TEST(ContentFile, ReadsARegularFileWholeAndRefusesAnythingElseByName) {
    testsupport::TempDir dir;
    // Long enough that a read which stopped after one small block would return a shorter text.
    const std::string text(100000, 'x');
    // The stream is a temporary: it is closed, and its text written out, at the end of this
    // statement, before the file is read.
    std::ofstream(dir.path / "plain.json", std::ios::binary) << text;
    EXPECT_EQ(engine::ReadContentFile(dir.path / "plain.json"), text);
    EXPECT_EQ(engine::ReadContentFile(dir.path / "missing.json"), std::nullopt);

    // Opening a fifo for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir.path / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.path / "folder.json");
    for (const char* name : {"fifo.json", "folder.json"}) {
        SCOPED_TRACE(name);
        try {
            // A missing file gives an empty result, but something present that is not a regular
            // file must throw, with its full path in the message.
            engine::ReadContentFile(dir.path / name);
            ADD_FAILURE() << "read without a word";
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(std::string(refused.what()), (dir.path / name).string() + ": not a regular file");
        }
    }
}

TEST(ContentFile, ContainmentFollowsLinks) {
    testsupport::TempDir dir;
    const auto content = dir.path / "content";
    std::filesystem::create_directories(content / "ui");
    std::filesystem::create_directories(dir.path / "outside");
    std::ofstream(content / "items.json") << "{}";
    std::ofstream(dir.path / "outside" / "secret.json") << "{}";
    // Three links: a file link out of the folder, a file link that stays inside it, and a folder
    // link that leads out from the middle of a path.
    std::filesystem::create_symlink(dir.path / "outside" / "secret.json", content / "out.json");
    std::filesystem::create_symlink(content / "items.json", content / "ui" / "in.json");
    std::filesystem::create_directory_symlink(dir.path / "outside", content / "away");

    EXPECT_TRUE(engine::InsideFolder(content, content / "items.json"));
    EXPECT_TRUE(engine::InsideFolder(content, content / "ui" / "in.json")) << "a link that stays inside";
    // A path that does not exist yet can still be judged, so the check must not depend on the file
    // being there.
    EXPECT_TRUE(engine::InsideFolder(content, content / "not-yet.json"));
    EXPECT_FALSE(engine::InsideFolder(content, content / "out.json"));
    EXPECT_FALSE(engine::InsideFolder(content, content / "away" / "secret.json"));
    // The path begins with the content folder's own text, yet ".." leads out of it.
    EXPECT_FALSE(engine::InsideFolder(content, content / ".." / "outside" / "secret.json"));
    EXPECT_FALSE(engine::InsideFolder(content / "ui", content / "items.json"));
    // A folder named like the start of another is not the other.
    std::filesystem::create_directories(dir.path / "content2");
    // Comparing the paths as plain strings would accept this one, since "content2" begins with
    // "content".
    EXPECT_FALSE(engine::InsideFolder(content, dir.path / "content2" / "x.json"));
}

}  // namespace
