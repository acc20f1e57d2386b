#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Scene;

// Turns the scene into the frame's draw list, the contract between the scene and a backend.
//
// First the world: the SpriteRenderers of visible objects (object shown in the hierarchy and
// renderer `visible`), with their world position, rotation and scale composed through the parents,
// mirrored by flipX (or by a negative x scale), ordered by sortingOrder and then hierarchy order.
// Sprites wholly outside the camera's 16:9 view are left out, so that a weapon moving off-screen
// does not change the frame. Then every canvas tree, by Canvas::sortingOrder and then hierarchy
// order (CanvasLayout.h gives the layout): an Image as a picture or, without one, as a rounded
// panel with its shadow; a Text as its runs; items under a ScrollView carry its clip rectangle; a Button's
// hovered, pressed and disabled looks; Slider, Toggle and InputField drawn from simple shapes; opacity
// multiplied through CanvasGroups.
//
// The list is cleared and refilled in place; once its capacity has grown to the scene's size, a
// frame allocates nothing.
void BuildDrawList(Scene& scene, DrawList& list);

// The looks of a button under the pointer, exposed so tests and other renderers agree on them.
inline constexpr float kPressedScale = 0.95f;
inline constexpr float kHoverLighten = 0.12f;   // mixed towards white
inline constexpr float kPressedDarken = 0.14f;  // mixed towards black

}  // namespace engine
