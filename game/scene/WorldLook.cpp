#include "game/scene/WorldLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/main/Game.h"

namespace stickguard {

void WorldBackdrop::Start() {
    Update();
}

void WorldBackdrop::Update() {
    const engine::SpriteRenderer* picture = background.Get();
    if (picture == nullptr || picture->sprite == shown_) return;
    shown_ = picture->sprite;
    for (const BackdropLook& look : looks) {
        if (look.sprite == shown_) {
            Apply(look);
            return;
        }
    }
}

void WorldBackdrop::Apply(const BackdropLook& look) {
    for (auto& tile : groundTiles) {
        if (auto* renderer = tile.Get(); renderer != nullptr && !look.ground.empty())
            renderer->sprite = look.ground;
    }
    if (auto* fill = earth.Get()) fill->color = look.earth;
    // The sky continues above the picture and into the bars of a window of another shape; the
    // earth continues into a bar below.
    engine::Camera& camera = scene().camera();
    camera.backgroundColor = look.sky;
    camera.letterboxColor = look.sky;
    camera.letterboxFloorColor = look.earth;
}

void WallVisual::Update() {
    engine::GameObject& self = gameObject();
    auto* sprite = self.GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) return;
    if (!initialised_) {
        restY_ = self.transform.position.y;
        initialised_ = true;
    }
    const engine::BoxCollider2D* wall = collider.Get();
    const Game* game = Game::Instance;
    const engine::GameObject* shieldControl = game != nullptr ? game->shieldButton.Get() : nullptr;
    const bool seriesRuns = shieldControl != nullptr && shieldControl->activeSelf();
    const bool raised = wall != nullptr && wall->enabled() && seriesRuns;
    if (raised) {
        // It stands at once: the stickman of a new series drops onto it.
        sunk_ = 0.0f;
    } else if (sunk_ < 1.0f) {
        sunk_ = std::min(1.0f, sunk_ + scene().time().deltaTime / std::max(0.01f, sinkSeconds));
    }
    // Sinks with an ease-in, drawn behind the ground, which hides the part already under it.
    const float eased = sunk_ * sunk_;
    const float height = sprite->size.y;
    self.transform.position.y = restY_ - eased * height;
    sprite->visible = sunk_ < 1.0f;
}

}  // namespace stickguard
