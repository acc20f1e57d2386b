#pragma once

#include <iosfwd>

namespace stickguard {

class GameSession;

// Runs automation commands against a started session, one command a line ('#' starts a comment):
//   tick [N]          N ticks of 1/60 s (default 1); a manual wall clock advances with them
//   press PATH        click the button on the first visible object at that path
//   slide PATH V | toggle PATH true|false | type PATH TEXT   move a slider, set a toggle, or type
//                     into an input field (then Enter), as a player does
//   key escape|space|enter   the key goes down for the next tick
//   clock T | clock +S | clock -S   set or move the wall clock without ticking
//   pause | resume | quit           the application notifications (quit ends the run)
//   draws V ...       the next random draws return these values, in this order
//   set FIELD JSON    write one field of the live record
//   set PATH COMPONENT.FIELD JSON   write one registered field of a component of an object
//   fields PATH [COMPONENT]         the registered fields of the object's components, one compact
//                     JSON object per component: {"Type":{"field":value,...}}
//   record            the live record as one compact JSON object
//   prefs             every stored key, sorted: KEY, tab, int|float|string, tab, value
//   text PATH | texts PATH | active PATH | interactable PATH
//   box PATH          where the object is drawn: centre x, centre y, width, height in canvas pixels
//   services [achievements|leaderboards]   the game service's state, or one of its screens
//   links             every link the game opened (headless, nothing is started), one a line
//   analytics         every analytics event sent, one JSON line each
//   mixer             the music mixer's "volume"
//   quality           the graphics quality level
//   clipboard [TEXT]  the clipboard's text, or puts TEXT on it
// A PATH is a name or names joined by '/' (engine/core/ObjectPath.h): "a/b/c" is the first visible c
// under the first visible b under the first visible a; a bare name is the first visible object of
// that name (text, active, interactable and fields fall back to a hidden one).
// A command that cannot run prints one line beginning with "error:" to `out` and the run carries on.
// SIGTERM, SIGINT or SIGHUP (once the executable handles them) stops the run after the current tick.
// When `out` can no longer be written (its reader is gone) the run quits the game, saving, and ends.
// Returns the number of failed commands.
int RunScript(GameSession& session, std::istream& script, std::ostream& out);

}  // namespace stickguard
