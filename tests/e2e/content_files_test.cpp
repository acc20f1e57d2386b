// Content files are read as regular files only, and a path a content file names stays inside the
// content folder even through a link: a FIFO, a directory or a link out of the folder in the place of
// a content file stops the start with one line that names the file, never a hang or a stream's error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{20000};

TEST(ContentFiles, WhatIsNoRegularFileInsideTheFolderIsRefusedByName) {
    struct Case {
        const char* name;
        const char* file;  // in the content folder
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)> replace;
        const char* message;
    };
    const Case cases[] = {
        {"a FIFO", "items.json", [](const auto& file, const auto&) { mkfifo(file.c_str(), 0644); },
         "items.json: not a regular file"},
        {"a directory", "items.json",
         [](const auto& file, const auto&) { std::filesystem::create_directory(file); },
         "items.json: not a regular file"},
        {"a FIFO among the missions", "missions.json",
         [](const auto& file, const auto&) { mkfifo(file.c_str(), 0644); },
         "missions.json: not a regular file"},
        {"a link out of the folder", "items.json",
         [](const auto& file, const auto& outside) {
             std::filesystem::copy_file(STICKGUARD_SOURCE_DIR "/content/items.json", outside / "items.json");
             std::filesystem::create_symlink(outside / "items.json", file);
         },
         "needs a path inside the content folder, not 'items.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        const std::filesystem::path content = dir.path / "content";
        std::filesystem::copy(STICKGUARD_SOURCE_DIR "/content", content,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir.path / "outside");
        std::filesystem::remove(content / c.file);
        c.replace(content / c.file, dir.path / "outside");
        e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", (dir.path / "data").string()},
                          dir.path, {"STICKGUARD_CONTENT=" + content.string()});
        const e2e::Run run = game.Wait(kDeadline);
        EXPECT_FALSE(run.timedOut) << "the start must not wait for the file";
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("basic_filebuf"), std::string::npos) << run.err;
    }
}

TEST(ContentFiles, TheShippedFolderCopiedWholeStillStarts) {
    e2e::TempDir dir;
    const std::filesystem::path content = dir.path / "content";
    std::filesystem::copy(STICKGUARD_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path script = dir.path / "script.txt";
    std::ofstream(script) << "quit\n";
    e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", (dir.path / "data").string(),
                       "--script", script.string()},
                      dir.path, {"STICKGUARD_CONTENT=" + content.string()});
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
