#include "engine/core/Termination.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void RecordTermination(int signal) {
    gSignal = signal;
}

}  // namespace

void InstallTerminationHandling() {
    struct sigaction action {};
    action.sa_handler = RecordTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read of the script returns at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
    return gSignal != 0;
}

int TerminationSignal() {
    return gSignal;
}

}  // namespace engine
