/*
 * Tries XDG_DATA_HOME, then HOME, and reads the user database only when neither holds an absolute
 * path. It only builds the path and creates nothing on disk.
 */
#include "platform/device/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr const char* appDir = "stickguard";

std::optional<std::filesystem::path> HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report, so a fixed size stands in.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    // pw_dir points into buffer, so the path must copy it before the return frees buffer.
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> PlayerDataDirFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / appDir;
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / appDir;
    return std::nullopt;
}

std::optional<std::filesystem::path> PlayerDataDir() {
    if (auto dir = PlayerDataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) return dir;
    if (auto home = HomeFromUserDatabase()) return *home / ".local" / "share" / appDir;
    return std::nullopt;
}

}  // namespace platform
