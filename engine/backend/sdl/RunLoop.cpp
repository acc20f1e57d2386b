#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RunLoopStats RunLoop(Scene& scene, Backend& backend, const RunLoopOptions& options) {
    RunLoopStats stats;
    // Pointer events mean nothing without the interface's handling of them.
    if (scene.GetSystem<UiSystem>() == nullptr) scene.AddSystem<UiSystem>();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double tickCounts = frequency * Time::tickSeconds;
    const int catchUp = std::max(1, options.maxCatchUpTicks);
    const uint64_t start = SDL_GetPerformanceCounter();
    // The tick timeline in counter units; a double keeps 1/60 s exact over hours of play.
    double nextTick = static_cast<double>(start);
    DrawList frame;

    auto done = [&] {
        return backend.QuitRequested() || scene.quitRequested() ||
               (options.maxTicks != 0 && stats.ticks >= options.maxTicks);
    };
    while (!done()) {
        if (backend.Suspended()) {
            // In the background nothing ticks; events (a restore, a close) wake the loop.
            backend.WaitForEvents(0.25);
            backend.PumpEvents(scene);
            nextTick = static_cast<double>(SDL_GetPerformanceCounter());
            continue;
        }
        double now = static_cast<double>(SDL_GetPerformanceCounter());
        if (now < nextTick) {
            // Sleep the rest of the way to the next tick; the timeline is anchored, so a sleep that
            // wakes a little late does not shift later ticks.
            const double seconds = (nextTick - now) / frequency;
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            continue;
        }
        int ran = 0;
        while (now >= nextTick && ran < catchUp && !done()) {
            backend.PumpEvents(scene);
            if (backend.Suspended() || done()) break;
            scene.Tick();
            ++stats.ticks;
            ++ran;
            nextTick += tickCounts;
        }
        now = static_cast<double>(SDL_GetPerformanceCounter());
        if (now >= nextTick + tickCounts) {
            // Still behind after catching up (a stall, a debugger): give the backlog up.
            stats.droppedTicks += static_cast<uint64_t>((now - nextTick) / tickCounts);
            nextTick = now + tickCounts;
        }
        if (ran == 0) continue;
        BuildDrawList(scene, frame);
        backend.Present(frame);
        ++stats.presents;
        if (stats.firstPresentSeconds < 0.0) {
            stats.firstPresentSeconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        }
    }
    return stats;
}

}  // namespace engine
