#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"

namespace stickguard {

// How one background looks as a whole: its picture, the ground drawn under it, the colour of the
// sky above the picture (and of the letterbox bars), and the colour of the earth below the ground.
struct BackdropLook {
    std::string sprite;
    std::string ground;
    engine::Color sky;
    engine::Color earth;
};

// Keeps the world of one background together: whenever the background picture changes (a series
// starts on the next one), the ground tiles, the earth under them and the camera's background
// colour follow it, so that the snow has snow under it and the city a street.
class WorldBackdrop final : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> background;
    std::vector<engine::Ref<engine::SpriteRenderer>> groundTiles;
    engine::Ref<engine::RectRenderer> earth;
    std::vector<BackdropLook> looks;

    void Start() override;
    void Update() override;

  private:
    void Apply(const BackdropLook& look);
    std::string shown_;
};

// The raised wall's picture: shown while its collider is on during a series; when the series ends
// it sinks into the ground, so the menu shows the plain ground again. The collider itself is left
// as the controller set it.
class WallVisual final : public engine::Component {
  public:
    engine::Ref<engine::BoxCollider2D> collider;
    float sinkSeconds = 0.35f;

    void Update() override;

  private:
    float sunk_ = 1.0f;  // 0 standing, 1 fully in the ground
    bool initialised_ = false;
    float restY_ = 0.0f;
};

}  // namespace stickguard
