#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"

namespace engine {

// Names an object template registered with Scene::RegisterTemplate. Component fields that hold
// "object templates" hold one of these.
struct Prefab {
    std::string name;
    bool empty() const { return name.empty(); }
};

// The destroyed copies of one template kept for reuse, and what puts a copy back as the template
// built it: the transforms and visibility of its objects (taken from the first copy built) and
// `reset` for the components' settings.
struct TemplatePool {
    struct Pose {
        Transform transform;
        bool activeSelf = true;
    };
    std::function<void(GameObject&)> reset;
    std::vector<Pose> poses;  // depth first, as the template built them
    std::vector<std::unique_ptr<GameObject>> kept;
};

// Scaled and real time of the scene. One tick is 1/60 s of real time; scaled time advances by
// timeScale times that. Fixed steps are 1/60 s of scaled time each.
struct Time {
    static constexpr double tickSeconds = 1.0 / 60.0;
    static constexpr double fixedDeltaTime = 1.0 / 60.0;

    float timeScale = 1.0f;
    double time = 0.0;       // scaled seconds since the scene started
    double realtime = 0.0;   // real seconds since the scene started
    float deltaTime = 0.0f;  // scaled seconds of the current tick
    uint64_t frameCount = 0;
};

// The orthographic main camera: it shows `orthographicSize` world units above and below its centre.
// Where no picture covers the view the backend shows `backgroundColor`. A window of another shape
// than the view gets bars: those beside or above the view in `letterboxColor`, one below it in
// `letterboxFloorColor`, so that a game can make them look like more of its world.
struct Camera {
    Vec3 position{0.0f, 0.0f, -10.0f};
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex("#8ec5ff");
    Color letterboxColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color letterboxFloorColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Engine services that hook into the tick (physics, the interface's event handling). Each is owned by
// the scene and reached with Scene::GetSystem<T>().
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // At the start of the tick, before any game code: input and interface events.
    virtual void BeginTick() {}
    // Once per fixed step, after every FixedUpdate.
    virtual void FixedStep(float) {}
};

// A scene: the object tree, time, routines, templates and the replaceable services (wall clock,
// random source, and the typed service set the host fills: store, text tables, audio output). Tick()
// runs one 60 Hz tick in the order Component.h sets out (events, fixed steps with physics, the update
// walk with Start, routines and invocations, deferred destruction), then clears the tick's input.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- tree -----------------------------------------------------------------------------------
    // Creates an object (a root when `parent` is none). It is not live until Awaken() has run on it
    // or on an ancestor; Instantiate does that itself. While the scene ends (a hook of its
    // destructor), an object made is kept outside the tree, never live, and freed with the scene;
    // Instantiate then returns none.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Makes a subtree live: Awake then OnEnable for every visible component, in hierarchy order.
    void Awaken(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The first object with this name, depth first in hierarchy order.
    GameObject* Find(std::string_view name, bool includeInactive = true) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // --- templates ------------------------------------------------------------------------------
    using TemplateBuilder = std::function<GameObject*(Scene&)>;
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // Keeps destroyed copies of a registered template for reuse, so that a template instantiated
    // again and again (an effect, a thrown weapon) costs no heap allocation once its pool holds as
    // many copies as are alive at once. A reused copy is a new object to everyone: it has a new id
    // (handles to its former life read none), and Awake, OnEnable and Start run again, after its
    // objects got back the transforms and visibility the template gave them and `reset` put back
    // the components' settings (everything the builder sets that a copy's life may change; state a
    // component keeps to itself it sets up again in Awake or Start). Kept copies are outside the
    // tree: Find, roots() and drawing never see them. Copies of other pooled templates placed under
    // one (an effect attached to a weapon) go back to their own pools with it.
    using TemplateReset = std::function<void(GameObject&)>;
    void KeepForReuse(std::string_view name, TemplateReset reset);
    // How many destroyed copies of the template wait for reuse (for tests and diagnostics).
    size_t KeptForReuse(std::string_view name) const;
    // Builds a copy of the template at `position` with `rotation` (degrees about depth), as a root or
    // under `parent`, and makes it live. Returns none for an unknown template (with one log line).
    GameObject* Instantiate(const Prefab& prefab, Vec3 position, float rotation = 0.0f,
                            GameObject* parent = nullptr);
    // Removes the object and its subtree at the end of the tick in which `delay` seconds of scaled
    // time have passed (0: this tick). Handles to it read as none from then on.
    void Destroy(GameObject* object, float delay = 0.0f);
    // Moves the object to the end of its siblings (its parent's children, or the roots), so that it is
    // drawn above them and comes after them in the hierarchy's order. Not for use while the siblings
    // are being walked (from a parent's OnEnable or OnDisable).
    void MoveToLastSibling(GameObject& object);

    // --- time and routines ----------------------------------------------------------------------
    void Tick();
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Seconds of real time from now until the earliest routine, invocation or timed destruction is
    // due (waits in scaled time count at the current time scale, and never while it is 0); infinity
    // when nothing is scheduled. A host that lets a quiet scene rest wakes by then at the latest.
    double SecondsUntilScheduled() const;
    // The real time (Time::realtime) of the last tick that had input: a key, a pointer event or
    // typed text; 0 before the first.
    double lastInputRealtime() const { return lastInputRealtime_; }

    // --- services -------------------------------------------------------------------------------
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    WallClock& clock() const { return *clock_; }
    void SetClock(WallClock* clock) { clock_ = clock != nullptr ? clock : &systemClock_; }
    Random& random() const { return *random_; }
    void SetRandom(Random* random) { random_ = random != nullptr ? random : &defaultRandom_; }
    // The outside services by type, provided by the host (see Services); components reach them here.
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // The graphics quality level: 2 (the default) draws everything; 0 draws panels without shadows, and
    // the game's decorations ask it to leave themselves out or move less often (see the game's
    // LowQuality).
    int qualityLevel = 2;

    // The first system that is a T, or none. Components ask every frame, so each type's answer is
    // kept (by the address of a per-type tag) until a system is added.
    template <class T>
    T* GetSystem() const {
        static constexpr char tag = 0;
        for (const SystemLookup& lookup : systemLookups_) {
            if (lookup.key == &tag) return static_cast<T*>(lookup.system);
        }
        T* found = nullptr;
        for (const auto& system : systems_) {
            if (auto* match = dynamic_cast<T*>(system.get())) {
                found = match;
                break;
            }
        }
        systemLookups_.push_back({&tag, found});
        return found;
    }
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = system.get();
        systems_.push_back(std::move(system));
        systemLookups_.clear();
        return raw;
    }

    // --- application notifications ------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Asks the host to end the game; the host then sends the quit notification once.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Calls `visit` for every component of a visible object, in hierarchy order.
    void ForEachActiveComponent(const std::function<void(Component&)>& visit);

  private:
    friend class Component;
    friend class GameObject;

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;
        double wakeAt = 0.0;
        bool realtime = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        std::function<void()> action;
        Component* owner = nullptr;
        double next = 0.0;
        float period = 0.0f;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        double at = 0.0;
    };

    void AwakenComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void StartRoutine(Component& owner, Routine routine);
    void Schedule(RoutineEntry& entry);
    void StopRoutines(const Component& owner);
    void CancelInvokes(const Component& owner);
    void RunRoutines();
    void RunInvokes();
    void RefreshActive();
    void CollectActive(GameObject& object);
    void MarkForDestroy(GameObject& object);
    void DestroyPending();
    void Release(std::unique_ptr<GameObject> object);
    void ReleasePooledDescendants(GameObject& object);
    void Revive(GameObject& object);
    void ReviveTree(GameObject& object, const std::vector<TemplatePool::Pose>* poses, size_t& next);
    void Forget(GameObject& object);
    void TearDown(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> discarded_;  // made while the scene ends; see CreateObject
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<std::string, TemplatePool, std::less<>> pools_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    struct SystemLookup {
        const void* key;
        void* system;  // a T* for the T whose tag is `key`, stored without its type
    };
    mutable std::vector<SystemLookup> systemLookups_;

    Time time_;
    double fixedAccumulator_ = 0.0;
    Input input_;
    Camera camera_;
    SystemClock systemClock_;
    WallClock* clock_ = &systemClock_;
    ScriptedRandom defaultRandom_;
    Random* random_ = &defaultRandom_;
    Services services_;
    bool quitRequested_ = false;
    double lastInputRealtime_ = 0.0;

    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    // The visible components in hierarchy order, as the walks collect them. Collected again only after
    // something that could change it (an object created, shown, hidden, moved or destroyed, a
    // component enabled or disabled) marked it dirty; a walk in progress keeps what it collected.
    std::vector<Component*> activeScratch_;  // reused: no allocation in a steady tick
    bool activeListDirty_ = true;
    bool runningRoutines_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
