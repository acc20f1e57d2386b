#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws a picture from content/sprites in the world, centred on its object. `size` is in world
// units before the object's scale; pictures are drawn in order of `sortingOrder`, then hierarchy.
class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(std::string spriteName, Vec2 worldSize, int order = 0)
        : sprite(std::move(spriteName)), size(worldSize), sortingOrder(order) {}

    std::string sprite;
    Vec2 size{1.0f, 1.0f};
    Color color{};
    bool flipX = false;
    int sortingOrder = 0;
    bool visible = true;
};

}  // namespace engine
