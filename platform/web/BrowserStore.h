#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// The player's saved files in the browser: each file of the data directory that the game keeps is one
// entry of the page's local storage (web/browser_store.js), the whole file replaced by one write, so a
// page closed or reloaded in the middle of a save keeps the previous entry whole, never a mix. Local
// storage is written when the call returns, which is what makes the save at closing time last; an
// IndexedDB transaction begun while the page closes is dropped with it. Before the game starts the page
// writes the kept entries back into the data directory of the in-memory file system, so the game opens
// its files as on the desktop.
//
// A browser that refuses storage (storage turned off for the site, the quota reached) is told to the
// player once on the page; the game plays on, and its progress lasts as long as the page.

// The data directory the page restores the records into.
inline constexpr std::string_view kDataDir = "/data";

// Writes `bytes` as the kept file `name` (a file name in the data directory); false when the browser
// refused it (the page has told the player).
bool KeepFile(std::string_view name, const std::vector<unsigned char>& bytes);

// Why the browser keeps nothing, when it refused storage from the start; empty while it keeps files.
std::string StoreProblem();

// Shows a line to the player on the page, above the game (a store that keeps nothing, a game that
// could not start).
void ShowNotice(std::string_view text);

}  // namespace platform::web
