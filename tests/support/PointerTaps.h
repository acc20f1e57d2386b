#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiSystem.h"

namespace stickguard::testing {

// Where the object is drawn on the canvas (reference pixels), or nothing when it is not drawn.
inline std::optional<engine::Vec2> CanvasCentreOf(engine::Scene& scene, engine::GameObject* target) {
    if (target == nullptr || !target->activeInHierarchy()) return std::nullopt;
    std::optional<engine::Vec2> found;
    std::vector<engine::GameObject*> canvases;
    engine::CollectCanvases(scene, canvases);
    for (engine::GameObject* canvas : canvases) {
        engine::WalkCanvas(*canvas, [&](const engine::CanvasNode& node, engine::Vec2&, engine::Vec2&) {
            if (node.object == target) found = node.center;
        });
    }
    return found;
}

// What a tap at the object's centre would reach through the interface's hit rules: a control, or none.
inline engine::GameObject* ControlUnder(engine::Scene& scene, engine::GameObject* target) {
    const std::optional<engine::Vec2> at = CanvasCentreOf(scene, target);
    if (!at) return nullptr;
    return scene.GetSystem<engine::UiSystem>()->HitTest(*at).control;
}

// Queues a tap (down and up) at the object's centre for the next tick; false when it is not drawn.
inline bool QueueTap(engine::Scene& scene, engine::GameObject* target) {
    const std::optional<engine::Vec2> at = CanvasCentreOf(scene, target);
    if (!at) return false;
    scene.input().PushPointer({engine::PointerPhase::Down, *at, 0});
    scene.input().PushPointer({engine::PointerPhase::Up, *at, 0});
    return true;
}

}  // namespace stickguard::testing
