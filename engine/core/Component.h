#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;

// What a contact hands to OnCollisionEnter2D: the other object, valid for the duration of the call.
struct Collision2D {
    GameObject* gameObject = nullptr;
};

// A behaviour attached to a GameObject. The engine calls the hooks below, in this order:
//
//   Awake        once, when the object first becomes visible in a live tree (creation order).
//   OnEnable     right after Awake, and every time the object becomes visible again.
//   Start        once, at the beginning of the first update phase after Awake (before the first Update).
//   FixedUpdate  once per fixed step of 1/60 s of scaled time, before the physics step.
//   OnCollisionEnter2D  after a physics step, for every contact that began in it (both objects).
//   Update       once per tick, in hierarchy order.
//   OnDisable    when the object is hidden, and before OnDestroy when a visible object is destroyed.
//   OnDestroy    once, when the object is removed at the end of the tick.
//
// The application hooks arrive from the backend: OnApplicationPause(true) when the game goes to the
// background, OnApplicationPause(false) when it returns, OnApplicationQuit() before it ends.
class Component {
  public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Scene& scene() const;

    // Runs the routine at once up to its first wait; the scene resumes it later.
    void StartCoroutine(Routine routine);
    // Ends every routine of this component.
    void StopAllCoroutines();
    // Calls `action` after `delay` seconds of scaled time, then every `period` seconds, for as long as
    // the component exists (a period of 0 calls it once).
    void InvokeRepeating(std::function<void()> action, float delay, float period);
    void Invoke(std::function<void()> action, float delay) {
        InvokeRepeating(std::move(action), delay, 0.0f);
    }
    void CancelInvoke();

  private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    bool awakened_ = false;
    bool enabled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
};

}  // namespace engine
