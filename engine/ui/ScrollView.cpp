/*
 * Scrolls a content object inside a view's box. Update runs the content's layout group, then
 * passes the current offset back through SetOffset, which clamps it to MaxOffset, stores it and
 * has PlaceContent move the content. Sizes are read anew from RectSize on each call, so layout has
 * to come first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

Vec2 BoxOf(const GameObject* object) {
    if (object == nullptr) return {};
    const auto* rect = object->GetComponent<RectSize>();
    return rect != nullptr ? Vec2{rect->width, rect->height} : Vec2{};
}

}  // namespace

Vec2 ScrollView::ViewSize() const {
    return BoxOf(&gameObject());
}

Vec2 ScrollView::MaxOffset() const {
    const Vec2 view = ViewSize();
    const Vec2 inner = BoxOf(content.Get());
    return {horizontal ? std::max(0.0f, inner.x - view.x) : 0.0f,
            vertical ? std::max(0.0f, inner.y - view.y) : 0.0f};
}

void ScrollView::SetOffset(Vec2 wanted, Notify notify) {
    const Vec2 limit = MaxOffset();
    const Vec2 next{std::clamp(wanted.x, 0.0f, limit.x), std::clamp(wanted.y, 0.0f, limit.y)};
    const bool changed = next.x != offset_.x || next.y != offset_.y;
    offset_ = next;
    // Runs even for an unchanged offset, because the box sizes may differ since the last
    // placement.
    PlaceContent();
    if (changed && notify == Notify::Yes) onValueChanged.Invoke(offset_);
}

void ScrollView::PlaceContent() {
    GameObject* inner = content.Get();
    if (inner == nullptr) return;
    const Vec2 view = ViewSize();
    const Vec2 size = BoxOf(inner);
    // The content's top-left corner sits at the view's top-left corner, moved by the offset.
    inner->transform.position.x = -view.x * 0.5f + size.x * 0.5f - offset_.x;
    // Offset is added because y grows upwards: for a view 400 high and content 1000 high, offset 0
    // gives -300 and the largest offset, 600, gives 300.
    inner->transform.position.y = view.y * 0.5f - size.y * 0.5f + offset_.y;
}

void ScrollView::Update() {
    GameObject* inner = content.Get();
    if (inner == nullptr) return;
    if (auto* layout = inner->GetComponent<LayoutGroup>()) layout->ApplyLayout();
    // The content may have shrunk (rows hidden): keep the offset in range.
    SetOffset(offset_);
}

}  // namespace engine
