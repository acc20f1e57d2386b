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

class PageLoop {
  public:
    PageLoop(Scene& scene, Backend& backend, PageLoopHooks hooks, const PageLoopOptions& options)
        : scene_(scene), backend_(backend), hooks_(std::move(hooks)), options_(options) {}

    void Start() {
        nextTick_ = emscripten_get_now();
        emscripten_set_visibilitychange_callback(this, false, &PageLoop::VisibilityChanged);
        emscripten_set_main_loop_arg(&PageLoop::Frame, this, 0, false);
    }

    // The page is going away (closed, reloaded, left): the host's last word, once.
    void Close() {
        if (closed_) return;
        closed_ = true;
        emscripten_cancel_main_loop();
        if (hooks_.onClosing) hooks_.onClosing();
    }

    // A page kept in the browser's back-forward cache may come back: it is only hidden then.
    void Hide() { PumpNow(); }

    const PageLoopStats& stats() const { return stats_; }

  private:
    static void Frame(void* self) { static_cast<PageLoop*>(self)->RunFrame(); }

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

    void RunFrame() {
        if (closed_) return;
        if (Done()) {
            Close();
            return;
        }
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
        unchangedTicks_ = digest == lastDigest_ && stats_.presents > 1 ? unchangedTicks_ + ran : 0;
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
