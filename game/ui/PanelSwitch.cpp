/*
 * Opens, closes and orders modal panels, and adjusts interface elements to them. A Backdrop
 * component has two roles: it switches the dimmed object along with its panel, and its presence
 * marks a canvas child as modal for HideUnderPanels. That component refreshes its panel list each
 * tick, compares boxes in canvas coordinates and then sets its group's alpha. DisabledLook stands
 * apart and recolours a button when its interactable state changes.
 */
#include "game/ui/PanelSwitch.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace stickguard {
namespace {

// An interface object's box in canvas reference pixels (centre and size), as the layout places it:
// positions relative to the parent's centre, scaled by the parents' scales. False without a box.
bool CanvasBox(const engine::GameObject& object, engine::Vec2& center, engine::Vec2& size) {
    const auto* rect = object.GetComponent<engine::RectSize>();
    if (rect == nullptr) return false;
    center = {object.transform.position.x, object.transform.position.y};
    engine::Vec2 scale{object.transform.scale.x, object.transform.scale.y};
    // Each step converts the centre into the next parent's space. A child at x 10 with width 100
    // under a parent at x 50 with scale 2 ends at 50 + 10 * 2 = 70 with width 200. Rotation is not
    // considered.
    for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        center = {up->transform.position.x + center.x * up->transform.scale.x,
                  up->transform.position.y + center.y * up->transform.scale.y};
        scale = {scale.x * up->transform.scale.x, scale.y * up->transform.scale.y};
    }
    // A mirrored object has a negative scale; the absolute value keeps its size usable for the
    // overlap test.
    size = {rect->width * std::abs(scale.x), rect->height * std::abs(scale.y)};
    return size.x > 0.0f && size.y > 0.0f;
}

bool Overlap(engine::Vec2 aCenter, engine::Vec2 aSize, engine::Vec2 bCenter, engine::Vec2 bSize) {
    // Both sides are doubled to avoid halving the sizes. Widths 100 and 60 with centres 80 apart
    // give 160 < 160, so boxes that only touch do not overlap.
    return std::abs(aCenter.x - bCenter.x) * 2.0f < aSize.x + bSize.x &&
           std::abs(aCenter.y - bCenter.y) * 2.0f < aSize.y + bSize.y;
}

}  // namespace

void PanelSwitch::Show() {
    engine::SetShown(target, true);
}

void PanelSwitch::Hide() {
    engine::SetShown(target, false);
}

void BringPanelToFront(engine::GameObject& panel) {
    // The backdrop moves first and the panel after it, which leaves them last in that order; the
    // reverse would draw the backdrop over its panel.
    if (const auto* cover = panel.GetComponent<Backdrop>()) {
        if (engine::GameObject* backdrop = cover->backdrop.Get()) panel.scene().MoveToLastSibling(*backdrop);
    }
    panel.scene().MoveToLastSibling(panel);
}

void Backdrop::OnEnable() {
    engine::SetShown(backdrop, true);
}

void Backdrop::OnDisable() {
    engine::SetShown(backdrop, false);
}

void DisabledLook::Update() {
    const auto* button = gameObject().GetComponent<engine::Button>();
    if (button == nullptr) return;
    const int disabled = button->interactable ? 0 : 1;
    // shown_ starts at -1, which equals neither state, so the first tick with a button gets past
    // this check and samples the colours.
    if (disabled == shown_) return;
    auto* image = gameObject().GetComponent<engine::Image>();
    const std::vector<engine::Text*> labels = gameObject().GetComponentsInChildren<engine::Text>(true);
    if (shown_ < 0) {
        // The colours the screen file gave are the enabled look.
        if (image != nullptr) enabledFill_ = image->color;
        for (const engine::Text* label : labels) enabledTexts_.push_back(label->color);
    }
    shown_ = disabled;
    if (image != nullptr) image->color = disabled ? fill : enabledFill_;
    // Colours are matched to labels by position. A label added after the sampling has no saved
    // colour and is left alone.
    for (size_t i = 0; i < labels.size() && i < enabledTexts_.size(); ++i)
        labels[i]->color = disabled ? text : enabledTexts_[i];
}

bool HideUnderPanels::Covered() const {
    const engine::GameObject* own = plate.Get();
    if (own == nullptr) return false;
    engine::Vec2 center{};
    engine::Vec2 size{};
    if (!CanvasBox(*own, center, size)) return false;
    for (const engine::Ref<engine::GameObject>& ref : panels_) {
        const engine::GameObject* panel = ref.Get();
        if (panel == nullptr || !panel->activeSelf()) continue;
        engine::Vec2 panelCenter{};
        engine::Vec2 panelSize{};
        if (CanvasBox(*panel, panelCenter, panelSize) && Overlap(center, size, panelCenter, panelSize))
            return true;
    }
    return false;
}

void HideUnderPanels::FindPanels() {
    // The canvas: the topmost object above the group. Its modal panels are found again only when its
    // children change, so that a steady tick looks at a handful of flags instead of every child's
    // components.
    const engine::GameObject* canvas = &gameObject();
    while (canvas->parent() != nullptr) canvas = canvas->parent();
    // canvas_ is only compared, never dereferenced, so a stale address from an earlier canvas does
    // no more than trigger a rebuild.
    if (canvas == canvas_ && canvas->children().size() == seenChildren_) return;
    canvas_ = canvas;
    seenChildren_ = canvas->children().size();
    panels_.clear();
    for (const auto& child : canvas->children()) {
        if (child->GetComponent<Backdrop>() != nullptr) panels_.emplace_back(child.get());
    }
}

void HideUnderPanels::Update() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr) return;
    // Must run before Covered, which reads the list as it stands and cannot refresh it because it
    // is const.
    FindPanels();
    const float alpha = Covered() ? 0.0f : 1.0f;
    if (group->alpha != alpha) group->alpha = alpha;
}

}  // namespace stickguard
