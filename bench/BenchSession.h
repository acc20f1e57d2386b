#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/scene/GameSession.h"

// The real main scene for a benchmark: an in-memory store, a fixed clock and seed, started.
inline std::unique_ptr<stickguard::GameSession> StartBenchSession() {
    stickguard::SessionOptions options;
    options.inMemoryStore = true;
    options.clockUtc = 1.8e9;
    options.seed = 1;
    auto session = std::make_unique<stickguard::GameSession>(options);
    std::string error;
    if (!session->Start(error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        std::abort();
    }
    return session;
}
