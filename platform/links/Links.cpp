/*
 * Checks the form of a link, then either records it or hands it to a child process whose end is
 * collected later. Both openers log a refused link and leave it out of their opened list. The
 * spawning one keeps each child's pid with its link until Reap finds it ended, so a failure is
 * logged only at the next Reap, Open or destruction.
 */
#include "platform/links/Links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

bool IsOpenableLink(std::string_view link) {
    const size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = link[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // The first character must be a letter: "a+b:x" passes, "1a:x" and "-a:x" do not.
        if (!letter && (i == 0 || (!digit && c != '+' && c != '-' && c != '.'))) return false;
    }
    for (const char c : link) {
        // The cast keeps UTF-8 bytes from counting as negative where char is signed. A NUL is
        // refused too, as it would cut the argument short.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void RecordingLinkOpener::Open(std::string_view link) {
    if (!IsOpenableLink(link)) {
        engine::LogWarning("not a link that can be opened: " + std::string(link));
        return;
    }
    opened_.emplace_back(link);
}

XdgLinkOpener::~XdgLinkOpener() {
    // Does not wait: a child still running outlives the opener.
    Reap();
}

void XdgLinkOpener::Open(std::string_view link) {
    Reap();
    if (!IsOpenableLink(link)) {
        engine::LogWarning("not a link that can be opened: " + std::string(link));
        return;
    }
#ifdef __EMSCRIPTEN__
    // A browser page starts no programs (the page's session lists its links instead).
    engine::LogWarning("the link " + std::string(link) + " cannot be opened from this build");
#else
    // The argument vector needs writable strings that live until the spawn call returns.
    std::string program = program_;
    std::string argument(link);
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Actions run in the order added, so error output follows descriptor 1 to /dev/null only after
    // that has been redirected.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    // The error number is the return value; errno is not used.
    const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        engine::LogWarning("the link " + argument + " cannot be opened: " + program + ": " +
                           std::strerror(failed));
        return;
    }
    children_.push_back({child, argument});
    opened_.push_back(std::move(argument));
#endif
}

void XdgLinkOpener::Reap() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        // Gives 0 while the child runs. Asking by pid leaves the process's other children alone.
        const pid_t done = waitpid(children_[i].pid, &status, WNOHANG);
        if (done == children_[i].pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            engine::LogWarning("the link " + children_[i].link + " could not be opened: " + program_ +
                               (WIFEXITED(status)
                                    ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                    : std::string(" was stopped by a signal")));
        }
        // ECHILD means there is no such child left to wait for; its result is unknown, so it is
        // dropped without a log line.
        if (done == children_[i].pid || (done < 0 && errno == ECHILD)) {
            // The last child fills the gap and i stays, so that one is checked next; the order of
            // children_ carries no meaning.
            children_[i] = std::move(children_.back());
            children_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace platform
