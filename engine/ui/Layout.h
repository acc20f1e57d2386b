#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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

    void ApplyLayout() override;
    // The number of columns the layout uses for the current box.
    int ColumnCount() const;
};

}  // namespace engine
