#pragma once

namespace engine {

// SIGTERM and SIGINT (a desktop session logging out, Ctrl+C in a terminal) ask the game to end the
// way closing the window does: it saves and exits. The executable installs the handling as the first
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

// The signal that arrived (SIGTERM or SIGINT), or 0.
int TerminationSignal();

}  // namespace engine
