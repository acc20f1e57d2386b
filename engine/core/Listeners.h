#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners: what a widget event holds (a Button's onClick, a Slider's onValueChanged).
// Code adds listeners with AddListener; the screen loader binds the methods that data names.
//
// Invoke calls the listeners in the order they were added, without allocating, and stays sound
// whatever a listener does meanwhile: one added during the call first runs at the next Invoke, one
// removed before its turn is skipped, and a list destroyed during the call (its object torn down)
// stops calling; the listener that was running is kept alive until it returns.
template <class... Args>
class Listeners {
  public:
    using Function = std::function<void(Args...)>;
    // Names one added listener for RemoveListener; 0 names none.
    using Id = uint64_t;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners() {
        for (Call* call = calls_; call != nullptr; call = call->outer) {
            call->alive = false;
            // A listener running in several nested calls is kept by the outermost, which ends last.
            Call* keeper = call;
            for (Call* outer = call->outer; outer != nullptr; outer = outer->outer) {
                if (outer->index == call->index) keeper = outer;
            }
            if (call->index < entries_.size() && entries_[call->index].function)
                keeper->running = std::move(entries_[call->index].function);
        }
    }

    Id AddListener(Function function) {
        entries_.push_back({++lastId_, std::make_unique<Function>(std::move(function))});
        return lastId_;
    }
    void RemoveListener(Id id) {
        for (Entry& entry : entries_) {
            if (entry.id == id) Remove(entry);
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& entry : entries_) Remove(entry);
        Compact();
    }

    // The number of listeners that the next Invoke calls.
    size_t size() const {
        size_t count = 0;
        for (const Entry& entry : entries_) count += entry.id != 0 ? 1 : 0;
        return count;
    }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        Call call(*this);
        const size_t count = entries_.size();
        for (call.index = 0; call.index < count; ++call.index) {
            Entry& entry = entries_[call.index];
            if (entry.id == 0 || !*entry.function) continue;
            // Through the pointer: the entry may move when a listener adds another, its function
            // never does.
            Function& function = *entry.function;
            function(args...);
            if (!call.alive) return;
        }
    }

  private:
    struct Entry {
        Id id = 0;  // 0 once removed
        std::unique_ptr<Function> function;
    };
    // One Invoke under way, on its own stack frame; nested ones chain. Leaving it (also by an
    // exception) unchains it, unless the list is gone by then.
    struct Call {
        explicit Call(Listeners& owner) : list(owner), outer(owner.calls_) { owner.calls_ = this; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call() {
            if (!alive) return;
            list.calls_ = outer;
            list.Compact();
        }
        Listeners& list;
        Call* outer = nullptr;
        size_t index = 0;
        bool alive = true;
        std::unique_ptr<Function> running;  // the running listener, should the list be destroyed
    };

    void Remove(Entry& entry) { entry.id = 0; }
    // Drops removed entries once no Invoke walks the list.
    void Compact() {
        if (calls_ != nullptr) return;
        std::erase_if(entries_, [](const Entry& entry) { return entry.id == 0; });
    }

    std::vector<Entry> entries_;
    Call* calls_ = nullptr;
    Id lastId_ = 0;
};

}  // namespace engine
