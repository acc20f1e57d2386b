#pragma once

#include <istream>
#include <streambuf>

namespace stickguard {

// The automation script read from a file descriptor (standard input, a file, a pipe) as a stream of
// lines, which ends early when SIGTERM, SIGINT or SIGHUP arrives (see engine/core/Termination.h). A blocking
// read of a plain std::ifstream retries after a signal, so a headless run waiting for its next
// command would never notice that it was asked to end; this one waits in short steps and looks.
class ScriptInput final : public std::istream {
  public:
    explicit ScriptInput(int fd);  // does not take the descriptor over

  private:
    class Buffer final : public std::streambuf {
      public:
        explicit Buffer(int fd) : fd_(fd) {}

      protected:
        int_type underflow() override;

      private:
        int fd_;
        char data_[4096];
    };
    Buffer buffer_;
};

}  // namespace stickguard
