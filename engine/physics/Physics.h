#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

// Gives its object a rigid body. Dynamic bodies fall under gravity × gravityScale and move the object;
// an object moved by code has its body moved to match before the next step. An object with colliders
// but no Rigidbody2D gets a static body.
class Rigidbody2D final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;

    bool freezeRotation() const { return freezeRotation_; }
    // Keeps the body upright from now on (rotation no longer changes under contacts).
    void SetFreezeRotation(bool freeze);
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    bool freezeRotation_ = false;
    Vec2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
};

// An axis-aligned box (before the object's rotation) in the object's local units. A trigger
// (sensor) reports contacts without pushing. Contacts begin are dispatched after the step to
// OnCollisionEnter2D of both objects' components.
class BoxCollider2D final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    BoxCollider2D() = default;
    BoxCollider2D(Vec2 boxSize, Vec2 boxOffset = {}, bool trigger = false)
        : size(boxSize), offset(boxOffset), isTrigger(trigger) {}

    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
    bool isTrigger = false;
    float friction = 0.4f;

    // Switches the collider on or off; an object's visibility switches it too.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    bool enabled_ = true;
};

// The Box2D world of a scene (a SceneSystem: add it with scene.AddSystem<PhysicsWorld>()). Box2D
// types never leave Physics.cpp.
class PhysicsWorld final : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene, Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    // Number of contacts begun in the last step (for tests and diagnostics).
    size_t lastContactCount() const { return lastContactCount_; }

  private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    struct Impl;

    void Changed(GameObject& object);

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    size_t lastContactCount_ = 0;
};

}  // namespace engine
