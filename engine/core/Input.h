#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t {
    Escape,
    Space,
    Enter,
    F11,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Copy,   // Ctrl+C (Ctrl+Insert): the focused text field's text to the clipboard
    Paste,  // Ctrl+V (Shift+Insert): the clipboard's text into the focused text field
    Count
};

enum class PointerPhase : uint8_t { Move, Down, Up };

// A pointer event in canvas reference pixels (origin at the canvas centre, y up). Mouse and touch
// both arrive as pointer events; `pointerId` tells them apart (0 the mouse, 1 and up one finger
// each), so that a second finger does not end the first one's press.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position{};
    uint8_t pointerId = 0;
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
    // Takes back a key press of this tick: a focused text field keeps Space and Enter for itself.
    void ConsumeKeyDown(Key key) { keysDown_[static_cast<int>(key)] = false; }

    // Text typed during this tick (UTF-8), for the focused text field.
    void AddTypedText(std::string_view text) { typedText_.append(text.data(), text.size()); }
    const std::string& typedText() const { return typedText_; }

    // Mouse wheel turns of this tick, in notches: y > 0 away from the player (scrolls up), x > 0 to
    // the right. The interface scrolls the view under the pointer by them.
    void AddWheel(Vec2 notches) {
        wheel_.x += notches.x;
        wheel_.y += notches.y;
    }
    Vec2 wheel() const { return wheel_; }

    void PushPointer(PointerEvent event) { pointerEvents_.push_back(event); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    void SetPointerPosition(Vec2 position) { pointerPosition_ = position; }
    bool pointerInside() const { return pointerInside_; }
    void SetPointerInside(bool inside) { pointerInside_ = inside; }

    // Whether anything arrived during this tick: a key press, a pointer event or typed text.
    bool HadEvents() const {
        for (bool down : keysDown_) {
            if (down) return true;
        }
        return !pointerEvents_.empty() || !typedText_.empty();
    }

    // Called by the scene at the end of every tick.
    void EndTick() {
        for (bool& down : keysDown_) down = false;
        pointerEvents_.clear();
        typedText_.clear();
        wheel_ = {};
    }

  private:
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysHeld_[static_cast<int>(Key::Count)] = {};
    std::vector<PointerEvent> pointerEvents_;
    std::string typedText_;
    Vec2 wheel_{};
    Vec2 pointerPosition_{};
    bool pointerInside_ = false;
};

}  // namespace engine
