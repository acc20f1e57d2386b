#include "platform/device/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, Outcome& outcome,
                                                  std::string& detail) {
    const std::filesystem::path file = dir / fileName;
    // O_CLOEXEC: a program the game starts (a link opener) must not inherit the lock and keep it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock file that can only be read locks as well (flock needs no write access).
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int cause = errno;
        // A lock file that is there (a directory, a file that cannot be opened, a link) but cannot be
        // locked would let two copies play on one directory; only a missing one that cannot be made
        // (a read-only directory, where no save can be written either) is no reason to stop.
        struct stat found {};
        outcome = ::lstat(file.c_str(), &found) == 0 ? Outcome::Unusable : Outcome::Unavailable;
        detail = file.string() + ": " + std::strerror(cause);
        return nullptr;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        outcome = Outcome::Unusable;
        detail = file.string() + ": not a regular file";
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
