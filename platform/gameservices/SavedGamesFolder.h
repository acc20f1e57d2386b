#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One saved game: its name, its metadata and its bytes.
struct SavedGameCopy {
    std::string name;
    std::string description;
    int64_t playedTimeMs = 0;
    std::vector<uint8_t> data;
};

// The saved games of the local game service: one file per saved game in a folder, so that a folder kept
// in step by a synchronisation tool carries the saved games between machines. A file holds the saved
// game's name, its metadata (played time, description) and its bytes together (JSON, the bytes in
// Base64), so that a copy the tool makes of it is whole on its own.
//
// Writes are atomic: a temporary file beside the saved game, written and flushed to the disk, then
// renamed over it, and the folder flushed, so a crash or a full disk leaves the previous copy whole.
//
// When the tool has made conflict copies ("MySaveGame (conflicted copy).save",
// "MySaveGame.sync-conflict-20270102-101010-ABC.save" and the like), an open reads every file whose name
// begins with the saved game's name and ends in ".save" and holds that saved game, and takes the copy
// with the longest played time (the saved game's own file on a tie). Nothing is moved or deleted: the
// next commit writes the saved game's own file with a longer played time than any copy, so it wins from
// then on, and the copies stay for the player to look at.
//
// Saved-game names are plain names (letters, digits, '-' and '_', at most 64), never paths. Without a
// folder (an empty path) the saved games live in memory, for tests.
class SavedGamesFolder {
  public:
    static constexpr std::string_view extension = ".save";
    // Files larger than this are not read: no saved game of the game comes near it.
    static constexpr uintmax_t maxFileBytes = 4u << 20;

    explicit SavedGamesFolder(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    static bool ValidName(std::string_view name);

    // The copy of `name` an open chooses, or a new empty saved game when there is none. None, with the
    // reason in `error`, for a name that is not valid or a folder that cannot be read.
    std::optional<SavedGameCopy> Open(std::string_view name, std::string& error) const;
    // Writes the saved game's own file. False, with the reason in `error`, when it cannot be written; the
    // previous file is then unchanged.
    bool Commit(const SavedGameCopy& copy, std::string& error);

  private:
    std::filesystem::path folder_;
    std::map<std::string, SavedGameCopy, std::less<>> memory_;
};

// The file text of a saved game, and the saved game back from such a text (none for anything else).
std::string SavedGameFileText(const SavedGameCopy& copy);
std::optional<SavedGameCopy> ParseSavedGameFile(std::string_view text);

}  // namespace platform
