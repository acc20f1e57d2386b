#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/scene/GameSession.h"
#include "support/AllocationCounter.h"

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

// The benchmark program's main, with the allocation counter on so that benchmarks can report how
// many heap allocations their loop made.
inline int RunBenchmarksCountingAllocations(int argc, char** argv) {
    testsupport::StartCountingAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
