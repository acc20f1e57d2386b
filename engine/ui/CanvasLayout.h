#pragma once

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace engine {

class Scene;

// The layout rules of the interface tree, shared by the frame builder (what is drawn where) and the
// interface's pointer handling (what is under the pointer), so that the two can never disagree.
//
// An interface object's box is centred on its position, which is relative to its parent's centre
// and scaled by the parents' scales; its size is its RectSize times the accumulated scale (zero
// without a RectSize: such an object groups its children but is neither drawn nor hit). Rotation
// does not apply to interface boxes. Opacity is the product of the CanvasGroup alphas above and on
// the object, times 40 % under a control that is not interactable (its disabled look). A ScrollView
// clips everything under it to its box: the walk hands every node the clip rectangle it is drawn
// and hit within (the intersection of the views above it), and nodes wholly outside it are
// neither drawn nor hit, though their children are still walked.

// The widget components of one object, found in one pass over its components. Every widget class
// is final, so an exact type comparison is enough and cheaper than a dynamic_cast per kind.
struct ObjectWidgets {
    RectSize* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    InputField* inputField = nullptr;
    Selectable* control = nullptr;  // whichever of the four controls above the object has
    ScrollView* scrollView = nullptr;

    bool HasControl() const { return control != nullptr; }
    // False for a control that is switched off; true for an object that is not a control.
    bool ControlInteractable() const { return control == nullptr || control->interactable; }
};

inline ObjectWidgets ClassifyWidgets(const GameObject& object) {
    ObjectWidgets found;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectSize)) {
            found.rect = static_cast<RectSize*>(c);
        } else if (type == typeid(Image)) {
            found.image = static_cast<Image*>(c);
        } else if (type == typeid(Text)) {
            found.text = static_cast<Text*>(c);
        } else if (type == typeid(Button)) {
            found.button = static_cast<Button*>(c);
            found.control = found.button;
        } else if (type == typeid(CanvasGroup)) {
            found.group = static_cast<CanvasGroup*>(c);
        } else if (type == typeid(Slider)) {
            found.slider = static_cast<Slider*>(c);
            found.control = found.slider;
        } else if (type == typeid(Toggle)) {
            found.toggle = static_cast<Toggle*>(c);
            found.control = found.toggle;
        } else if (type == typeid(InputField)) {
            found.inputField = static_cast<InputField*>(c);
            found.control = found.inputField;
        } else if (type == typeid(ScrollView)) {
            found.scrollView = static_cast<ScrollView*>(c);
        } else if (type == typeid(Canvas)) {
            found.canvas = static_cast<Canvas*>(c);
        }
    }
    return found;
}

// Opacity under which a subtree counts as invisible: neither drawn nor hit.
inline constexpr float kInvisibleOpacity = 0.004f;
// Opacity of a control that is not interactable, and of everything under it, unless the control says
// otherwise (Selectable::disabledOpacity).
inline constexpr float kDisabledOpacity = 0.4f;

// One visible interface object as the walk reaches it.
struct CanvasNode {
    GameObject* object = nullptr;
    ObjectWidgets widgets;
    Vec2 center{};  // canvas reference pixels
    Vec2 size{};    // RectSize times the accumulated scale; zero without a RectSize
    Vec2 scale{1.0f, 1.0f};
    float opacity = 1.0f;
    GameObject* control = nullptr;  // the nearest object at or above this one with a control
    bool controlInteractable = true;
    bool clipped = false;  // a ScrollView above limits where this node shows
    Vec2 clipMin{};        // the clip rectangle's corners, canvas reference pixels
    Vec2 clipMax{};

    // Whether a point lies inside the clip rectangle (always, without one).
    bool InClip(Vec2 point) const {
        return !clipped ||
               (point.x >= clipMin.x && point.x <= clipMax.x && point.y >= clipMin.y && point.y <= clipMax.y);
    }
    // Whether a box centred at `at` reaches into the clip rectangle.
    bool OverlapsClip(Vec2 at, Vec2 extent) const {
        return !clipped || (at.x + extent.x * 0.5f > clipMin.x && at.x - extent.x * 0.5f < clipMax.x &&
                            at.y + extent.y * 0.5f > clipMin.y && at.y - extent.y * 0.5f < clipMax.y);
    }
};

// The rectangle children of a node are clipped to.
struct CanvasClip {
    bool clipped = false;
    Vec2 min{};
    Vec2 max{};
};

namespace detail {

template <class Visit>
void WalkCanvasNode(GameObject& object, Vec2 parentCenter, Vec2 parentScale, float parentOpacity,
                    GameObject* control, bool controlInteractable, CanvasClip clip, Visit& visit) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    CanvasNode node;
    node.object = &object;
    node.widgets = ClassifyWidgets(object);
    node.center = {parentCenter.x + object.transform.position.x * parentScale.x,
                   parentCenter.y + object.transform.position.y * parentScale.y};
    node.scale = {parentScale.x * object.transform.scale.x, parentScale.y * object.transform.scale.y};
    if (node.widgets.rect != nullptr) {
        node.size = {node.widgets.rect->width * std::abs(node.scale.x),
                     node.widgets.rect->height * std::abs(node.scale.y)};
    }
    node.opacity = parentOpacity;
    if (node.widgets.group != nullptr) node.opacity *= std::clamp(node.widgets.group->alpha, 0.0f, 1.0f);
    if (node.widgets.HasControl()) {
        control = &object;
        const bool interactable = node.widgets.ControlInteractable();
        // A disabled control inside a disabled control is not dimmed twice.
        if (!interactable && controlInteractable)
            node.opacity *= std::clamp(node.widgets.control->disabledOpacity, 0.0f, 1.0f);
        controlInteractable = controlInteractable && interactable;
    }
    node.control = control;
    node.controlInteractable = controlInteractable;
    node.clipped = clip.clipped;
    node.clipMin = clip.min;
    node.clipMax = clip.max;
    if (node.opacity < kInvisibleOpacity) return;
    // The visitor may change the scale and centre its children see (a pressed button shrinks).
    Vec2 childCenter = node.center;
    Vec2 childScale = node.scale;
    const bool hasBox = node.size.x > 0.0f && node.size.y > 0.0f;
    if (hasBox ? node.OverlapsClip(node.center, node.size) : node.InClip(node.center))
        visit(node, childCenter, childScale);
    if (node.widgets.scrollView != nullptr && hasBox) {
        const Vec2 low{node.center.x - node.size.x * 0.5f, node.center.y - node.size.y * 0.5f};
        const Vec2 high{node.center.x + node.size.x * 0.5f, node.center.y + node.size.y * 0.5f};
        clip.min = clip.clipped ? Vec2{std::max(clip.min.x, low.x), std::max(clip.min.y, low.y)} : low;
        clip.max = clip.clipped ? Vec2{std::min(clip.max.x, high.x), std::min(clip.max.y, high.y)} : high;
        clip.clipped = true;
    }
    for (const auto& child : object.children()) {
        WalkCanvasNode(*child, childCenter, childScale, node.opacity, control, controlInteractable, clip,
                       visit);
    }
}

}  // namespace detail

// Walks one canvas tree in drawing order (an object before its children, children in hierarchy
// order), calling visit(const CanvasNode&, Vec2& childCenter, Vec2& childScale) for every visible
// object. The canvas object's own position offsets its tree (it normally sits at 0, 0).
template <class Visit>
void WalkCanvas(GameObject& canvasRoot, Visit&& visit) {
    if (!canvasRoot.activeInHierarchy()) return;
    detail::WalkCanvasNode(canvasRoot, Vec2{}, Vec2{1.0f, 1.0f}, 1.0f, nullptr, true, CanvasClip{}, visit);
}

// Every visible object with a Canvas, in the order their trees are drawn: by sortingOrder, then in
// hierarchy order. `out` is cleared first and keeps its capacity.
void CollectCanvases(const Scene& scene, std::vector<GameObject*>& out);

inline bool BoxContains(Vec2 center, Vec2 size, Vec2 point) {
    return size.x > 0.0f && size.y > 0.0f && std::abs(point.x - center.x) <= size.x * 0.5f &&
           std::abs(point.y - center.y) <= size.y * 0.5f;
}

}  // namespace engine
