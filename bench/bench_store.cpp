// Save and load of the whole player record through the SQLite preference store, and the heap allocations
// of the money formatter. Run: ./bench/bench_store --benchmark_repetitions=9
// The store file lives in $STICKGUARD_BENCH_DIR if set, else in the system's temporary directory.
#include <benchmark/benchmark.h>

#include "BenchDir.h"
#include "BenchSession.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "game/main/CashFormat.h"
#include "game/state/PlayerStatsInstance.h"
#include "game/state/SaveLoad.h"
#include "platform/device/Culture.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

// A record of a player some way into the game: every array filled, large amounts of money.
stickguard::PlayerStatsInstance SampleRecord() {
    stickguard::PlayerStatsInstance r;
    for (auto* values :
         {&r.throwItemUnlock, &r.stikcmanUnlock, &r.shieldUnlock, &r.charHelmetUnlock, &r.charWeaponUnlock,
          &r.otherUpgradesUnlock, &r.trainingDone, &r.chosedClass, &r.actualItemLevel}) {
        for (size_t i = 0; i < values->size(); ++i) (*values)[i] = static_cast<int32_t>(i * 3 + 1);
    }
    r.playerCash = 123456789012.345;
    r.weaponGivedClickGain = 12345.5;
    r.weaponGivedIdleGain = 2345.25;
    r.stickmanGivedClickGain = 345.125;
    r.stickmanGivedIdleGain = 45.0625;
    r.shieldGivedDefense = 1.5e21;
    r.charWeaponGivedAttack = 98765.4321;
    r.helmetGivedDefense = 0.000123;
    r.basicAttack = 4200;
    r.basicDefense = 3900;
    r.leftTrainingTime = 3000000000LL;
    r.trainingInProgress = true;
    r.playerLevel = 42;
    return r;
}

// A store file in a fresh directory for one benchmark.
class BenchStore {
  public:
    BenchStore() : store(platform::SqlitePrefStore::OpenInDataDir(folder.dir)) {}

    platform::PrefStore& prefs() { return *store; }

  private:
    BenchDir folder{"stickguard-bench"};  // declared first: it outlives the store's connection
    std::unique_ptr<platform::SqlitePrefStore> store;
};

void BM_SavePlayerStats(benchmark::State& state) {
    BenchStore store;
    const platform::Culture culture = platform::Culture::FromLocaleName("de_DE.UTF-8");
    stickguard::PlayerStatsInstance record = SampleRecord();
    int32_t now = 1766480000;
    for (auto _ : state) {
        record.playerCash += 1.0;  // every save writes new values
        benchmark::DoNotOptimize(stickguard::SavePlayerStats(store.prefs(), record, ++now, culture));
    }
}
BENCHMARK(BM_SavePlayerStats)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerStats(benchmark::State& state) {
    BenchStore store;
    const platform::Culture culture = platform::Culture::FromLocaleName("de_DE.UTF-8");
    stickguard::SavePlayerStats(store.prefs(), SampleRecord(), 1766480000, culture);
    stickguard::PlayerStatsInstance record;
    for (auto _ : state) {
        stickguard::LoadPlayerStats(store.prefs(), record, culture);
        benchmark::DoNotOptimize(record.playerCash);
    }
}
BENCHMARK(BM_LoadPlayerStats)->Unit(benchmark::kMicrosecond);

// Heap allocations per call of the money formatter, counted by the shared allocation counter; a result that
// fits the string's own buffer (15 characters with libstdc++) should cost none.
void BM_FormatCashNumber(benchmark::State& state, double number, bool nonCash) {
    const platform::Culture culture = platform::Culture::FromLocaleName("en_US.UTF-8");
    const uint64_t before = testsupport::CountedAllocations();
    size_t length = 0;
    for (auto _ : state) {
        std::string text = stickguard::FormatCashNumber(number, nonCash, culture);
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(testsupport::CountedAllocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["length"] = static_cast<double>(length);
}
BENCHMARK_CAPTURE(BM_FormatCashNumber, small_money, 12.5, false);
BENCHMARK_CAPTURE(BM_FormatCashNumber, band_money, 999995.0, false);
BENCHMARK_CAPTURE(BM_FormatCashNumber, dec_money, 9.99999e35, false);
BENCHMARK_CAPTURE(BM_FormatCashNumber, half_case, 2.675, false);
BENCHMARK_CAPTURE(BM_FormatCashNumber, quantity, 1234.5, true);
BENCHMARK_CAPTURE(BM_FormatCashNumber, long_quantity, 1e40, true);

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return RunBenchmarksCountingAllocations(argc, argv);
}
