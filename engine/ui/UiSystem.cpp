#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Clipboard.h"

namespace engine {
namespace {

// A control that can still take the pointer: shown, not being destroyed, switched on (itself and
// every control above it).
bool Usable(GameObject* control) {
    // Null counts as unusable, so BeginTick also drops a press whose target is gone.
    if (control == nullptr || !control->activeInHierarchy() || control->IsDestroyed()) return false;
    for (GameObject* object = control; object != nullptr; object = object->parent()) {
        if (!ClassifyWidgets(*object).ControlInteractable()) return false;
    }
    return true;
}

// Typed text without control characters (a pasted newline or tab has no place in a one-line field).
std::string Printable(std::string_view typed) {
    std::string kept;
    kept.reserve(typed.size());
    for (char c : typed) {
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would
        // compare as negative and be dropped. "a\tb" becomes "ab", while accented letters pass.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept.push_back(c);
    }
    return kept;
}

}  // namespace

UiHit UiSystem::HitTest(Vec2 point) const {
    UiHit hit;
    CollectCanvases(scene_, canvases_);
    for (GameObject* canvas : canvases_) {
        // Later in drawing order is on top, so each element under the point overrules the ones before.
        WalkCanvas(*canvas, [&](const CanvasNode& node, Vec2&, Vec2&) {
            const ObjectWidgets& w = node.widgets;
            // Whatever is clipped away cannot be hit. The scroll view is noted before the element
            // test, so one with neither a control nor an image is still found.
            if (!node.InClip(point)) return;
            if (w.scrollView != nullptr && BoxContains(node.center, node.size, point))
                hit.scrollView = w.scrollView;
            const bool element = w.HasControl() || (w.image != nullptr && w.image->raycastTarget);
            if (!element || !BoxContains(node.center, node.size, point)) return;
            // Set for a switched-off control too: the pointer is over the interface even when
            // nothing there takes the press.
            hit.overUi = true;
            // With an active button, a panel over it and a switched-off button on top, the control
            // is set, cleared and then left null, so the panel still blocks.
            if (node.control == nullptr) {
                hit.control = nullptr;  // a panel: it covers whatever lies below
            } else if (node.controlInteractable) {
                hit.control = node.control;
            }
            // A control that is switched off lets the pointer through.
        });
    }
    return hit;
}

void UiSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) return;
    focused_ = Ref<InputField>(field);
    if (field != nullptr) field->focused = true;
    if (previous != nullptr) {
        previous->focused = false;
        previous->onEndEdit.Invoke(previous->text);
    }
}

void UiSystem::EndEdit(EditEnd end) {
    InputField* field = focused_.Get();
    if (field == nullptr) return;
    if (end == EditEnd::Submit) field->onSubmit.Invoke(field->text);
    // A submit listener may have moved the focus already, and ended the edit with it.
    if (focused_.Get() == field) SetFocus(nullptr);
}

// Forgets the press without clicking. The scroll candidate is left alone, because DragScroll calls
// this at the moment its drag begins.
void UiSystem::ReleasePress() {
    if (Button* button = pressedButton_.Get()) button->pressed = false;
    pressedButton_ = nullptr;
    dragging_ = nullptr;
    pressTarget_ = nullptr;
    pressing_ = false;
}

void UiSystem::DragSlider(Slider& slider, Vec2 point) {
    // The slider's box as drawn: the knob travels over the width less one knob.
    GameObject& object = slider.gameObject();
    float centerX = 0.0f;
    float width = 0.0f;
    CollectCanvases(scene_, canvases_);
    for (GameObject* canvas : canvases_) {
        WalkCanvas(*canvas, [&](const CanvasNode& node, Vec2&, Vec2&) {
            if (node.object == &object) {
                centerX = node.center.x;
                // A slider 200 by 20 has a knob of 18 and a travel of 182. Centred at x = 100, its
                // travel starts at 9, so a pointer at 100 gives the fraction 0.5. The second bound
                // keeps the knob within half of a short slider's width.
                const float knob = std::min(node.size.y * 0.9f, node.size.x * 0.5f);
                width = std::max(0.0f, node.size.x - knob);
            }
        });
    }
    // The width stays 0 when the walk does not meet the slider; the value is then kept, and the
    // division below never sees zero.
    if (width <= 0.0f) return;
    const float fraction = std::clamp((point.x - (centerX - width * 0.5f)) / width, 0.0f, 1.0f);
    slider.SetValue(slider.minValue + (slider.maxValue - slider.minValue) * fraction);
}

void UiSystem::HandleEvent(const PointerEvent& event) {
    // Goes first so that a move past the threshold can drop the press before the switch below
    // handles the same event as a press.
    DragScroll(event);
    switch (event.phase) {
        case PointerPhase::Down: {
            const UiHit hit = HitTest(event.position);
            // Every finger's press is recorded, including those that the check below keeps from
            // pressing a control.
            downs_.push_back({event.position, hit.overUi, event.pointerId});
            lastDownHitUi_ = hit.overUi;
            lastDownPosition_ = event.position;
            // A second finger does not take over the first one's press.
            if (pressing_) return;
            // Noted before the test for a control, so a drag can also start on bare content. The
            // first finger keeps the view until it is lifted.
            if (hit.scrollView != nullptr && scrollCandidate_.Get() == nullptr) {
                scrollCandidate_ = Ref<ScrollView>(hit.scrollView);
                scrollPointer_ = event.pointerId;
                scrollDragging_ = false;
                scrollStartPoint_ = event.position;
                scrollStartOffset_ = hit.scrollView->offset();
            }
            InputField* field = hit.control != nullptr ? hit.control->GetComponent<InputField>() : nullptr;
            // A press on anything but a text field passes null here and so ends editing.
            SetFocus(field);
            if (hit.control == nullptr) return;
            pressing_ = true;
            pressPointer_ = event.pointerId;
            pressTarget_ = Ref<GameObject>(hit.control);
            if (auto* button = hit.control->GetComponent<Button>()) {
                button->pressed = true;
                pressedButton_ = Ref<Button>(button);
                // Such a button has now had its click; the Up case skips it so that it does not
                // fire twice.
                if (button->clickOnPress) button->Click();
            }
            if (auto* slider = hit.control->GetComponent<Slider>()) {
                dragging_ = Ref<Slider>(slider);
                DragSlider(*slider, event.position);
                // A slider keeps the drag for itself.
                scrollCandidate_ = nullptr;
            }
            return;
        }
        case PointerPhase::Move: {
            if (!pressing_ || event.pointerId != pressPointer_) return;
            if (Slider* slider = dragging_.Get()) {
                DragSlider(*slider, event.position);
            } else if (Button* button = pressedButton_.Get()) {
                // The pressed look follows the pointer: sliding off the button lets it spring back.
                button->pressed = HitTest(event.position).control == pressTarget_.Get();
            }
            return;
        }
        case PointerPhase::Up: {
            if (!pressing_ || event.pointerId != pressPointer_) return;
            // The target and the test on it are taken before ReleasePress, which clears the
            // references they read. The release comes before the click, so handlers run with no
            // press pending.
            GameObject* target = pressTarget_.Get();
            const bool onTarget =
                target != nullptr && dragging_.Get() == nullptr && HitTest(event.position).control == target;
            ReleasePress();
            if (!onTarget) return;
            if (auto* button = target->GetComponent<Button>(); button != nullptr && !button->clickOnPress)
                button->Click();
            // Checked again because the click just above may have hidden or switched off the same
            // object.
            if (auto* toggle = target->GetComponent<Toggle>(); toggle != nullptr && Usable(target))
                toggle->Flip();
            return;
        }
    }
}

void UiSystem::DragScroll(const PointerEvent& event) {
    ScrollView* view = scrollCandidate_.Get();
    // Down is left to HandleEvent, which picks the candidate after its hit test.
    if (view == nullptr || event.pointerId != scrollPointer_ || event.phase == PointerPhase::Down) return;
    if (event.phase == PointerPhase::Up || !view->gameObject().activeInHierarchy()) {
        scrollCandidate_ = nullptr;
        scrollDragging_ = false;
        return;
    }
    // Measured from where the press began, not from the last event: from a start offset of 50, a
    // pointer 30 higher gives 80. A drag beyond the end must therefore come back over that
    // distance before the content moves again.
    const Vec2 moved{event.position.x - scrollStartPoint_.x, event.position.y - scrollStartPoint_.y};
    if (!scrollDragging_) {
        // Only directions that the view scrolls count, so a sideways slip on a vertical list
        // remains a click.
        const float along =
            std::max(view->horizontal ? std::abs(moved.x) : 0.0f, view->vertical ? std::abs(moved.y) : 0.0f);
        if (along <= kDragThreshold) return;
        scrollDragging_ = true;
        // The press becomes a drag: whatever it went down on is let go without a click.
        if (pressing_ && pressPointer_ == event.pointerId && dragging_.Get() == nullptr) ReleasePress();
    }
    // The content follows the pointer: dragging up (y grows) shows what lies further down.
    view->SetOffset({scrollStartOffset_.x - moved.x, scrollStartOffset_.y + moved.y});
}

ScrollView* UiSystem::TopmostScrollView() const {
    ScrollView* found = nullptr;
    CollectCanvases(scene_, canvases_);
    for (GameObject* canvas : canvases_) {
        WalkCanvas(*canvas, [&](const CanvasNode& node, Vec2&, Vec2&) {
            // Each view overwrites the one before, so the last in drawing order, the topmost,
            // remains.
            if (node.widgets.scrollView != nullptr) found = node.widgets.scrollView;
        });
    }
    return found;
}

void UiSystem::HandleScrolling() {
    Input& input = scene_.input();
    const Vec2 wheel = input.wheel();
    if ((wheel.x != 0.0f || wheel.y != 0.0f) && input.pointerInside()) {
        if (ScrollView* view = HitTest(input.pointerPosition()).scrollView) {
            // A view that scrolls only sideways takes the ordinary wheel sideways.
            const float across = view->vertical ? wheel.x : wheel.x - wheel.y;
            // With a step of 90, wheel.y = -1 moves a vertical view 90 down; in a view that
            // scrolls only sideways it moves 90 to the right.
            view->ScrollBy({across * view->wheelStep, view->vertical ? -wheel.y * view->wheelStep : 0.0f});
        }
    }
    const Key keys[] = {Key::Up,     Key::Down,     Key::Left, Key::Right,
                        Key::PageUp, Key::PageDown, Key::Home, Key::End};
    bool any = false;
    for (Key key : keys) any = any || input.GetKeyDown(key);
    if (!any) return;
    // The hit test runs again here because the wheel may just have moved the content.
    ScrollView* view = input.pointerInside() ? HitTest(input.pointerPosition()).scrollView : nullptr;
    if (view == nullptr) view = TopmostScrollView();
    if (view == nullptr) return;
    const float step = view->keyStep;
    const Vec2 page = view->ViewSize();
    const Vec2 far = view->MaxOffset();
    Vec2 offset = view->offset();
    if (input.GetKeyDown(Key::Up)) offset.y -= step;
    if (input.GetKeyDown(Key::Down)) offset.y += step;
    if (input.GetKeyDown(Key::Left)) offset.x -= step;
    if (input.GetKeyDown(Key::Right)) offset.x += step;
    // A page keeps one key step of the previous view in sight.
    const float pageStep = view->vertical ? std::max(step, page.y - step) : std::max(step, page.x - step);
    // A reference into `offset`, so the keys below change the view's main direction. A view 600
    // high with a step of 60 pages by 540; one 80 high pages by 60, not 20.
    float& along = view->vertical ? offset.y : offset.x;
    if (input.GetKeyDown(Key::PageUp)) along -= pageStep;
    if (input.GetKeyDown(Key::PageDown)) along += pageStep;
    // Home and End assign instead of adding, so they override the other keys of the same tick in
    // this direction.
    if (input.GetKeyDown(Key::Home)) along = 0.0f;
    if (input.GetKeyDown(Key::End)) along = view->vertical ? far.y : far.x;
    // Steps past either end need no check above, since SetOffset clamps them.
    view->SetOffset(offset);
}

void UiSystem::UpdateHover() {
    const Input& input = scene_.input();
    // Under a pointer that keeps still, what lies below it changes only as the interface does
    // (a panel opening, a button moving): looking again a few times a second shows that soon enough
    // and spares a walk of every canvas in each tick.
    constexpr int kStillPointerRecheckTicks = 6;
    const Vec2 point = input.pointerPosition();
    const bool moved = point.x != hoverPoint_.x || point.y != hoverPoint_.y ||
                       input.pointerInside() != hoverInside_ || !input.pointerEvents().empty();
    if (!moved && ++hoverTicks_ < kStillPointerRecheckTicks) return;
    hoverTicks_ = 0;
    hoverPoint_ = point;
    hoverInside_ = input.pointerInside();
    Button* now = nullptr;
    if (input.pointerInside()) {
        const UiHit hit = HitTest(input.pointerPosition());
        if (hit.control != nullptr) now = hit.control->GetComponent<Button>();
    }
    Button* before = hoveredButton_.Get();
    if (before == now) return;
    if (before != nullptr) before->hovered = false;
    if (now != nullptr) now->hovered = true;
    hoveredButton_ = Ref<Button>(now);
}

void UiSystem::HandleKeyboard() {
    InputField* field = focused_.Get();
    if (field != nullptr && !Usable(&field->gameObject())) {
        SetFocus(nullptr);
        field = nullptr;
    }
    if (field == nullptr) return;
    Input& input = scene_.input();
    Clipboard* clipboard = ClipboardOf(scene_);
    if (input.GetKeyDown(Key::Copy) && clipboard != nullptr) clipboard->SetText(field->text);
    if (!field->readOnly) {
        if (!input.typedText().empty()) field->Append(Printable(input.typedText()));
        if (input.GetKeyDown(Key::Paste) && clipboard != nullptr)
            field->Append(Printable(clipboard->GetText()));
        if (input.GetKeyDown(Key::Backspace)) field->Backspace();
    }
    input.ConsumeKeyDown(Key::Copy);
    input.ConsumeKeyDown(Key::Paste);
    input.ConsumeKeyDown(Key::Backspace);
    input.ConsumeKeyDown(Key::Space);
    if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Escape)) {
        const EditEnd end = input.GetKeyDown(Key::Enter) ? EditEnd::Submit : EditEnd::Cancel;
        input.ConsumeKeyDown(Key::Enter);
        input.ConsumeKeyDown(Key::Escape);
        EndEdit(end);
    }
}

void UiSystem::BeginTick() {
    // Holds the presses of one tick only.
    downs_.clear();
    // A press ends without a click when its control is hidden or switched off under the pointer.
    if (pressing_ && !Usable(pressTarget_.Get())) ReleasePress();
    for (const PointerEvent& event : scene_.input().pointerEvents()) HandleEvent(event);
    // Runs after the pointer events, so typed text goes to the field pressed in this same tick.
    HandleKeyboard();
    HandleScrolling();
    // Last, because scrolling may have moved another button under a pointer that stood still.
    UpdateHover();
}

}  // namespace engine
