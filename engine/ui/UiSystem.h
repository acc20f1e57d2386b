#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace engine {

// What lies under a canvas point: the control that takes the pointer there, if any, and whether an
// interface element is there at all.
struct UiHit {
    GameObject* control = nullptr;     // the topmost interactable control under the point, or none
    bool overUi = false;               // any interface element is under the point, usable or not
    ScrollView* scrollView = nullptr;  // the innermost scroll view whose box holds the point, or none
};

// The interface's pointer and keyboard handling, a SceneSystem: add it once with
// scene.AddSystem<UiSystem>(). At the start of every tick (BeginTick, before any game code) it turns
// the tick's pointer events into the widgets' behaviour:
//
//   Button      hovered while the mouse is over it; pressed from a pointer-down on it for as long as
//               that pointer stays over it; clicked (Button::Click) when the pointer goes up on it,
//               or at the pointer-down already when its clickOnPress is set.
//   Slider      a pointer-down on it sets the value under the pointer and drags it until the pointer
//               goes up.
//   Toggle      flips on a click, like a button.
//   InputField  a pointer-down on it gives it the focus, a pointer-down anywhere else takes it away
//               (onEndEdit); while focused it takes the typed text, Backspace and Enter (which
//               submits, onSubmit, and ends the edit), and those keys are taken out of the tick's
//               input so that typing a space does not also work a keyboard shortcut. Escape ends
//               the edit too, without a submit. Copy (Ctrl+C) puts its text on the scene's
//               clipboard, Paste (Ctrl+V) adds the clipboard's text; a read-only field takes the
//               focus and copies, but its text stays as it is.
//   ScrollView  the wheel scrolls the view under the pointer; a pointer that goes down in a view and
//               moves more than kDragThreshold drags its content (and the control it went down on
//               is released without a click); the arrow keys scroll by the view's keyStep, Page
//               Up/Down by a view's height, Home and End to either end, in the view under the
//               pointer or else the topmost view shown.
//
// Hit rules: what is drawn last is on top. Nothing under a scroll view is hit outside its box. The pointer
// reaches the topmost control that is visible and interactable; an Image that is a raycast target and belongs
// to no control (a panel) stops it; a control that is switched off lets it through to what lies below. A
// control's children (an icon, a caption) count as the control. Texts are not raycast targets. A subtree
// faded out entirely by a CanvasGroup is not hit.
//
// The game reads `pointerDowns()` to react to taps on the world: each down of this tick with
// whether it landed on an interface element.
class UiSystem final : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}

    void BeginTick() override;

    // How far (canvas reference pixels) a pointer moves in a scroll view before it drags it.
    static constexpr float kDragThreshold = 12.0f;

    struct PointerDown {
        Vec2 position{};  // canvas reference pixels
        bool overUi = false;
        uint8_t pointerId = 0;
    };
    // The pointer-downs of the current tick, in order (cleared at the start of the next tick).
    const std::vector<PointerDown>& pointerDowns() const { return downs_; }
    // Whether the most recent pointer-down (of this tick or an earlier one) hit an interface element.
    bool lastDownHitUi() const { return lastDownHitUi_; }
    Vec2 lastDownPosition() const { return lastDownPosition_; }

    // The field that has the focus, or none.
    InputField* focusedField() const { return focused_.Get(); }
    // Moves the focus; none clears it. The field losing the focus gets onEndEdit.
    void SetFocus(InputField* field);
    // Ends the focused field's edit as Enter (Submit: onSubmit, then onEndEdit) or Escape does.
    enum class EditEnd { Submit, Cancel };
    void EndEdit(EditEnd end);

    // The hit test at a canvas point, under the rules above.
    UiHit HitTest(Vec2 point) const;

  private:
    void HandleEvent(const PointerEvent& event);
    void UpdateHover();
    void ReleasePress();
    void DragSlider(Slider& slider, Vec2 point);
    void HandleKeyboard();
    void HandleScrolling();
    void DragScroll(const PointerEvent& event);
    ScrollView* TopmostScrollView() const;

    Scene& scene_;
    std::vector<PointerDown> downs_;
    mutable std::vector<GameObject*> canvases_;  // scratch, reused every tick
    bool lastDownHitUi_ = false;
    Vec2 lastDownPosition_{};

    // The pointer that is pressing, and what it pressed.
    bool pressing_ = false;
    uint8_t pressPointer_ = 0;
    Ref<GameObject> pressTarget_;
    Ref<Button> pressedButton_;
    Ref<Slider> dragging_;
    Ref<Button> hoveredButton_;
    // Where the pointer was when the hover was last worked out, and the ticks since.
    Vec2 hoverPoint_{};
    bool hoverInside_ = false;
    int hoverTicks_ = 0;
    Ref<InputField> focused_;

    // A pointer that went down in a scroll view, and whether it has started dragging it.
    Ref<ScrollView> scrollCandidate_;
    uint8_t scrollPointer_ = 0;
    bool scrollDragging_ = false;
    Vec2 scrollStartPoint_{};
    Vec2 scrollStartOffset_{};
};

}  // namespace engine
