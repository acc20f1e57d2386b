/*
 * Serves script text from a descriptor to ordinary stream readers: each refill polls in short
 * steps, reads what is ready into the fixed buffer, and reports end of file once termination is
 * requested.
 */
#include "game/automation/ScriptInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Termination.h"

namespace stickguard {

// The stream base is constructed before buffer_, so it starts without a buffer; rdbuf() then
// attaches it and clears the bad state left by the null.
ScriptInput::ScriptInput(int fd) : std::istream(nullptr), buffer_(fd) {
    rdbuf(&buffer_);
}

ScriptInput::Buffer::int_type ScriptInput::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // A tenth of a second at most between two looks at the signal flag.
    constexpr int kWaitMs = 100;
    while (!engine::TerminationRequested()) {
        pollfd ready{fd_, POLLIN, 0};
        const int polled = poll(&ready, 1, kWaitMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) continue;
        const ssize_t count = ::read(fd_, data_, sizeof data_);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return traits_type::eof();
        setg(data_, data_, data_ + count);
        return traits_type::to_int_type(data_[0]);
    }
    return traits_type::eof();
}

}  // namespace stickguard
