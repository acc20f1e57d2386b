#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// One copy of the game per data directory: an advisory lock (flock) on a file in the directory, held
// for the life of this object. The kernel drops it when the process ends, however it ends, so a killed
// game never blocks the next start.
class DataDirLock {
  public:
    static constexpr const char* fileName = "stickguard.lock";

    enum class Outcome {
        Held,           // this process holds the directory now
        HeldElsewhere,  // another process holds it: the game is already running there
        Unusable,       // the lock file is there but cannot be locked (a directory, unreadable): another
                        // copy could hold the directory, so the game must not start
        Unavailable,    // no lock file can be made (a read-only directory, say); nothing is held
    };

    // Takes the lock on dir/stickguard.lock without waiting. Returns the lock when held; otherwise none,
    // with the outcome and a detail for the message.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir, Outcome& outcome,
                                                std::string& detail);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
