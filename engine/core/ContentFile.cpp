/*
 * Reads content files whole and tests whether a path stays within a folder. The reader opens first
 * and then examines the descriptor, so the type it checks belongs to the very file it reads. A
 * wrong file type throws, while a missing or unreadable file gives none.
 */
#include "engine/core/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace engine {

std::optional<std::string> ReadContentFile(const std::filesystem::path& file) {
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for its writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        struct stat found {};
        // Some non-regular files, such as a socket, fail to open at all; stat tells them from a
        // regular file that cannot be opened.
        if (errno != ENOENT && ::stat(file.c_str(), &found) == 0 && !S_ISREG(found.st_mode))
            throw std::runtime_error(file.string() + ": not a regular file");
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw std::runtime_error(file.string() + ": not a regular file");
    }
    std::string text;
    // The size is only a hint for the allocation; the loop below reads until end of file.
    text.reserve(static_cast<size_t>(opened.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    auto part = resolved.begin();
    // Compares whole parts, not text: /data/ab begins with the letters of /data/a but is not
    // inside it.
    for (auto step = root.begin(); step != root.end(); ++step, ++part) {
        if (step->empty()) continue;  // the trailing separator of a folder written with one
        if (part == resolved.end() || *part != *step) return false;
    }
    return true;
}

}  // namespace engine
