#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/core/GameObject.h"
#include "game/fight/Enemy.h"
#include "game/fight/FightManagear.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "support/AllocationCounter.h"

// User and system time of every thread of the process so far.
inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

// A fight that never ends, started on the session's fight controller: both fighters trade blows (the
// enemy's do no harm, the player's never finish it, and the count of the player's blows is put back
// before it reaches the draw), so effects, sounds, routines and the hit point labels come and go as
// in a real fight. Keep() before every tick keeps it going; none when the fight cannot start (the
// benchmark is skipped with the reason).
struct EndlessFight {
    engine::GameObject* controller = nullptr;
    stickguard::FightManagear* fight = nullptr;

    void Keep() const {
        if (stickguard::Enemy::Instance != nullptr) stickguard::Enemy::Instance->healthPoints = 1'000'000;
        if (fight->passedTurns >= 3) fight->passedTurns = 0;
    }
    bool Running() const { return controller->activeSelf(); }
};
inline std::optional<EndlessFight> StartEndlessFight(benchmark::State& state,
                                                     stickguard::GameSession& session) {
    stickguard::PlayerStatsInstance& record = *stickguard::PlayerStats::Instance;
    record.playerLevel = 5;
    record.showedInformations = 1;
    record.basicAttack = 300.0;
    session.Tick(2);
    EndlessFight endless;
    endless.controller = session.scene().Find("fightManagear");
    endless.fight = endless.controller != nullptr
                        ? endless.controller->GetComponent<stickguard::FightManagear>()
                        : nullptr;
    if (endless.fight == nullptr) {
        state.SkipWithError("no fight controller");
        return std::nullopt;
    }
    endless.fight->StartBattle();
    if (stickguard::Enemy::Instance == nullptr) {
        state.SkipWithError("the fight did not start");
        return std::nullopt;
    }
    stickguard::Enemy::Instance->attack = 0;
    return endless;
}

// Measures one session tick per benchmark iteration after a warm-up in which caches, label texts and
// vector capacities settle, and reports the heap allocations per tick and the share of ticks that
// allocate at all (only ticks that create an object, such as the wind puff every 1.2 s, should).
inline void MeasureTicks(benchmark::State& state, stickguard::GameSession& session) {
    session.Tick(120);
    uint64_t ticks = 0;
    uint64_t allocatingTicks = 0;
    const uint64_t before = testsupport::CountedAllocations();
    for (auto _ : state) {
        const uint64_t start = testsupport::CountedAllocations();
        session.Tick();
        if (testsupport::CountedAllocations() != start) ++allocatingTicks;
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        static_cast<double>(testsupport::CountedAllocations() - before) / static_cast<double>(ticks);
    state.counters["allocating_ticks_pct"] =
        100.0 * static_cast<double>(allocatingTicks) / static_cast<double>(ticks);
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
