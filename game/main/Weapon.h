#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace stickguard {

// A thrown weapon: flies a fixed distance per frame towards the stickman, may jump behind him or fall
// on him from the sky once it comes close at high speed, lets the camera follow it after a jump, and
// decides what a contact means: a block by the raised shield pays and brings the next weapon; the
// stickman reached with no shield up ends the series. It acts on its first such contact only.
class Weapon final : public engine::Component {
  public:
    engine::Prefab shieldParticle;
    engine::Prefab shieldParticle2;
    engine::Prefab stickmenHitParticle;
    engine::Prefab stickmenHitParticle2;
    engine::Prefab teleportParticle;
    engine::Prefab teleportParticle2;
    engine::Prefab upgradeParticle;
    engine::AudioClip shieldHit;
    engine::AudioClip stickmenHit;
    int teleport = 0;
    bool hitStickman = false;
    bool followCamera = false;
    bool skyThrow = false;
    float stickmenXPosition = 0.0f;
    float weaponXPosition = 0.0f;

    void TeleportWeapon(float x, float y);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

  private:
    void Spawn(const engine::Prefab& effect, engine::Vec3 at);
    // The second effect of a pair (the sparks beside the ring or the splash): left out at low quality.
    void SpawnParticle(const engine::Prefab& particle, engine::Vec3 at);
};

// Reports the landing of a stickman (the player's, or an enemy on the fight screen) on the ground.
class Stickman final : public engine::Component {
  public:
    engine::AudioClip groundLand;
    bool enemy = false;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

// Decoration: a faint wind puff somewhere on the screen every 1.2 s. It rests once nobody has
// touched the game for `restAfterSeconds` of real time, so that an idle screen is still and costs
// nothing to show, and blows again at the first key press or touch. The puff's place is drawn
// either way, so the random draws after it stay the same.
class Wind final : public engine::Component {
  public:
    engine::Prefab wind;
    float restAfterSeconds = 10.0f;

    void Start() override;
    void WindSpawn();
};

}  // namespace stickguard
