#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Where the player's data lives: $XDG_DATA_HOME/stickguard, else ~/.local/share/stickguard, following the
// XDG base directory rules (a relative or empty XDG_DATA_HOME is ignored; HOME falls back to the user
// database). The game's --data-dir option replaces this; the caller decides.
std::optional<std::filesystem::path> PlayerDataDir();

// The same rule on given values (nullptr for an unset variable), for tests and tools.
std::optional<std::filesystem::path> PlayerDataDirFrom(const char* xdgDataHome, const char* home);

}  // namespace platform
