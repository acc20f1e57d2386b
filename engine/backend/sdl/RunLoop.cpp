#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
    // Rest bookkeeping: the digest of the last frame built, how many ticks it has stayed the same,
    // and whether the loop has just waited (so the ticks that fell due meanwhile all run now).
    uint64_t lastDigest = 0;
    int unchangedTicks = 0;
    bool resting = false;
    double restUntil = 0.0;
    bool afterRest = false;
    while (!done()) {
        if (backend.Suspended()) {
            // In the background nothing ticks; events (a restore, a close) wake the loop.
            backend.WaitForEvents(0.25);
            backend.PumpEvents(scene);
            nextTick = static_cast<double>(SDL_GetPerformanceCounter());
            resting = false;
            unchangedTicks = 0;
            continue;
        }
        double now = static_cast<double>(SDL_GetPerformanceCounter());
        if (resting) {
            // Until an event arrives or something the scene scheduled is due.
            if (now < restUntil) backend.WaitForEvents((restUntil - now) / frequency);
            resting = false;
            afterRest = true;
            ++stats.rests;
            continue;
        }
        if (now < nextTick) {
            // Sleep the rest of the way to the next tick; the timeline is anchored, so a sleep that
            // wakes a little late does not shift later ticks.
            const double seconds = (nextTick - now) / frequency;
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            continue;
        }
        int ran = 0;
        if (afterRest) {
            // Every tick that fell due during the rest, the events pumped before the last one, which
            // is when they arrived.
            afterRest = false;
            uint64_t due = static_cast<uint64_t>((now - nextTick) / tickCounts) + 1;
            if (options.maxTicks != 0) due = std::min(due, options.maxTicks - stats.ticks);
            for (uint64_t i = 0; i < due && !done(); ++i) {
                if (i + 1 == due) {
                    backend.PumpEvents(scene);
                    if (backend.Suspended() || done()) break;
                }
                scene.Tick();
                ++stats.ticks;
                ++ran;
                nextTick += tickCounts;
                if (i + 1 < due) ++stats.restedTicks;
            }
        } else {
            while (now >= nextTick && ran < catchUp && !done()) {
                backend.PumpEvents(scene);
                if (backend.Suspended() || done()) break;
                scene.Tick();
                ++stats.ticks;
                ++ran;
                nextTick += tickCounts;
            }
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
        const uint64_t digest = frame.Digest();
        unchangedTicks = digest == lastDigest && stats.presents > 1 ? unchangedTicks + ran : 0;
        lastDigest = digest;
        if (options.restWhenQuiet && unchangedTicks >= options.quietTicks) {
            // Rest until the tick in which the next scheduled thing is due, or the longest rest.
            const double seconds = scene.SecondsUntilScheduled();
            const double ticksAway = std::ceil(std::min(seconds, 3600.0) / Time::tickSeconds - 1e-6);
            const double dueAt = nextTick + std::max(0.0, ticksAway - 1.0) * tickCounts;
            restUntil = std::min(dueAt, now + options.maxRestSeconds * frequency);
            resting = restUntil > nextTick;
        }
    }
    return stats;
}

}  // namespace engine
