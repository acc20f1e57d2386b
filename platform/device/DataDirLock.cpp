#include "platform/device/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, Outcome& outcome,
                                                  std::string& detail) {
    const std::filesystem::path file = dir / fileName;
    // O_CLOEXEC: a program the game starts (a link opener) must not inherit the lock and keep it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        detail = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        outcome = cause == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        detail = file.string() + ": " + std::strerror(cause);
        return nullptr;
    }
    outcome = Outcome::Held;
    detail.clear();
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace platform
