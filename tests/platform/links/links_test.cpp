// Links handed to the system: an argument vector, never a shell, and never waited for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/TestSupport.h"
#include "platform/links/Links.h"

namespace {

// Waits until the opener has collected every child (a few seconds at most).
void ReapAll(platform::XdgLinkOpener& opener) {
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opener.Reap();
    }
}

TEST(Links, OnlyTextsWithASchemeCanBeOpened) {
    struct Case {
        const char* link;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"mailto:someone@example.org?subject=My%20Subject", true},
        {"market://details?id=io.github.x", true},
        {"amzn://apps/android?p=io.github.x", true},
        {"web+app:x", true},
        {"--help", false},
        {"-x:y", false},
        {"/etc/passwd", false},
        {"relative/path", false},
        {":nothing", false},
        {"1http://x", false},
        {"https://x\n--y", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsOpenableLink(c.link), c.openable) << c.link;
}

TEST(Links, TheRecordingOpenerStartsNothingAndListsWhatItWasGiven) {
    testsupport::LogCapture log;
    platform::RecordingLinkOpener links;
    links.Open("https://example.org/");
    links.Open("--version");
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], "https://example.org/");
    EXPECT_EQ(log.Count("not a link that can be opened"), 1u);
}

// The opener runs a program of the test's own that writes the one argument it got into a file: the
// link arrives as one argument, shell marks and all, and nothing runs them.
TEST(Links, TheSystemOpenerPassesTheLinkAsOneArgumentAndReapsTheChild) {
    testsupport::TempDir dir;
    const auto program = dir.path / "opener";
    const auto written = dir.path / "argument";
    const auto pwned = dir.path / "pwned";
    testsupport::WriteFile(program, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + written.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string link =
        "https://example.org/?a=1&b=$(touch " + pwned.string() + ");`touch " + pwned.string() + "` 'x' \"y\"";
    platform::XdgLinkOpener opener(program.string());
    opener.Open(link);
    ASSERT_EQ(opener.opened().size(), 1u);
    // Opening returned at once; the child is collected without waiting on it.
    ReapAll(opener);
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(testsupport::ReadFile(written), "1|" + link);
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

// The browser a link starts writes to its output (a root's Chromium complains about its sandbox): none of
// it reaches the game's terminal, and only an opener that failed is told, in the game's own line.
TEST(Links, TheOpenersOutputStaysOutOfTheGamesLogAndOnlyAFailureIsTold) {
    struct Case {
        const char* exit;
        size_t told;
    };
    for (const Case c : {Case{"0", 0}, Case{"3", 1}}) {
        SCOPED_TRACE(c.exit);
        testsupport::TempDir dir;
        const auto program = dir.path / "opener";
        testsupport::WriteFile(program,
                               std::string("#!/bin/sh\necho out; echo err >&2; exit ") + c.exit + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        const auto caught = dir.path / "terminal";
        // The test's own output and error stand for the game's terminal while the child runs.
        const int terminal = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(terminal, 0);
        const int savedOut = ::dup(1);
        const int savedErr = ::dup(2);
        ::dup2(terminal, 1);
        ::dup2(terminal, 2);
        testsupport::LogCapture log;
        platform::XdgLinkOpener opener(program.string());
        opener.Open("https://example.org/");
        ReapAll(opener);
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        ::close(savedOut);
        ::close(savedErr);
        ::close(terminal);
        EXPECT_EQ(opener.running(), 0u);
        EXPECT_EQ(testsupport::ReadFile(caught), "");
        EXPECT_EQ(log.Count("the link https://example.org/ could not be opened: " + program.string() +
                            " ended with status 3"),
                  c.told);
    }
}

TEST(Links, AProgramThatCannotBeStartedOpensNothing) {
    testsupport::LogCapture log;
    platform::XdgLinkOpener opener("/nonexistent/xdg-open");
    opener.Open("https://example.org/");
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(log.Count("cannot be opened"), 1u);
}

}  // namespace
