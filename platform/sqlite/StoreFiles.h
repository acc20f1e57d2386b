#pragma once

// The files SQLite keeps for one database (the file, its write-ahead log and index, its rollback
// journal) as the stores of the platform layer handle them: nothing a player's progress may be in is
// ever deleted; what cannot be used is moved aside under a dated name beside it.

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sqlite {

// The companions SQLite keeps next to a database file.
inline constexpr std::string_view companions[] = {"-wal", "-shm", "-journal"};

// `file` with `suffix` appended to its name.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// Which companions are there now.
struct CompanionsFound {
    bool present[std::size(companions)] = {};
};
CompanionsFound FindCompanions(const std::filesystem::path& file);

// A name beside `file` of the form FILE.TAG-YYYYMMDD-HHMMSS (local time, then -2, -3 ... when taken) that
// neither it nor any companion of it takes yet.
std::filesystem::path FreeDatedName(const std::filesystem::path& file, std::string_view tag);

// What makes a present file unusable as an SQLite database, judged from its first bytes without handing
// it to SQLite (which, opening a file that has a -wal beside it, would reset that log on close). None for
// a missing or empty file, from which SQLite starts a new database.
std::optional<std::string> HeaderFault(const std::filesystem::path& file);

// A write-ahead log (and its index) without the database it belongs to: opening a fresh database would
// reset it, so it is moved aside under a dated name (FILE.broken-...) first, never deleted. Returns where
// the log went, or none when there was no such log.
std::optional<std::filesystem::path> MoveOrphanLogAside(const std::filesystem::path& file);

}  // namespace platform::sqlite
