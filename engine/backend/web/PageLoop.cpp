#include "engine/backend/web/PageLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/Backend.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr double kTickMs = Time::tickSeconds * 1000.0;

// The browser calls the loop: on the next animation frame while the game moves, after a timeout while
// it rests (a resting page then costs a few wake-ups a second instead of sixty), and at once on the next
// animation frame when an input event arrives during a rest. `_stickguard_frame` answers how long it
// wants to wait: 0 for the next animation frame, more for a timeout in milliseconds, less to stop.
// clang-format off
EM_JS(void, StartBrowserLoop, (), {
    var loop = {frame : 0, timer : 0, run : function(){loop.frame = 0;
    loop.timer = 0;
    var wait = Module["_stickguard_frame"]();
    if (wait < 0) return;
    if (wait > 0) {
        loop.timer = setTimeout(loop.run, wait);
    } else {
        loop.frame = requestAnimationFrame(loop.run);
    }
        },
        wake : function() {
    if (!loop.timer) return;
    clearTimeout(loop.timer);
    loop.timer = 0;
    loop.frame = requestAnimationFrame(loop.run);
        }
};
Module["stickguardLoop"] = loop;
[
    "keydown", "keyup", "pointerdown", "pointerup", "pointermove", "touchstart", "touchmove", "touchend",
    "wheel", "resize", "focus"
]
    .forEach(function(name) { window.addEventListener(name, loop.wake, {capture : true, passive : true}); });
loop.frame = requestAnimationFrame(loop.run);
});
// clang-format on

class PageLoop {
  public:
    PageLoop(Scene& scene, Backend& backend, PageLoopHooks hooks, const PageLoopOptions& options)
        : scene_(scene), backend_(backend), hooks_(std::move(hooks)), options_(options) {}

    void Start() {
        nextTick_ = emscripten_get_now();
        emscripten_set_visibilitychange_callback(this, false, &PageLoop::VisibilityChanged);
        StartBrowserLoop();
    }

    // The page is going away (closed, reloaded, left): the host's last word, once.
    void Close() {
        if (closed_) return;
        closed_ = true;
        if (hooks_.onClosing) hooks_.onClosing();
    }

    // A page kept in the browser's back-forward cache may come back: it is only hidden then.
    void Hide() { PumpNow(); }

    const PageLoopStats& stats() const { return stats_; }

    // One call from the browser; answers how long to wait for the next (see StartBrowserLoop).
    double RunFrame() {
        if (closed_) return -1.0;
        if (Done()) {
            Close();
            return -1.0;
        }
        RunDueTicks();
        if (resting_) return std::max(1.0, restUntil_ - emscripten_get_now());
        // A picture in motion (changed in the last two frames) is drawn in step with the display. One
        // that stays, or changes now and then (a wind puff drifting at the menu), needs no animation
        // frames: the next ticks come together on one timeout, which costs the browser far less.
        if (changedStreak_ < 2)
            return std::max(1.0,
                            nextTick_ + kTickMs * (options_.unchangedBatchTicks - 1) - emscripten_get_now());
        return 0.0;
    }

  private:
    static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        // The backend's own handler ran first and queued the change; pumping now lets the game pause
        // and save while the page still runs code (a hidden page gets no animation frames).
        if (event->hidden) static_cast<PageLoop*>(self)->PumpNow();
        return false;
    }

    void PumpNow() {
        if (closed_) return;
        backend_.PumpEvents(scene_);
        if (backend_.Suspended()) suspended_ = true;
        if (hooks_.afterFrame) hooks_.afterFrame();
    }

    bool Done() const { return backend_.QuitRequested() || scene_.quitRequested(); }

    void RunDueTicks() {
        if (backend_.Suspended()) {
            backend_.PumpEvents(scene_);
            if (backend_.Suspended()) return;
        }
        double now = emscripten_get_now();
        if (suspended_ && !backend_.Suspended()) {
            // Back from the background: the game settles the time away itself; no ticks are owed.
            suspended_ = false;
            resting_ = false;
            unchangedTicks_ = 0;
            changedStreak_ = 0;
            nextTick_ = now;
        }
        int ran = 0;
        if (resting_) {
            if (now < restUntil_ && !backend_.EventsPending()) {
                ++stats_.restingFrames;
                return;
            }
            resting_ = false;
            // Every tick that fell due during the rest, the events pumped before the last one.
            const auto due = static_cast<int64_t>(std::floor((now - nextTick_) / kTickMs)) + 1;
            for (int64_t i = 0; i < due && !Done(); ++i) {
                if (i + 1 == due) {
                    backend_.PumpEvents(scene_);
                    if (backend_.Suspended() || Done()) break;
                }
                scene_.Tick();
                ++stats_.ticks;
                ++ran;
                nextTick_ += kTickMs;
            }
        } else {
            while (now >= nextTick_ && ran < options_.maxCatchUpTicks && !Done()) {
                backend_.PumpEvents(scene_);
                if (backend_.Suspended() || Done()) break;
                scene_.Tick();
                ++stats_.ticks;
                ++ran;
                nextTick_ += kTickMs;
            }
        }
        if (now >= nextTick_ + kTickMs) {
            // Still behind after catching up: give the backlog up.
            stats_.droppedTicks += static_cast<uint64_t>((now - nextTick_) / kTickMs);
            nextTick_ = now + kTickMs;
        }
        if (ran == 0) return;
        if (hooks_.afterFrame) hooks_.afterFrame();
        BuildDrawList(scene_, frame_);
        backend_.Present(frame_);
        ++stats_.presents;
        if (stats_.firstPresentMs < 0.0) stats_.firstPresentMs = emscripten_get_now();
        const uint64_t digest = frame_.Digest();
        const bool changed = digest != lastDigest_ || stats_.presents == 1;
        changedStreak_ = changed ? changedStreak_ + 1 : 0;
        unchangedTicks_ = changed ? 0 : unchangedTicks_ + ran;
        lastDigest_ = digest;
        if (unchangedTicks_ >= options_.quietTicks) {
            // Rest until the tick in which the next scheduled thing is due, or the longest rest.
            const double seconds = scene_.SecondsUntilScheduled();
            const double ticksAway = std::ceil(std::min(seconds, 3600.0) / Time::tickSeconds - 1e-6);
            const double dueAt = nextTick_ + std::max(0.0, ticksAway - 1.0) * kTickMs;
            restUntil_ = std::min(dueAt, now + options_.maxRestSeconds * 1000.0);
            resting_ = restUntil_ > nextTick_;
        }
    }

    Scene& scene_;
    Backend& backend_;
    PageLoopHooks hooks_;
    PageLoopOptions options_;
    PageLoopStats stats_;
    DrawList frame_;
    double nextTick_ = 0.0;
    uint64_t lastDigest_ = 0;
    int unchangedTicks_ = 0;
    bool resting_ = false;
    double restUntil_ = 0.0;
    int changedStreak_ = 0;  // frames in a row, up to the last, that differed from the one before
    bool suspended_ = false;
    bool closed_ = false;
};

PageLoop* gLoop = nullptr;
const PageLoopStats kNoStats;

}  // namespace

void RunInPage(Scene& scene, Backend& backend, PageLoopHooks hooks, const PageLoopOptions& options) {
    // Pointer events mean nothing without the interface's handling of them.
    if (scene.GetSystem<UiSystem>() == nullptr) scene.AddSystem<UiSystem>();
    gLoop = new PageLoop(scene, backend, std::move(hooks), options);  // lives as long as the page
    gLoop->Start();
}

const PageLoopStats& PageLoopCounts() {
    return gLoop != nullptr ? gLoop->stats() : kNoStats;
}

}  // namespace engine

// The browser's call of the loop (StartBrowserLoop): how long it should wait before the next one.
extern "C" EMSCRIPTEN_KEEPALIVE double stickguard_frame() {
    return engine::gLoop != nullptr ? engine::gLoop->RunFrame() : -1.0;
}

// Called by the page (web/page.js) when it is hidden for good or may come back from the
// back-forward cache (`persisted`).
extern "C" EMSCRIPTEN_KEEPALIVE void stickguard_page_hide(int persisted) {
    if (engine::gLoop == nullptr) return;
    if (persisted != 0) {
        engine::gLoop->Hide();
    } else {
        engine::gLoop->Close();
    }
}

// The loop's counts for the page's figures: ticks, presents, resting frames, dropped ticks, and (any
// other number) the time of the first present in milliseconds from the page's navigation start.
extern "C" EMSCRIPTEN_KEEPALIVE double stickguard_loop_count(int which) {
    const engine::PageLoopStats& stats = engine::PageLoopCounts();
    switch (which) {
        case 0:
            return static_cast<double>(stats.ticks);
        case 1:
            return static_cast<double>(stats.presents);
        case 2:
            return static_cast<double>(stats.restingFrames);
        case 3:
            return static_cast<double>(stats.droppedTicks);
        default:
            return stats.firstPresentMs;
    }
}
