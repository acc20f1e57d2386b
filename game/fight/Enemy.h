#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// The combat values and effects of one enemy of the fight ladder, on every enemy template. The enemy
// created for a fight registers itself in Enemy::Instance, through which the fight controller reads it;
// its hit points are lowered by the player's blows.
class Enemy final : public engine::Component {
  public:
    static Enemy* Instance;

    int32_t attack = 0;
    int32_t defense = 0;               // subtracted from the player's attack
    int32_t criticalAttackChance = 0;  // percent
    int32_t healthPoints = 0;
    engine::Prefab attackParticle;  // shown at the player when this enemy strikes
    engine::Prefab hitParticle;     // the hit effects of the blows of both sides
    engine::Prefab hitParticle2;
    engine::AudioClip attackSound;

    bool HasFrameHooks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
};

// The enemy's name in the game's languages (en, de, pl), beside its values on the template.
class EnemyName final : public engine::Component {
  public:
    std::array<std::string, 3> names;

    bool HasFrameHooks() const override { return false; }
    // The name in the current language.
    const std::string& Current() const;
};

// The fight layer's name plate of the enemy: writes the name and the step of the running fight's
// enemy when the fight layer is shown, and again when the language changes.
class EnemyNamePlate final : public engine::Component {
  public:
    engine::Ref<engine::Text> nameText;

    void OnEnable() override { Update(); }
    void Update() override;

  private:
    engine::ObjectId shownFor_;  // the enemy object named last (an id: a later enemy may reuse its memory)
    uint64_t revision_ = 0;
};

}  // namespace stickguard
