#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP (a desktop session logging out, Ctrl+C in a terminal, the terminal
// closed) ask the game to end the way closing the window does: it saves and exits. SIGPIPE is caught
// and does nothing: a write to a reader that is gone fails (EPIPE) instead of killing the game, so a
// log line can never end it. The executable installs the handling as the first
// thing it does, so a signal that arrives while the game is still starting (opening the store,
// building the scene, creating the window) is kept and honoured once the game can act on it, instead
// of killing the process on its default action. The window backend later installs its own handler
// for the same signals; a signal that came before stays recorded here.
//
// The handler only records the signal, which is all a signal handler may safely do; interrupted
// system calls are not restarted, so a blocking read or sleep returns at once.
void InstallTerminationHandling();

// A termination signal arrived since the handling was installed.
bool TerminationRequested();

// The signal that arrived (SIGTERM, SIGINT or SIGHUP), or 0.
int TerminationSignal();

}  // namespace engine
