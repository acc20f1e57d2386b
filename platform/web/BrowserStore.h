#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// The player's saved files in the browser: each file of the data directory that the game keeps is one
// record of the page's IndexedDB database, written whole by one put in one transaction, so a page closed
// or reloaded in the middle of a write keeps the previous record whole, never a mix. Before the game
// starts the page (web/browser_store.js) writes the kept records back into the data directory of the
// in-memory file system, so the game opens its files as on the desktop.
//
// A browser that refuses the database (private mode, storage turned off, the quota reached) is told
// to the player once on the page; the game plays on and its progress lasts as long as the page.

// The data directory the page restores the records into.
inline constexpr std::string_view kDataDir = "/data";

// Writes `bytes` as the record `name` (a file name in the data directory). Returns at once; the
// browser finishes the write on its own.
void KeepFile(std::string_view name, const std::vector<unsigned char>& bytes);

// Why the browser keeps nothing, when it refused the database; empty while it keeps the records.
std::string StoreProblem();

// Shows a line to the player on the page, above the game (a store that keeps nothing, a game that
// could not start).
void ShowNotice(std::string_view text);

}  // namespace platform::web
