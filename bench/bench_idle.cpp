// The game idling at its menu in a window, as the run loop drives it: 60 ticks a second for five
// seconds of real time, reporting the whole process's CPU use (renderer threads included) as a share
// of one core, and how many frames were drawn, in part or skipped. Once as the game is (its wind
// puffs drift all the time) and once with the wind switched off, when nothing on screen moves.
// Run: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench/bench_idle
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSession.h"
#include "engine/core/Scene.h"
#include "game/scene/GameSession.h"

#ifdef STICKGUARD_HAVE_SDL
#include "engine/backend/sdl/SdlBackend.h"

namespace {

void IdleMenu(benchmark::State& state, bool wind) {
    stickguard::SessionOptions sessionOptions;
    sessionOptions.inMemoryStore = true;
    sessionOptions.seed = 1;
    stickguard::GameSession session(sessionOptions);
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!wind) {
        // Its repeating timer lives as long as the object, so the spawner goes, and its last puff
        // fades out during the settling ticks below.
        if (engine::GameObject* spawner = session.scene().Find("wind")) session.scene().Destroy(spawner);
    }
    engine::SdlBackendOptions options;
    options.contentDir = session.contentDir();
    options.audio = false;
    auto backend = engine::SdlBackend::Create(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::RunLoopOptions loop;
    loop.maxTicks = 120;
    engine::RunLoop(session.scene(), *backend, loop);  // settle: first frame, textures
    const uint64_t drawnBefore = backend->presentedFrames();
    const uint64_t partialBefore = backend->partialFrames();
    const uint64_t skippedBefore = backend->skippedFrames();
    loop.maxTicks = 300;
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        engine::RunLoop(session.scene(), *backend, loop);
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames() - drawnBefore);
    state.counters["in_part"] = static_cast<double>(backend->partialFrames() - partialBefore);
    state.counters["skipped"] = static_cast<double>(backend->skippedFrames() - skippedBefore);
    session.Quit();
}

void BM_IdleMenu(benchmark::State& state) {
    IdleMenu(state, true);
}
void BM_IdleMenuWithoutWind(benchmark::State& state) {
    IdleMenu(state, false);
}
BENCHMARK(BM_IdleMenu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenuWithoutWind)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
