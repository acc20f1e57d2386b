#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// Layout groups place the children of their object inside its RectSize box, by hierarchy order,
// so that a list of rows or a grid of item buttons is data (the children) plus one component. Only
// shown children (their own active flag) take a place; a hidden row leaves no gap. A group applies
// its layout in its Update every tick (a handful of stores per child) and at once on ApplyLayout(),
// which a loader or a test calls after building the children. Positions are in canvas reference
// pixels relative to the group's centre, like every interface position.
class LayoutGroup : public Component {
  public:
    // Space between the box's edges and the children, canvas reference pixels.
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    // Sets the box's own height to what the children need (padding included), as the content of a
    // scroll view wants; the box then grows downwards from where its top was.
    bool fitHeight = false;

    virtual void ApplyLayout() = 0;
    void Update() override { ApplyLayout(); }

  protected:
    LayoutGroup() = default;
    // Sets the group's box height to `height` keeping its top edge where it is.
    void FitHeight(float height);
};

// Stacks the children top to bottom, each as tall as its RectSize, `spacing` apart, centred
// between the side paddings; with `stretchWidth` each child's box takes the inner width.
class VerticalLayoutGroup final : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool stretchWidth = true;

    void ApplyLayout() override;
};

// Places the children in rows of `columns` cells (0: as many as fit the inner width, at least one),
// left to right and top to bottom; every child's box is set to `cellSize`. The block of columns is
// centred between the side paddings.
class GridLayoutGroup final : public LayoutGroup {
  public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{};
    int columns = 0;
    // When not empty, the children the group places, in this order, instead of all its children in
    // hierarchy order: a row whose entries join it from several screen files gets an order of its
    // own. A child left out keeps its position; an object that is not a child is skipped.
    std::vector<Ref<GameObject>> cells;
    // Children kept at `trailingOffset` from the last cell placed (an offer or a badge above the
    // end of a row follows the row as it closes up); they keep their position while no cell is
    // placed.
    std::vector<Ref<GameObject>> trailing;
    Vec2 trailingOffset{};

    void ApplyLayout() override;
    // The number of columns the layout uses for the current box.
    int ColumnCount() const;
};

// A child of a layout group that has the group place its children again the moment it is shown or
// hidden. Without it the group catches up in its next Update, so an entry that a component updated
// after the group shows or hides would be drawn (and hit) for one frame in a stale place.
class LayoutElement final : public Component {
  public:
    void OnEnable() override { Relayout(); }
    void OnDisable() override { Relayout(); }
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update

  private:
    void Relayout();
};

}  // namespace engine
