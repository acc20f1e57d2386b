#include "engine/core/Termination.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void RecordTermination(int signal) {
    gSignal = signal;
}

// A write to a pipe whose reader is gone then fails with EPIPE instead of ending the process; a
// handler (not SIG_IGN) so that programs this one starts get the default action back.
extern "C" void IgnoreBrokenPipe(int) {}

}  // namespace

void InstallTerminationHandling() {
    struct sigaction action {};
    action.sa_handler = RecordTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read of the script returns at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    struct sigaction pipe {};
    pipe.sa_handler = IgnoreBrokenPipe;
    sigemptyset(&pipe.sa_mask);
    pipe.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &pipe, nullptr);
}

bool TerminationRequested() {
    return gSignal != 0;
}

int TerminationSignal() {
    return gSignal;
}

}  // namespace engine
