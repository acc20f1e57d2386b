#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace engine {

class GameObject;

// A window onto a content object larger than its own box: the content (a child of the view, with a
// RectSize, often a layout group with fitHeight) is shown from `offset()` on, and everything under
// the view is drawn and hit only inside the view's box. The interface (UiSystem) scrolls it with
// the mouse wheel over it, by dragging it (a drag that starts on a button does not click it), and
// with the arrow, Page Up/Down, Home and End keys (the view under the pointer, else the topmost
// shown one).
class ScrollView final : public Component {
  public:
    Ref<GameObject> content;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 90.0f;  // canvas reference pixels per notch of the wheel
    float keyStep = 60.0f;    // per press of an arrow key; Page keys move one view less a key step
    Listeners<Vec2> onValueChanged;

    // How far the content is scrolled: x to the right, y downwards, from its top-left corner.
    Vec2 offset() const { return offset_; }
    // The largest offset: the content's size less the view's, never below zero.
    Vec2 MaxOffset() const;
    // Scrolls to `offset`, kept within 0..MaxOffset() on the directions the view scrolls.
    void SetOffset(Vec2 offset, Notify notify = Notify::Yes);
    void ScrollBy(Vec2 delta) { SetOffset({offset_.x + delta.x, offset_.y + delta.y}); }
    // The view's own box (RectSize), zero without one.
    Vec2 ViewSize() const;

    // Lays the content out (its layout group first, so a grown list is measured anew), keeps the
    // offset in range and places the content.
    void Update() override;
    void PlaceContent();

  private:
    Vec2 offset_{};
};

}  // namespace engine
