// The settings panel: making the export text of the whole record (done every time the panel opens),
// reading an import back, and a tick of the main scene with the panel open and at each quality level.
// Run: ./bench/bench_settings --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "BenchSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/Widgets.h"
#include "game/state/PlayerStats.h"
#include "game/state/TextExport.h"

namespace {

stickguard::PlayerStatsInstance SampleRecord() {
    stickguard::PlayerStatsInstance r;
    for (size_t i = 0; i < r.throwItemUnlock.size(); ++i) r.throwItemUnlock[i] = static_cast<int32_t>(i + 3);
    r.playerCash = 123456789012.345;
    r.sfxVolume = 0.7f;
    r.playerLevel = 42;
    r.language = "de";
    return r;
}

void BM_ExportText(benchmark::State& state) {
    const stickguard::PlayerStatsInstance record = SampleRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = stickguard::ExportText(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportText);

void BM_ImportText(benchmark::State& state) {
    const stickguard::PlayerStatsInstance live = SampleRecord();
    const std::string text = stickguard::ExportText(live);
    for (auto _ : state) {
        stickguard::TextImport read = stickguard::ReadImportText(text, live);
        if (read.outcome != stickguard::TextImport::Outcome::Imported) state.SkipWithError("refused");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ImportText);

// A tick with the settings panel open, at quality level 2 (range 0: lower graphics off) or 0.
void BM_TickWithSettingsOpen(benchmark::State& state) {
    auto session = StartBenchSession();
    auto click = [&](const char* path) {
        engine::GameObject* object = engine::FindPath(session->scene(), path);
        if (auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr)
            button->Click();
    };
    click("welcomePanel/closeButton");
    click("settingsButton");
    session->scene().qualityLevel = state.range(0) != 0 ? 0 : 2;
    MeasureTicks(state, *session);
}
BENCHMARK(BM_TickWithSettingsOpen)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksCountingAllocations(argc, argv);
}
