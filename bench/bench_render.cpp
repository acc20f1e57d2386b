// Drawing the real main scene: building the frame's draw list with its digest (what every tick costs,
// drawn or not), and drawing a changed frame into a window on SDL's offscreen driver (what a tick
// costs when something moved), on each renderer. The window benchmarks report the CPU time of the
// whole process per frame (`process_us`), renderer threads included: a GL driver that rasterises in
// software does its work on threads of its own, which the benchmark's own thread time misses. Run:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench/bench_render --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSession.h"
#include "engine/core/ObjectPath.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"

#ifdef STICKGUARD_HAVE_SDL
#include "engine/backend/sdl/SdlBackend.h"
#endif

namespace {

// The main scene as a returning player sees it: the first start's welcome panel closed.
std::unique_ptr<stickguard::GameSession> StartSession() {
    auto session = StartBenchSession();
    session->Tick(120);
    if (engine::GameObject* close = engine::FindPath(session->scene(), "welcomePanel/closeButton")) {
        if (auto* button = close->GetComponent<engine::Button>()) button->Click();
    }
    session->Tick(60);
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
// Measures the whole process's CPU time over the benchmark loop: construct before it, Report after.
struct ProcessCpu {
    double start = ProcessCpuSeconds();
    void Report(benchmark::State& state) const {
        if (state.iterations() == 0) return;
        state.counters["process_us"] =
            1e6 * (ProcessCpuSeconds() - start) / static_cast<double>(state.iterations());
    }
};

// A 16:9 window of the given width without sound; none (the benchmark skipped) when it cannot open.
// The renderer is the one RendererChoice::Auto picks unless the benchmark asks for one.
std::unique_ptr<engine::SdlBackend> OpenWindow(
    stickguard::GameSession& session, int width, benchmark::State& state,
    engine::RendererChoice renderer = engine::RendererChoice::Auto) {
    engine::SdlBackendOptions options;
    options.renderer = renderer;
    options.windowWidth = width;
    options.windowHeight = width * 9 / 16;
    options.contentDir = session.contentDir();
    options.audio = false;
    std::string error;
    auto backend = engine::SdlBackend::Create(options, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

// A window of the given size; each iteration presents the frame drawn in full. Args: window width
// (16:9), renderer (0 software, 1 GPU).
void BM_PresentChangedFrame(benchmark::State& state) {
    auto session = StartSession();
    const auto renderer =
        state.range(1) == 0 ? engine::RendererChoice::Software : engine::RendererChoice::Gpu;
    auto backend = OpenWindow(*session, static_cast<int>(state.range(0)), state, renderer);
    if (!backend) return;
    engine::DrawList frame;
    engine::BuildDrawList(session->scene(), frame);
    backend->Present(frame);
    const ProcessCpu cpu;
    for (auto _ : state) {
        backend->Invalidate();
        backend->Present(frame);
    }
    cpu.Report(state);
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames());
    state.SetLabel(backend->softwareRendering() ? "software" : "gpu");
}
BENCHMARK(BM_PresentChangedFrame)
    ->ArgsProduct({{768, 1280, 1920}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The camera following a thrown weapon during a series, as after a jump: each iteration the camera
// takes a step and the frame is built and presented. Arg: 0 along the ground (the weapon jumped
// behind the stickman; the sky stays put on screen), 1 down from the sky (the sky sinks by half).
void BM_PresentFollowingCamera(benchmark::State& state) {
    auto session = StartSession();
    stickguard::Game::Instance->StartGame();
    session->Tick(30);
    auto backend = OpenWindow(*session, 1440, state, engine::RendererChoice::Software);
    if (!backend) return;
    engine::Camera& camera = session->scene().camera();
    const bool down = state.range(0) == 1;
    const engine::Vec3 start = camera.position;
    engine::DrawList frame;
    engine::BuildDrawList(session->scene(), frame);
    backend->Present(frame);
    const uint64_t partialBefore = backend->partialFrames();
    const uint64_t drawnBefore = backend->presentedFrames();
    int step = 0;
    const ProcessCpu cpu;
    for (auto _ : state) {
        // Sixty steps of a throw's speed one way, then back, so that the view stays near the stickman.
        step = (step + 1) % 120;
        const float travelled = 0.2f * static_cast<float>(step < 60 ? step : 120 - step);
        camera.position = down ? engine::Vec3{start.x, start.y + 12.0f - travelled, start.z}
                               : engine::Vec3{start.x - 12.0f + travelled, start.y, start.z};
        engine::BuildDrawList(session->scene(), frame);
        backend->Present(frame);
    }
    cpu.Report(state);
    camera.position = start;
    const double drawn = static_cast<double>(backend->presentedFrames() - drawnBefore);
    state.counters["in_part"] =
        drawn > 0.0 ? static_cast<double>(backend->partialFrames() - partialBefore) / drawn : 0.0;
    state.SetLabel(down ? "down from the sky" : "along the ground");
}
BENCHMARK(BM_PresentFollowingCamera)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A series as it is played in a 1440x810 window on the software renderer: the shield control is
// pressed whenever it can be, so every weapon is blocked (effects, the money swelling, the next
// weapon) and the series never ends; each iteration is one tick, its frame built and presented.
// After a warm-up in which every picture of the series has been drawn once, a steady series
// rasterises nothing (`rasterisations`, counted over the measurement); `text_renders` counts the
// texts rendered (the money's new values and the like), `texture_mb` what the caches hold at the end.
void BM_PresentSeries(benchmark::State& state) {
    auto session = StartSession();
    stickguard::Game& game = *stickguard::Game::Instance;
    // Weapons fly straight, so that the measurement repeats.
    stickguard::PlayerStats::Instance->otherUpgradesUnlock[1] = 0;
    auto backend = OpenWindow(*session, 1440, state, engine::RendererChoice::Software);
    if (!backend) return;
    engine::Button* shield = nullptr;
    if (engine::GameObject* control = game.shieldButton.Get())
        shield = control->GetComponent<engine::Button>();
    if (shield == nullptr) {
        state.SkipWithError("no shield control");
        return;
    }
    engine::DrawList frame;
    auto tick = [&] {
        if (shield->interactable && shield->gameObject().activeInHierarchy()) shield->Click();
        session->Tick();
        engine::BuildDrawList(session->scene(), frame);
        backend->Present(frame);
    };
    game.StartGame();
    for (int i = 0; i < 1200; ++i) tick();
    const uint64_t rasterisedBefore = backend->cacheStats().rasterisations;
    const uint64_t renderedBefore = backend->cacheStats().textRenders;
    const uint64_t drawnBefore = backend->presentedFrames();
    const ProcessCpu cpu;
    for (auto _ : state) tick();
    cpu.Report(state);
    if (!game.spawnedStickmen) state.SkipWithError("the series ended during the measurement");
    state.counters["rasterisations"] =
        static_cast<double>(backend->cacheStats().rasterisations - rasterisedBefore);
    state.counters["text_renders"] = static_cast<double>(backend->cacheStats().textRenders - renderedBefore);
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames() - drawnBefore);
    state.counters["texture_mb"] = static_cast<double>(backend->cacheStats().bytes) / (1 << 20);
}
// A fixed count of ticks, fewer than a held series lasts, however fast they are drawn.
BENCHMARK(BM_PresentSeries)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The window at the menu with a panel open, as a player leaves it: each iteration is one tick, its
// frame built and presented (an unchanged frame is skipped). Arg: the menu entry pressed.
const char* const kPanelEntries[] = {"shopButton", "statisticButton", "trainingButton", "settingsButton",
                                     "cloudButton"};
void BM_PresentPanelOpen(benchmark::State& state) {
    auto session = StartSession();
    const char* entry = kPanelEntries[state.range(0)];
    stickguard::PlayerStats::Instance->playerLevel = 20;  // every entry of the menu row is open
    session->Tick(2);
    auto backend = OpenWindow(*session, 1440, state, engine::RendererChoice::Software);
    if (!backend) return;
    engine::GameObject* control = engine::FindPath(session->scene(), entry);
    auto* button = control != nullptr ? control->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr || !button->Click()) {
        state.SkipWithError((std::string("cannot press ") + entry).c_str());
        return;
    }
    engine::DrawList frame;
    auto tick = [&] {
        session->Tick();
        engine::BuildDrawList(session->scene(), frame);
        backend->Present(frame);
    };
    for (int i = 0; i < 120; ++i) tick();
    const uint64_t drawnBefore = backend->presentedFrames();
    const ProcessCpu cpu;
    for (auto _ : state) tick();
    cpu.Report(state);
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames() - drawnBefore);
    state.SetLabel(entry);
}
BENCHMARK(BM_PresentPanelOpen)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A fight in the window that never ends (the enemy's blows do no harm, the player's never finish
// it): each iteration is one tick, its frame built and presented.
void BM_PresentFight(benchmark::State& state) {
    auto session = StartSession();
    auto backend = OpenWindow(*session, 1440, state, engine::RendererChoice::Software);
    if (!backend) return;
    const auto fight = StartEndlessFight(state, *session);
    if (!fight) return;
    engine::DrawList frame;
    auto tick = [&] {
        fight->Keep();
        session->Tick();
        engine::BuildDrawList(session->scene(), frame);
        backend->Present(frame);
    };
    for (int i = 0; i < 600; ++i) tick();
    const uint64_t rasterisedBefore = backend->cacheStats().rasterisations;
    const uint64_t drawnBefore = backend->presentedFrames();
    const ProcessCpu cpu;
    for (auto _ : state) tick();
    cpu.Report(state);
    if (!fight->Running()) state.SkipWithError("the fight ended during the measurement");
    state.counters["rasterisations"] =
        static_cast<double>(backend->cacheStats().rasterisations - rasterisedBefore);
    state.counters["drawn"] = static_cast<double>(backend->presentedFrames() - drawnBefore);
}
BENCHMARK(BM_PresentFight)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A label that counts, as the money does: only its region is drawn again. Arg: renderer (0
// software, 1 GPU).
void BM_PresentCountingLabel(benchmark::State& state) {
    auto session = StartSession();
    const auto renderer =
        state.range(0) == 0 ? engine::RendererChoice::Software : engine::RendererChoice::Gpu;
    auto backend = OpenWindow(*session, 1280, state, renderer);
    if (!backend) return;
    engine::DrawList frame;
    engine::BuildDrawList(session->scene(), frame);
    backend->Present(frame);
    const ProcessCpu cpu;
    for (auto _ : state) {
        for (engine::DrawItem& item : frame.items) {
            if (item.kind == engine::DrawKind::Text) {
                // Two revisions take turns, so both stay cached and only the drawing is measured.
                item.textRevision ^= 1u << 30;
                break;
            }
        }
        backend->Present(frame);
    }
    cpu.Report(state);
    state.counters["in_part"] = static_cast<double>(backend->partialFrames());
    state.SetLabel(backend->softwareRendering() ? "software" : "gpu");
}
BENCHMARK(BM_PresentCountingLabel)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
