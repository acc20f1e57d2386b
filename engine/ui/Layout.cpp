/*
 * Lays out a group's children by writing their positions and box sizes around the group's centre,
 * y up. The vertical stack places children while it adds up their heights and shifts them
 * afterwards; the grid counts its cells first and places them in a second pass. With fitHeight
 * both end by resizing the group's own box, so positions are worked out for the height the box is
 * about to get. LayoutElement reruns the groups on its parent.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// RectSize is final, so an exact type comparison finds it without a dynamic_cast per child.
RectSize* FindRect(const GameObject& object) {
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (typeid(*c) == typeid(RectSize)) return static_cast<RectSize*>(c);
    }
    return nullptr;
}

// Asks for the child's own flag, so a group that is itself hidden still places its children.
bool TakesPlace(const GameObject& child) {
    return child.activeSelf() && !child.IsDestroyed();
}

// Calls `place` for every cell the grid places, in order: the listed cells that are shown children
// of the group, or without a list every shown child in hierarchy order.
template <class Place>
void ForEachCell(const GameObject& group, const std::vector<Ref<GameObject>>& cells, Place&& place) {
    if (cells.empty()) {
        for (const auto& child : group.children()) {
            if (TakesPlace(*child)) place(*child);
        }
        return;
    }
    // A child listed twice is placed twice and ends up in its later cell.
    for (const Ref<GameObject>& cell : cells) {
        GameObject* object = cell.Get();
        if (object != nullptr && object->parent() == &group && TakesPlace(*object)) place(*object);
    }
}

}  // namespace

void LayoutGroup::FitHeight(float height) {
    RectSize* box = FindRect(gameObject());
    if (box == nullptr || box->height == height) return;
    // Keep the top edge: the centre moves down by half the growth.
    gameObject().transform.position.y -= (height - box->height) * 0.5f;
    // Written after the move, which needs the old height: from 100 to 160 the centre drops 30 and
    // the top edge stays 50 above the old centre.
    box->height = height;
}

void VerticalLayoutGroup::ApplyLayout() {
    const RectSize* box = FindRect(gameObject());
    const float width = box != nullptr ? box->width : 0.0f;
    const float height = box != nullptr ? box->height : 0.0f;
    const float innerWidth = std::max(0.0f, width - paddingLeft - paddingRight);
    // Unequal paddings move the middle: 20 left and 0 right give 10.
    const float centerX = (paddingLeft - paddingRight) * 0.5f;
    float used = paddingTop;
    bool first = true;
    for (const auto& child : gameObject().children()) {
        if (!TakesPlace(*child)) continue;
        RectSize* rect = FindRect(*child);
        if (rect != nullptr && stretchWidth) rect->width = innerWidth;
        // A child without a RectSize has no height but still gets its spacing.
        const float childHeight = rect != nullptr ? rect->height * std::abs(child->transform.scale.y) : 0.0f;
        if (!first) used += spacing;
        first = false;
        child->transform.position.x = centerX;
        child->transform.position.y = height * 0.5f - used - childHeight * 0.5f;
        used += childHeight;
    }
    used += paddingBottom;
    if (fitHeight) {
        // Positions were measured from the old top; the new box keeps that top, so shift them.
        const float shift = (used - height) * 0.5f;
        // A box of 100 that needs 160 moves them up 30.
        for (const auto& child : gameObject().children()) {
            if (TakesPlace(*child)) child->transform.position.y += shift;
        }
        FitHeight(used);
    }
}

int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) return columns;
    const RectSize* box = FindRect(gameObject());
    const float inner = box != nullptr ? box->width - paddingLeft - paddingRight : 0.0f;
    const float pitch = cellSize.x + spacing.x;
    if (pitch <= 0.0f) return 1;
    // The last cell has no gap after it, hence the added spacing: cells of 100 with gaps of 10 in
    // 320 give 330 / 110 = 3. The small addition keeps a quotient rounded just below 3 from losing
    // a column.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / pitch + 1e-4f)));
}

void GridLayoutGroup::ApplyLayout() {
    const RectSize* box = FindRect(gameObject());
    const float height = box != nullptr ? box->height : 0.0f;
    const int count = ColumnCount();
    int placed = 0;
    ForEachCell(gameObject(), cells, [&placed](GameObject&) { ++placed; });
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows, and none give 0.
    const int rows = (placed + count - 1) / count;
    // A single short row is centred by the cells it has.
    const int usedColumns = std::min(count, placed);
    const float blockWidth =
        usedColumns > 0 ? usedColumns * cellSize.x + (usedColumns - 1) * spacing.x : 0.0f;
    const float needed =
        paddingTop + paddingBottom + (rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f);
    const float top = (fitHeight ? needed : height) * 0.5f - paddingTop;
    const float left = (paddingLeft - paddingRight) * 0.5f - blockWidth * 0.5f;
    int index = 0;
    Vec2 last{};
    ForEachCell(gameObject(), cells, [&](GameObject& child) {
        const int column = index % count;
        const int row = index / count;
        ++index;
        if (RectSize* rect = FindRect(child)) {
            rect->width = cellSize.x;
            rect->height = cellSize.y;
        }
        last = {left + column * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                top - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f};
        child.transform.position.x = last.x;
        child.transform.position.y = last.y;
    });
    // Followers are moved even while hidden.
    if (placed > 0) {
        for (const Ref<GameObject>& follower : trailing) {
            GameObject* object = follower.Get();
            if (object == nullptr || object->parent() != &gameObject()) continue;
            object->transform.position.x = last.x + trailingOffset.x;
            object->transform.position.y = last.y + trailingOffset.y;
        }
    }
    if (fitHeight) FitHeight(needed);
}

void LayoutElement::Relayout() {
    GameObject* parent = gameObject().parent();
    if (parent == nullptr || !parent->activeInHierarchy()) return;
    for (const auto& component : parent->components()) {
        // A cast, because the groups are classes derived from LayoutGroup.
        if (auto* group = dynamic_cast<LayoutGroup*>(component.get())) group->ApplyLayout();
    }
}

}  // namespace engine
