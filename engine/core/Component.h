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
//   Start        once, in the update walk, right before the component's own first Update.
//   FixedUpdate  once per fixed step of 1/60 s of scaled time, before the physics step; only after
//                Start, so the first one comes in the tick after Start.
//   OnCollisionEnter2D  after a physics step, for every contact that began in it (both objects);
//                from the first step the body takes part in, which may come before Start. Both
//                objects of a contact hear it when both are visible and not destroyed as its
//                delivery begins, even when the first one's handler destroys or hides the other; an
//                object destroyed or hidden during the contact phase hears no later contact of it.
//   Update       once per tick, in hierarchy order.
//   OnDisable    when the object is hidden, and before OnDestroy when a visible object is destroyed.
//   OnDestroy    once, when the object is removed at the end of the tick.
//
// Tick order (Scene::Tick runs it; this is the one place it is written down):
//   1. input and interface events (the systems' BeginTick);
//   2. fixed steps: each collects the visible, started components, calls their FixedUpdate in
//      hierarchy order, then steps physics and delivers its contacts;
//   3. the update walk: collects the visible components once, then for each in hierarchy order
//      calls Start if it has not started yet and then Update;
//   4. routines and repeating invocations whose time has come;
//   5. deferred destruction: OnDisable and OnDestroy, each component once, then removal.
// Start is interleaved with the others' Updates rather than run for all components first: each
// component is started at the last moment before it first runs, in hierarchy order, which is the
// start-up order the game's objects are built for (Game before PlayerStats before the rest), and
// FixedUpdate waits for Start so that a component's per-step work never runs before its Start.
//
// Changes made during a tick take effect at once for the changed object (Awake/OnEnable for one
// created or shown, OnDisable for one hidden) but the walks of the tick keep the components they
// collected: an object created, shown or given a component after the update walk collected its
// components (during Start or Update of another, in a routine) is started and updated in the next
// tick; one created during a fixed step or a contact is started and updated in the same tick. A
// destroyed object gets no FixedUpdate or Update after the call and is removed at the end of the
// tick; hidden or destroyed components are skipped by the rest of the walk. A hook may add
// components or children to the object being shown, hidden or torn down: they are walked too.
// Once an object is destroyed its components' Invoke and InvokeRepeating are refused (one log
// line) and routines are not started; objects made while the scene itself ends are discarded.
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

    // Whether the walks call Start, FixedUpdate and Update. A final component type that overrides none
    // of the three (one that only holds what is drawn or simulated) answers false and the walks pass
    // it by; they ask when they collect the visible components, not every frame.
    virtual bool HasFrameHooks() const { return true; }

    GameObject& gameObject() const { return *gameObject_; }
    Scene& scene() const;

    // Runs the routine at once up to its first wait; the scene resumes it later.
    void StartCoroutine(Routine routine);
    // Ends every routine of this component.
    void StopAllCoroutines();
    // Calls `action` after `delay` seconds of scaled time, then every `period` seconds, for as long as
    // the component exists (a period of 0 calls it once). Refused once the object is destroyed.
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
    bool tornDown_ = false;  // OnDisable/OnDestroy delivered at removal; never again
};

}  // namespace engine
