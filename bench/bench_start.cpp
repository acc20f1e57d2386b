// Start-up to the first frame: GameSession::Start with everything it reads (the store, the
// localization tables, content/*.json, the screens of content/ui), the start-up resume and the first
// tick. The screen loader alone is measured beside it.
#include <benchmark/benchmark.h>

#include "BenchSession.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "game/main/Game.h"
#include "game/scene/GameComponents.h"

namespace {

void BM_SessionStart(benchmark::State& state) {
    for (auto _ : state) {
        auto session = StartBenchSession();
        benchmark::DoNotOptimize(session.get());
    }
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMillisecond);

void BM_LoadScreens(benchmark::State& state) {
    const std::string content = stickguard::DefaultContentDir();
    for (auto _ : state) {
        engine::Scene scene;
        scene.CreateObject("game")->AddComponent<stickguard::Game>();
        engine::ScreenLoader loader(scene, stickguard::GameComponents(), content);
        loader.AddFolder(content + "/ui");
        loader.Build();
        benchmark::DoNotOptimize(scene.roots().data());
    }
}
BENCHMARK(BM_LoadScreens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksCountingAllocations(argc, argv);
}
