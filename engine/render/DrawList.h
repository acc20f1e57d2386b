#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace engine {

// What one frame shows, built from the scene by BuildDrawList and turned into pixels by a backend.
// World items are in world units (the backend applies the camera); canvas items are in canvas
// reference pixels (1920x1080, origin at the centre, y up). Items are drawn in list order.
// Strings and runs point into the scene's components and are valid until the next tick.
enum class DrawSpace : uint8_t { World, Canvas };
enum class DrawKind : uint8_t { Sprite, Rect, Text };

class GameObject;

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawSpace space = DrawSpace::World;
    Vec2 center{};
    Vec2 size{};            // full width and height (a text's box)
    float rotation = 0.0f;  // degrees, counter-clockwise
    bool flipX = false;
    Color color{};         // tint of a sprite, fill of a rect, base colour of a text
    float opacity = 1.0f;  // from CanvasGroups and disabled looks
    float cornerRadius = 0.0f;
    bool shadow = false;          // Rect: the panel's soft drop shadow; Text: a soft shadow under the glyphs
    bool preserveAspect = false;  // Sprite: fit the picture into the box unstretched
    const std::string* sprite = nullptr;         // Sprite
    const std::vector<TextRun>* runs = nullptr;  // Text
    uint64_t textRevision = 0;                   // Text: changes when the runs change
    TextAlign align = TextAlign::Center;         // Text
    float fontScale = 1.0f;                      // Text: run sizes are multiplied by this
    float minPixelSize = 0.0f;                   // Text: no run drawn smaller, in output pixels
    // Canvas items under a scroll view show only inside its box: the clip rectangle's corners in
    // canvas reference pixels.
    bool clipped = false;
    Vec2 clipMin{};
    Vec2 clipMax{};

    // Bookkeeping of the frame builder, not part of the look: the world sprites' sorting order and
    // their place in hierarchy order, and the object that drew the item (for tests and diagnostics).
    int32_t sortingOrder = 0;
    uint32_t sequence = 0;
    const GameObject* object = nullptr;

    // A digest of this item's look alone (what DrawList::Digest combines), so a backend can tell
    // which items of a frame are new and redraw only where they are. With an origin, the centre is
    // taken relative to it (centre minus origin, as a float subtraction): a world item's digest
    // against the camera's position stays the same while the item keeps its place on screen, as a
    // distant layer that moves with the camera does.
    uint64_t Digest(Vec2 origin = {}) const;
};

struct DrawList {
    Color clearColor = Color::Hex("#8ec5ff");           // where nothing is drawn in the view
    Color letterboxColor{0.0f, 0.0f, 0.0f, 1.0f};       // bars beside or above the view
    Color letterboxFloorColor{0.0f, 0.0f, 0.0f, 1.0f};  // a bar below the view
    Vec3 cameraPosition{0.0f, 0.0f, -10.0f};
    float cameraOrthographicSize = 5.0f;
    std::vector<DrawItem> items;
    // Pictures the coming frames may show, placed as they would be drawn, not drawn now (the
    // backgrounds of the series to come): a backend may get them ready while it has time. They are
    // not part of the look, and the digest leaves them out.
    std::vector<DrawItem> upcoming;

    void Clear() {
        items.clear();
        upcoming.clear();
    }
    // A digest of everything drawn (the look, not the bookkeeping), so a backend can skip presenting
    // a frame that did not change. Sprite names are hashed by content; texts by revision.
    uint64_t Digest() const;
};

}  // namespace engine
