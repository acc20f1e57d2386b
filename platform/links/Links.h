#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Hands links to the system: web pages to the browser, "mailto:" to the mail application, store
// links to the store. Opening reports nothing back; a link the system cannot open does nothing. One of
// the scene's services, owned by the session.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void Open(std::string_view link) = 0;
    // The links handed over during this run, oldest first (for the automation driver and tests).
    virtual const std::vector<std::string>& opened() const = 0;
};

// Whether `link` may be handed to the system: a scheme of letters, digits, '+', '-' or '.' that starts
// with a letter, then ':' and no control characters. Anything else (a text starting with '-' that the
// opener would read as an option, a bare path) is refused.
bool IsOpenableLink(std::string_view link);

// Starts nothing: keeps the links, for the headless game and the tests.
class RecordingLinkOpener final : public LinkOpener {
  public:
    void Open(std::string_view link) override;
    const std::vector<std::string>& opened() const override { return opened_; }

  private:
    std::vector<std::string> opened_;
};

// Opens links with `xdg-open LINK`, started from an argument vector (posix_spawnp, no shell, its input
// and output on /dev/null, so the browser's own chatter stays out of the game's log). The game never
// waits for it: Reap() collects children that have ended without blocking, and the session calls it now
// and then; one that ended with a failure is told in one log line.
class XdgLinkOpener final : public LinkOpener {
  public:
    explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgLinkOpener() override;
    void Open(std::string_view link) override;
    const std::vector<std::string>& opened() const override { return opened_; }
    // Collects the children that have ended; never blocks.
    void Reap();
    size_t running() const { return children_.size(); }

  private:
    std::string program_;
    std::vector<std::string> opened_;
    struct Child {
        pid_t pid;
        std::string link;
    };
    std::vector<Child> children_;
};

}  // namespace platform
