#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Backend;
class Scene;

// The game in a browser page. A page cannot block: the browser calls the loop once per animation
// frame while the game moves, and the loop runs the ticks that fell due at 60 ticks a second of real time,
// pumping the backend's events before each, then builds and presents the frame (a backend skips a frame that
// did not change). After a stall (a tab in the background, a slow phone) it catches up at most
// `maxCatchUpTicks` ticks and gives the rest up, as the desktop loop does.
//
// A quiet scene rests as on the desktop: once the picture has not changed for `quietTicks` ticks, the
// loop asks the browser for no animation frames but for one timeout, until the next routine,
// invocation or timed destruction the scene has scheduled is due or `maxRestSeconds` have passed; an
// input event on the page ends the rest at the next animation frame. Then every tick that fell due runs
// back to back, so game time comes out as if each had run on time.
//
// The page's life: when the page is hidden (another tab, the phone's home screen, the screen off) the
// backend's events are pumped at once, so the game hears OnApplicationPause(true) and saves while the
// page can still run code, and nothing ticks until it is shown again. When the page is closed or
// reloaded, `onClosing` runs once (the host sends the quit notification, which saves) and the loop
// stops. A scene or backend that asks to quit ends the loop the same way.
struct PageLoopOptions {
    int maxCatchUpTicks = 4;
    int quietTicks = 10;
    double maxRestSeconds = 0.25;
    // After a frame that looked as the one before, the ticks of this many ticks' time run together
    // on one timeout (an input event still wakes the loop at once).
    int unchangedBatchTicks = 3;
};

struct PageLoopHooks {
    std::function<void()> onClosing;
    // After every frame that ran ticks and after the page was hidden: the host keeps what changed.
    std::function<void()> afterFrame;
};

// Counts for diagnostics and the page's figures (read from the page through PageLoopCounts).
struct PageLoopStats {
    uint64_t ticks = 0;
    uint64_t presents = 0;
    uint64_t restingFrames = 0;  // calls during a rest that found nothing to do
    uint64_t droppedTicks = 0;
    double firstPresentMs = -1.0;  // from the page's navigation start to the first Present
};

// Starts the loop and returns at once; the browser drives it from then on. One loop per page.
void RunInPage(Scene& scene, Backend& backend, PageLoopHooks hooks, const PageLoopOptions& options = {});
const PageLoopStats& PageLoopCounts();

}  // namespace engine
