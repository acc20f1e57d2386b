// Drawing the real main scene: building the frame's draw list with its digest (what every tick costs,
// drawn or not), and drawing a changed frame into a window on SDL's offscreen driver (what a tick
// costs when something moved). Run:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench/bench_render --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSession.h"
#include "engine/render/FrameBuilder.h"
#include "game/main/Game.h"
#include "game/scene/GameSession.h"

#ifdef STICKGUARD_HAVE_SDL
#include "engine/backend/sdl/SdlBackend.h"
#endif

namespace {

std::unique_ptr<stickguard::GameSession> StartSession() {
    auto session = StartBenchSession();
    session->Tick(120);
    return session;
}

void BM_BuildDrawListMenu(benchmark::State& state) {
    auto session = StartSession();
    engine::DrawList frame;
    for (auto _ : state) {
        engine::BuildDrawList(session->scene(), frame);
        benchmark::DoNotOptimize(frame.Digest());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_BuildDrawListMenu)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListSeries(benchmark::State& state) {
    auto session = StartSession();
    stickguard::Game::Instance->StartGame();
    session->Tick(60);
    stickguard::Game::Instance->SpawnShield();
    session->Tick(2);
    engine::DrawList frame;
    for (auto _ : state) {
        engine::BuildDrawList(session->scene(), frame);
        benchmark::DoNotOptimize(frame.Digest());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_BuildDrawListSeries)->Unit(benchmark::kMicrosecond);

#ifdef STICKGUARD_HAVE_SDL
// A 16:9 window of the given width without sound; none (the benchmark skipped) when it cannot open.
std::unique_ptr<engine::SdlBackend> OpenWindow(stickguard::GameSession& session, int width,
                                               benchmark::State& state) {
    engine::SdlBackendOptions options;
    options.windowWidth = width;
    options.windowHeight = width * 9 / 16;
    options.contentDir = session.contentDir();
    options.audio = false;
    std::string error;
    auto backend = engine::SdlBackend::Create(options, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

// A window of the given size; each iteration presents a frame that differs from the last (the
// camera moves by a hair), so it is drawn in full. Arg: window width (16:9).
void BM_PresentChangedFrame(benchmark::State& state) {
    auto session = StartSession();
    auto backend = OpenWindow(*session, static_cast<int>(state.range(0)), state);
    if (!backend) return;
    engine::DrawList frame;
    engine::BuildDrawList(session->scene(), frame);
    backend->Present(frame);
    float nudge = 0.0f;
    for (auto _ : state) {
        nudge = nudge == 0.0f ? 0.001f : 0.0f;
        frame.cameraPosition.x = nudge;
        backend->Present(frame);
    }
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames());
}
BENCHMARK(BM_PresentChangedFrame)->Arg(768)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

// The same frame again: the digest matches and nothing is drawn.
void BM_PresentUnchangedFrame(benchmark::State& state) {
    auto session = StartSession();
    auto backend = OpenWindow(*session, 1280, state);
    if (!backend) return;
    engine::DrawList frame;
    engine::BuildDrawList(session->scene(), frame);
    for (auto _ : state) backend->Present(frame);
    state.counters["skipped"] = static_cast<double>(backend->skippedFrames());
}
BENCHMARK(BM_PresentUnchangedFrame)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
