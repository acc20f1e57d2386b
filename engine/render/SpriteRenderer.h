#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws a picture from content/sprites in the world, centred on its object. `size` is in world
// units before the object's scale; pictures are drawn in order of `sortingOrder`, then hierarchy.
//
// `parallax` is the share of the camera's movement the picture follows, per axis: 0 keeps it where
// it is in the world, 1 keeps it fixed on screen, and values between make a distant layer. It is
// applied when the frame is built, with that frame's camera, so the layer never lags the camera.
//
// An `edgeMarker` picture is drawn only while its object lies outside the view, and then at the
// view's edge on the line towards the object, `edgeInset` units inside it (measured to the picture's
// centre): the marker that shows where something off screen is. With `edgePointing` its rotation
// turns so that the picture's right side faces the object.
class SpriteRenderer final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    SpriteRenderer() = default;
    SpriteRenderer(std::string spriteName, Vec2 worldSize, int order = 0)
        : sprite(std::move(spriteName)), size(worldSize), sortingOrder(order) {}

    std::string sprite;
    Vec2 size{1.0f, 1.0f};
    Color color{};
    bool flipX = false;
    int sortingOrder = 0;
    bool visible = true;
    // While hidden, the picture is still handed to the backend as one the coming frames may show
    // (DrawList::upcoming), so it can be rasterised before it is needed.
    bool upcoming = false;
    Vec2 parallax{0.0f, 0.0f};
    bool edgeMarker = false;
    float edgeInset = 0.6f;
    bool edgePointing = false;
};

// A flat rectangle of one colour in the world, centred on its object (`size` in world units before
// the object's scale), drawn among the sprites by `sortingOrder`: the cheap way to fill a large
// plain area such as the earth under the ground, which as a picture would be rasterised in full.
class RectRenderer final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    RectRenderer() = default;
    RectRenderer(Vec2 worldSize, Color fill, int order = 0)
        : size(worldSize), color(fill), sortingOrder(order) {}

    Vec2 size{1.0f, 1.0f};
    Color color{};
    int sortingOrder = 0;
    bool visible = true;
};

}  // namespace engine
