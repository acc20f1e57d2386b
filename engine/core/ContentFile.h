#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a file of the content folder whole, as a regular file only: a FIFO (whose opening would wait
// for a writer for ever), a directory or a device in its place is refused with the std::runtime_error
// "FILE: not a regular file", the one-line form of every other content fault. None when the file is
// missing or cannot be opened or read, so that the caller names that fault its own way.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file);

// Whether `file` lies inside `folder` once every link in either is resolved: a link inside the folder
// that points out of it leads out of it. Parts of `file` that do not exist yet are taken as written.
bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace engine
