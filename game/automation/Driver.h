#pragma once

#include <iosfwd>

namespace stickguard {

class GameSession;

// Runs automation commands against a started session, one command a line ('#' starts a comment):
//   tick [N]          N ticks of 1/60 s (default 1); a manual wall clock advances with them
//   press NAME        click the button on the first visible object of that name
//   key escape|space|enter   the key goes down for the next tick
//   clock T | clock +S | clock -S   set or move the wall clock without ticking
//   pause | resume | quit           the application notifications (quit ends the run)
//   draws V ...       the next random draws return these values, in this order
//   set FIELD JSON    write one field of the live record
//   record            the live record as one compact JSON object
//   prefs             every stored key, sorted: KEY, tab, int|float|string, tab, value
//   text NAME | texts NAME | active NAME | interactable NAME
//   services [achievements|leaderboards]   the game service's state, or one of its screens
// A command that cannot run prints one line beginning with "error:" to `out` and the run carries on.
// SIGTERM or SIGINT (once the executable handles them) stops the run after the current tick.
// Returns the number of failed commands.
int RunScript(GameSession& session, std::istream& script, std::ostream& out);

}  // namespace stickguard
