// The cloud saved game: the MS-NRBF form of the cloud record both ways, and a commit and an open of the
// saved-games folder (a commit writes a temporary file, flushes it to the disk and renames it).
// Run: ./bench/bench_cloud --benchmark_repetitions=5
// The folder lives in $STICKGUARD_BENCH_DIR if set, else in the system's temporary directory.
#include <benchmark/benchmark.h>

#include "BenchDir.h"

#include <filesystem>
#include <string>

#include "game/state/SaveData.h"
#include "platform/gameservices/SavedGamesFolder.h"

namespace {

stickguard::SaveData Sample() {
    stickguard::SaveData d;
    d.language = "pl";
    for (auto* values :
         {&d.throwItemUnlock, &d.stikcmanUnlock, &d.shieldUnlock, &d.charHelmetUnlock, &d.charWeaponUnlock,
          &d.otherUpgradesUnlock, &d.trainingDone, &d.chosedClass, &d.actualItemLevel}) {
        for (size_t i = 0; i < values->size(); ++i) (*values)[i] = static_cast<int32_t>(i * 3 + 1);
    }
    d.playerCash = 123456789012.345;
    d.playerLevel = 42;
    return d;
}

void BM_SerializeSaveData(benchmark::State& state) {
    const stickguard::SaveData data = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(stickguard::SerializeSaveData(data));
}
BENCHMARK(BM_SerializeSaveData);

void BM_DeserializeSaveData(benchmark::State& state) {
    const std::vector<uint8_t> bytes = stickguard::SerializeSaveData(Sample());
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(stickguard::DeserializeSaveData(bytes, error));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DeserializeSaveData);

void BM_CommitSavedGame(benchmark::State& state) {
    BenchDir folder("stickguard-cloud");
    platform::SavedGamesFolder games(folder.dir);
    platform::SavedGameCopy copy{"MySaveGame", "Saved at: now", 60'000,
                                 stickguard::SerializeSaveData(Sample())};
    std::string error;
    for (auto _ : state) {
        copy.playedTimeMs += 60'000;
        if (!games.Commit(copy, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_CommitSavedGame)->Unit(benchmark::kMicrosecond);

void BM_OpenSavedGame(benchmark::State& state) {
    BenchDir folder("stickguard-cloud");
    platform::SavedGamesFolder games(folder.dir);
    std::string error;
    games.Commit({"MySaveGame", "Saved at: now", 60'000, stickguard::SerializeSaveData(Sample())}, error);
    for (auto _ : state) benchmark::DoNotOptimize(games.Open("MySaveGame", error));
}
BENCHMARK(BM_OpenSavedGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
