#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t { Escape, Space, Enter, F11, Count };

enum class PointerPhase : uint8_t { Move, Down, Up };

// A pointer event in canvas reference pixels (origin at the canvas centre, y up). Mouse and touch
// both arrive as pointer events.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position{};
};

// What the backend delivered for the current tick. Keys that went down are remembered until the end
// of the tick, so every Update of the tick sees them; pointer events are consumed by the interface.
class Input {
public:
    bool GetKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    bool GetKey(Key key) const { return keysHeld_[static_cast<int>(key)]; }
    void PressKey(Key key) {
        keysDown_[static_cast<int>(key)] = true;
        keysHeld_[static_cast<int>(key)] = true;
    }
    void ReleaseKey(Key key) { keysHeld_[static_cast<int>(key)] = false; }

    void PushPointer(PointerEvent event) { pointerEvents_.push_back(event); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    void SetPointerPosition(Vec2 position) { pointerPosition_ = position; }
    bool pointerInside() const { return pointerInside_; }
    void SetPointerInside(bool inside) { pointerInside_ = inside; }

    // Called by the scene at the end of every tick.
    void EndTick() {
        for (bool& down : keysDown_) down = false;
        pointerEvents_.clear();
    }

private:
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysHeld_[static_cast<int>(Key::Count)] = {};
    std::vector<PointerEvent> pointerEvents_;
    Vec2 pointerPosition_{};
    bool pointerInside_ = false;
};

}  // namespace engine
