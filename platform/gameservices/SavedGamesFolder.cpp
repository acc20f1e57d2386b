/*
 * Turns saved games into JSON text files and back, and picks the copy to load when several files
 * claim the same name. Commit passes the text from SavedGameFileText through WriteAll into a
 * temporary file, then renames it into place. Open goes the other way: ReadSmallFile and
 * ParseSavedGameFile each yield nothing for unusable input, so a bad file is skipped with a
 * warning and does not fail the whole open. The folder path is set once at construction, and when
 * it is empty both methods use the in-memory map instead.
 */
#include "platform/gameservices/SavedGamesFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/serial/Base64.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Cause(int error) {
    return std::strerror(error);
}

// Writes all of `text` to `fd`; false with errno set when the disk refuses.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4096 of 10000 are accepted, the loop goes
        // round with the remaining 5904.
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file's text, or none when it is not a regular file of at most `limit` bytes or cannot be read.
std::optional<std::string> ReadSmallFile(const fs::path& path, uintmax_t limit) {
    std::error_code failure;
    if (!fs::is_regular_file(path, failure)) return std::nullopt;
    const uintmax_t size = fs::file_size(path, failure);
    if (failure || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is checked again because a synchronisation tool may have let the file grow after
    // file_size was read.
    if (in.bad() || text.size() > limit) return std::nullopt;
    return text;
}

}  // namespace

std::string SavedGameFileText(const SavedGameCopy& copy) {
    // ordered_json keeps the keys in the order they are added here; the plain json type would sort
    // them.
    nlohmann::ordered_json file;
    file["name"] = copy.name;
    file["playedTimeMs"] = copy.playedTimeMs;
    file["description"] = copy.description;
    file["data"] = Base64Encode(copy.data);
    // A description is the game's own text, but a damaged byte must not make the write throw.
    return file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<SavedGameCopy> ParseSavedGameFile(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) return std::nullopt;
    const auto name = file.find("name");
    const auto played = file.find("playedTimeMs");
    const auto description = file.find("description");
    const auto data = file.find("data");
    // Each end() test comes before the type test on the same iterator, which must not be
    // dereferenced at the end. A fractional played time such as 1.5 is not an integer and rejects
    // the file.
    if (name == file.end() || !name->is_string() || played == file.end() || !played->is_number_integer() ||
        description == file.end() || !description->is_string() || data == file.end() || !data->is_string()) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(data->get_ref<const std::string&>());
    if (!bytes) return std::nullopt;
    SavedGameCopy copy;
    copy.name = name->get<std::string>();
    // Values above the signed range are capped before conversion: 9223372036854775808 becomes
    // INT64_MAX, where a plain conversion would turn it negative and the next line would make it
    // 0.
    copy.playedTimeMs = played->is_number_unsigned() && played->get<uint64_t>() > INT64_MAX
                            ? INT64_MAX
                            : played->get<int64_t>();
    if (copy.playedTimeMs < 0) copy.playedTimeMs = 0;
    copy.description = description->get<std::string>();
    copy.data = std::move(*bytes);
    return copy;
}

SavedGamesFolder::SavedGamesFolder(fs::path folder) : folder_(std::move(folder)) {}

// Names become part of file names, so refusing '/' and '.' keeps every path built from them inside
// the folder.
bool SavedGamesFolder::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

std::optional<SavedGameCopy> SavedGamesFolder::Open(std::string_view name, std::string& error) const {
    if (!ValidName(name)) {
        error = "'" + std::string(name) + "' is not a saved-game name";
        return std::nullopt;
    }
    SavedGameCopy fresh;
    fresh.name = std::string(name);
    if (folder_.empty()) {
        const auto found = memory_.find(name);
        return found != memory_.end() ? found->second : fresh;
    }

    std::error_code failure;
    if (!fs::exists(folder_, failure)) return fresh;  // nothing saved yet
    const std::string own = std::string(name) + std::string(extension);
    std::optional<SavedGameCopy> best;
    bool bestIsOwn = false;
    fs::directory_iterator entries(folder_, failure);
    if (failure) {
        error = "the saved games in " + folder_.string() + " cannot be read: " + failure.message();
        return std::nullopt;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(name) || !file.ends_with(extension)) continue;
        std::optional<std::string> text = ReadSmallFile(entry.path(), maxFileBytes);
        std::optional<SavedGameCopy> copy = text ? ParseSavedGameFile(*text) : std::nullopt;
        // The prefix test also lets through other games: opening "Save" matches "Save2.save", and
        // only the name stored inside tells them apart.
        if (!copy || copy->name != name) {
            engine::LogWarning("the saved-game file " + entry.path().string() +
                               " is not a copy of this saved game; it is left as it is");
            continue;
        }
        const bool isOwn = file == own;
        // Directory order is unspecified, so the tie rule must work whichever file comes first.
        // With the own file at 5000 and copies at 5000 and 4000, the own file is chosen; a copy at
        // 7000 would beat it.
        const bool better = !best || copy->playedTimeMs > best->playedTimeMs ||
                            (copy->playedTimeMs == best->playedTimeMs && isOwn && !bestIsOwn);
        if (better) {
            best = std::move(copy);
            bestIsOwn = isOwn;
        }
    }
    return best ? std::move(*best) : fresh;
}

bool SavedGamesFolder::Commit(const SavedGameCopy& copy, std::string& error) {
    if (!ValidName(copy.name)) {
        error = "'" + copy.name + "' is not a saved-game name";
        return false;
    }
    if (folder_.empty()) {
        memory_[copy.name] = copy;
        return true;
    }
    std::error_code failure;
    fs::create_directories(folder_, failure);
    if (failure) {
        error = "the folder " + folder_.string() + " cannot be made: " + failure.message();
        return false;
    }
    const fs::path target = folder_ / (copy.name + std::string(extension));
    // The temporary name does not end in the extension, so an open never takes a half-written file.
    std::string temporary = (folder_ / (copy.name + ".tmp-XXXXXX")).string();
    // mkstemp replaces the X's in place, so afterwards `temporary` holds the real path that the
    // rename and unlink need.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = "a file in " + folder_.string() + " cannot be made: " + Cause(errno);
        return false;
    }
    const std::string text = SavedGameFileText(copy);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno; the message below uses this value when the
    // write or flush failed, and the current errno when only the close did.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = target.string() + " cannot be written: " + Cause(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // Both paths are in the same folder, so the rename stays on one file system and swaps the old
    // copy for the new in one step.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = target.string() + " cannot be replaced: " + Cause(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on the disk.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
