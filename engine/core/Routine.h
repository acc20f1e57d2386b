#pragma once

#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// A delayed routine: a coroutine that belongs to a component and waits with `co_await Wait(s)` in
// scaled time or `co_await WaitRealtime(s)` in real time. A routine function returns Routine; hand
// it to Component::StartCoroutine, which runs it at once up to its first wait. The scene resumes it
// when its time has come and ends it when its component's object is hidden or destroyed.
class Routine {
  public:
    struct promise_type {
        float waitSeconds = 0.0f;
        bool realtime = false;

        // Routine frames come from a free list of their own, so that starting a routine (a label
        // that hides itself after two seconds) costs no heap allocation once one of its size ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (the scene's scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_{};
};

// Awaitable: suspends the routine for `seconds` of scaled game time (follows the time scale).
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
        handle.promise().realtime = false;
    }
    void await_resume() const noexcept {}
};

// Awaitable: suspends the routine for `seconds` of real time (ignores the time scale).
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
        handle.promise().realtime = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
