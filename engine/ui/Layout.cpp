/*
 * Writes the positions of a group's shown children, and their RectSize boxes, straight into the
 * objects, measured from the centre of the group's own box. Both layouts treat a missing box as
 * zero sized and skip children that TakesPlace refuses. With fitHeight they call
 * LayoutGroup::FitHeight last, because it moves the group's centre and changes the height the
 * positions are based on.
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

bool TakesPlace(const GameObject& child) {
    return child.activeSelf() && !child.IsDestroyed();
}

}  // namespace

void LayoutGroup::FitHeight(float height) {
    RectSize* box = FindRect(gameObject());
    if (box == nullptr || box->height == height) return;
    // Keep the top edge: the centre moves down by half the growth.
    gameObject().transform.position.y -= (height - box->height) * 0.5f;
    box->height = height;
}

void VerticalLayoutGroup::ApplyLayout() {
    const RectSize* box = FindRect(gameObject());
    const float width = box != nullptr ? box->width : 0.0f;
    const float height = box != nullptr ? box->height : 0.0f;
    const float innerWidth = std::max(0.0f, width - paddingLeft - paddingRight);
    const float centerX = (paddingLeft - paddingRight) * 0.5f;
    float used = paddingTop;
    bool first = true;
    for (const auto& child : gameObject().children()) {
        if (!TakesPlace(*child)) continue;
        RectSize* rect = FindRect(*child);
        if (rect != nullptr && stretchWidth) rect->width = innerWidth;
        // The height counts the child's scale, while the width set above is the box before scale.
        // A child without a RectSize has no height but still gets its spacing.
        const float childHeight = rect != nullptr ? rect->height * std::abs(child->transform.scale.y) : 0.0f;
        if (!first) used += spacing;
        first = false;
        child->transform.position.x = centerX;
        // With height 200, paddingTop 10, spacing 5 and children 40 and 60 tall, the centres land
        // at 70 and 15.
        child->transform.position.y = height * 0.5f - used - childHeight * 0.5f;
        used += childHeight;
    }
    used += paddingBottom;
    if (fitHeight) {
        // Positions were measured from the old top; the new box keeps that top, so shift them.
        const float shift = (used - height) * 0.5f;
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
    // n cells need only n - 1 gaps, so one gap is added before dividing: inner 430, cell 100 and
    // gap 10 give 440 / 110 = 4. The small addend keeps a quotient that rounded just below 4 from
    // losing a column.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / pitch + 1e-4f)));
}

void GridLayoutGroup::ApplyLayout() {
    const RectSize* box = FindRect(gameObject());
    const float height = box != nullptr ? box->height : 0.0f;
    const int count = ColumnCount();
    int placed = 0;
    for (const auto& child : gameObject().children()) {
        if (TakesPlace(*child)) ++placed;
    }
    // Rounds up, so 7 children in 3 columns take 3 rows.
    const int rows = (placed + count - 1) / count;
    const int usedColumns = std::min(count, placed);
    const float blockWidth =
        usedColumns > 0 ? usedColumns * cellSize.x + (usedColumns - 1) * spacing.x : 0.0f;
    const float needed =
        paddingTop + paddingBottom + (rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f);
    // Measured from the final height already, so no shift is needed afterwards.
    const float top = (fitHeight ? needed : height) * 0.5f - paddingTop;
    const float left = (paddingLeft - paddingRight) * 0.5f - blockWidth * 0.5f;
    int index = 0;
    for (const auto& child : gameObject().children()) {
        if (!TakesPlace(*child)) continue;
        const int column = index % count;
        const int row = index / count;
        ++index;
        if (RectSize* rect = FindRect(*child)) {
            rect->width = cellSize.x;
            rect->height = cellSize.y;
        }
        child->transform.position.x = left + column * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        child->transform.position.y = top - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f;
    }
    if (fitHeight) FitHeight(needed);
}

}  // namespace engine
