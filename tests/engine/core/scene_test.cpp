/*
 * Drives small scenes by hand, one Tick at a time, and checks the order of component hooks,
 * deferred destruction, templates, the update walk, coroutines, fixed steps and world positions.
 * Most tests create objects, add components, call Awaken to bring them to life and then tick.
 * Small components report what reaches them through a journal or counter that the test reads
 * afterwards. The journals belong to the tests and are declared before the scene, because
 * components write to them through plain pointers. Time is counted in ticks, sixty to a second, so
 * tick counts stand for exact durations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using engine::GameObject;
using engine::Scene;

// Writes every hook it receives into a shared journal, prefixed with its label.
class Recorder final : public engine::Component {
  public:
    // The journal is borrowed, not owned, and must live longer than the component, which writes to
    // it up to its OnDestroy.
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Builds one entry from label and hook, for example "a.Awake", so a single journal shows the
    // order across several objects.
    void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }
    std::vector<std::string>* journal_;
    std::string label_;
};

TEST(SceneLifecycle, AwakeAndEnableInCreationOrderThenStartBeforeFirstUpdate) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Recorder>(&journal, "a");
    GameObject* child = scene.CreateObject("child", a);
    child->AddComponent<Recorder>(&journal, "child");
    GameObject* b = scene.CreateObject("b");
    b->AddComponent<Recorder>(&journal, "b");
    // Only roots are woken here; the child is reached through its parent, as the expected journal
    // shows. The index loop reads the size anew each round, so it would stay valid if a hook added
    // a root.
    for (size_t i = 0; i < scene.roots().size(); ++i) scene.Awaken(scene.roots()[i].get());

    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable",
                                                 "b.Awake", "b.OnEnable"}));
    journal.clear();
    scene.Tick();
    // Start and Update go object by object, not in two passes: "a" has already been updated when
    // the child starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "child.Start", "child.Update",
                                                 "b.Start", "b.Update"}));
}

// An object moved to the end of its siblings comes last in the hierarchy and in the next tick's
// updates; the last one, or an object of another parent, leaves the order as it was.
TEST(SceneLifecycle, AnObjectMovedToTheEndOfItsSiblingsUpdatesLast) {
    std::vector<std::string> journal;
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    for (const char* name : {"a", "b", "c"}) {
        scene.CreateObject(name, parent)->AddComponent<Recorder>(&journal, name);
    }
    scene.Awaken(parent);
    scene.Tick();
    // Reads the order from the parent's list of children, so the hierarchy is checked apart from
    // the update order in the journal.
    auto names = [&] {
        std::string order;
        for (const auto& child : parent->children()) order += child->name;
        return order;
    };
    // Takes "a" from the front of "abc", which gives "bca"; index 2 in the next move is therefore
    // "a" again.
    scene.MoveToLastSibling(*parent->children()[0]);
    EXPECT_EQ(names(), "bca");
    scene.MoveToLastSibling(*parent->children()[2]);  // already last
    EXPECT_EQ(names(), "bca");
    scene.MoveToLastSibling(*parent);  // the only root
    EXPECT_EQ(names(), "bca");
    // Drops the entries of the first tick, including each Start, so only the updates in the new
    // order remain.
    journal.clear();
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Update", "c.Update", "a.Update"}));
}

TEST(SceneLifecycle, HiddenObjectsWakeWhenFirstShownAndHidingDisables) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* panel = scene.CreateObject("panel");
    panel->AddComponent<Recorder>(&journal, "panel");
    // Hidden before it is woken, so neither Awaken nor the tick may call any hook, not even Awake.
    panel->SetActive(false);
    scene.Awaken(panel);
    scene.Tick();
    EXPECT_TRUE(journal.empty());

    // The hooks run inside SetActive itself, with no tick in between.
    panel->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.Awake", "panel.OnEnable"}));
    journal.clear();
    // Hiding and showing again repeats OnDisable and OnEnable but not Awake, which belongs to the
    // first showing only.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.OnDisable", "panel.OnEnable"}));
}

TEST(SceneLifecycle, SetShownReachesALiveObjectOnceAndPassesOverMissingOnes) {
    std::vector<std::string> journal;
    Scene scene;
    GameObject* panel = scene.CreateObject("panel");
    panel->AddComponent<Recorder>(&journal, "panel");
    scene.Awaken(panel);
    journal.clear();
    const engine::Ref<GameObject> handle(panel);

    engine::SetShown(handle, true);  // already shown: nothing happens
    EXPECT_TRUE(journal.empty());
    engine::SetShown(handle, false);
    // The second hiding finds the object already hidden, so the journal must hold a single
    // OnDisable.
    engine::SetShown(handle, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.OnDisable"}));
    EXPECT_FALSE(panel->activeSelf());

    // An empty handle must be passed over quietly; the check is simply that the call returns.
    engine::SetShown(engine::Ref<GameObject>{}, true);  // a part the screen file left out
    scene.Destroy(panel);
    scene.Tick();
    // Clears what the destruction itself wrote, so that any entry after this could only come from
    // the SetShown below.
    journal.clear();
    engine::SetShown(handle, true);  // the object is gone
    EXPECT_TRUE(journal.empty());
}

TEST(SceneLifecycle, DestroyIsDeferredAndHandlesReadAsNoneAfterwards) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* object = scene.CreateObject("victim");
    object->AddComponent<Recorder>(&journal, "v");
    scene.Awaken(object);
    engine::Ref<GameObject> handle(object);
    // A handle to the component is watched beside the one to its object, since both must read none
    // once the object is gone.
    engine::Ref<Recorder> component(object->GetComponent<Recorder>());

    scene.Destroy(object);
    EXPECT_TRUE(handle);  // still there until the end of the tick
    scene.Tick();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_TRUE(handle == nullptr);
    // Only the last entry is checked: OnDestroy must come after every other hook.
    EXPECT_EQ(journal.back(), "v.OnDestroy");
    EXPECT_EQ(scene.Find("victim"), nullptr);
}

TEST(SceneLifecycle, DelayedDestroyWaitsScaledTime) {
    Scene scene;
    GameObject* object = scene.CreateObject("effect");
    scene.Awaken(object);
    engine::Ref<GameObject> handle(object);
    // Half a second is 30 ticks: the handle must still hold after 29 and read none after the
    // thirtieth.
    scene.Destroy(object, 0.5f);
    for (int i = 0; i < 29; ++i) scene.Tick();
    EXPECT_TRUE(handle);
    scene.Tick();
    EXPECT_FALSE(handle);
}

TEST(SceneTemplates, InstantiateBuildsAtPositionAndUnknownTemplateGivesNone) {
    Scene scene;
    // The template function builds the whole tree and returns its root; Instantiate then applies
    // the position and rotation to that root.
    scene.RegisterTemplate("crate", [](Scene& s) {
        GameObject* root = s.CreateObject("crate");
        s.CreateObject("lid", root);
        return root;
    });
    GameObject* copy = scene.Instantiate({"crate"}, {1.0f, 2.0f, 0.0f}, 90.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->transform.position.x, 1.0f);
    EXPECT_FLOAT_EQ(copy->transform.rotation, 90.0f);
    EXPECT_NE(copy->FindChild("lid"), nullptr);
    // An unknown name gives a null result, so callers have to check what they get.
    EXPECT_EQ(scene.Instantiate({"nothing"}, {}), nullptr);
}

// Writes its label into a shared list on every Update and on nothing else.
class UpdateLog final : public engine::Component {
  public:
    // As with Recorder, the list is borrowed and must outlive the component.
    UpdateLog(std::vector<std::string>* updates, std::string label)
        : updates_(updates), label_(std::move(label)) {}
    void Update() override { updates_->push_back(label_); }

  private:
    std::vector<std::string>* updates_;
    std::string label_;
};

// The update walk reuses what it collected while the tree stays as it is, so each kind of change made
// between two ticks must show in the next walk, in hierarchy order.
TEST(SceneUpdateWalk, EveryChangeBetweenTicksShowsInTheNextWalk) {
    // The steps share one scene and build on each other, so each expected list depends on all the
    // steps before it. Adding or moving a step means working out the later lists again.
    std::vector<std::string> updates;
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<UpdateLog>(&updates, "a");
    GameObject* child = scene.CreateObject("child", a);
    child->AddComponent<UpdateLog>(&updates, "child");
    GameObject* b = scene.CreateObject("b");
    b->AddComponent<UpdateLog>(&updates, "b");
    scene.Awaken(a);
    scene.Awaken(b);
    scene.RegisterTemplate("puff", [&](Scene& s) {
        GameObject* puff = s.CreateObject("puff");
        puff->AddComponent<UpdateLog>(&updates, "puff");
        return puff;
    });
    // No reset function is needed, since the copy's component keeps only its label and list
    // pointer, which do not change.
    scene.KeepForReuse("puff", nullptr);
    // Created as a root before any puff, which is why it comes ahead of the puff in the last step,
    // although it is shown later.
    GameObject* late = scene.CreateObject("late");  // not live yet
    late->AddComponent<UpdateLog>(&updates, "late");
    // Declared outside the steps because one step stores the copy here and a later one destroys
    // it; the functions capture it by reference.
    GameObject* puff = nullptr;

    // One change to the tree, its name for failure messages, and the labels that the next tick
    // must write, in hierarchy order.
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, {"a", "child", "b"}},
        {"nothing again", [] {}, {"a", "child", "b"}},
        {"hide a child", [&] { child->SetActive(false); }, {"a", "b"}},
        {"show it again", [&] { child->SetActive(true); }, {"a", "child", "b"}},
        {"hide a parent", [&] { a->SetActive(false); }, {"b"}},
        {"show the parent", [&] { a->SetActive(true); }, {"a", "child", "b"}},
        {"create under a live parent",
         [&] { scene.CreateObject("c", a)->AddComponent<UpdateLog>(&updates, "c"); },
         {"a", "child", "c", "b"}},
        {"add a component",
         [&] { b->AddComponent<UpdateLog>(&updates, "b2"); },
         {"a", "child", "c", "b", "b2"}},
        {"destroy a child", [&] { scene.Destroy(child); }, {"a", "c", "b", "b2"}},
        {"after the removal", [] {}, {"a", "c", "b", "b2"}},
        {"instantiate under b",
         [&] { puff = scene.Instantiate({"puff"}, {}, 0.0f, b); },
         {"a", "c", "b", "b2", "puff"}},
        {"destroy the copy", [&] { scene.Destroy(puff); }, {"a", "c", "b", "b2"}},
        {"reuse the kept copy as a root",
         [&] {
             // The kept count falls to 0, which proves that the pooled copy was taken and not a
             // new one built. This time it has no parent, so it moves from under "b" to the end of
             // the roots.
             puff = scene.Instantiate({"puff"}, {});
             ASSERT_EQ(scene.KeptForReuse("puff"), 0u);
         },
         {"a", "c", "b", "b2", "puff"}},
        {"hide, then wake, an object that was not live",
         [&] {
             // Hiding it before Awaken means the wake must not add it to the walk; only the next
             // step, which shows it, may do so.
             late->SetActive(false);
             scene.Awaken(late);
         },
         {"a", "c", "b", "b2", "puff"}},
        {"show it", [&] { late->SetActive(true); }, {"a", "c", "b", "b2", "late", "puff"}},
    };
    for (const Step& step : steps) {
        // The change comes first and the list is cleared after it, so only the tick's walk is
        // compared. A destroyed object is already missing from the tick that removes it.
        step.apply();
        updates.clear();
        scene.Tick();
        EXPECT_EQ(updates, step.expected) << step.change;
    }
}

// A component that says it has no frame hooks is passed by the walks; the others on its object are not.
TEST(SceneUpdateWalk, AComponentWithoutFrameHooksIsPassedBy) {
    class Passive final : public engine::Component {
      public:
        // Counts Start and Update together in a counter owned by the test, so a call to either one
        // would show.
        explicit Passive(int* calls) : calls_(calls) {}
        // This answer keeps the component out of the walks, so even its Start is not called, while
        // UpdateLog on the same object still runs in both ticks.
        bool HasFrameHooks() const override { return false; }
        void Start() override { ++*calls_; }
        void Update() override { ++*calls_; }

      private:
        int* calls_;
    };
    std::vector<std::string> updates;
    int passiveCalls = 0;
    Scene scene;
    GameObject* object = scene.CreateObject("object");
    object->AddComponent<Passive>(&passiveCalls);
    object->AddComponent<UpdateLog>(&updates, "active");
    scene.Awaken(object);
    scene.Tick();
    scene.Tick();
    EXPECT_EQ(passiveCalls, 0);
    EXPECT_EQ(updates, (std::vector<std::string>{"active", "active"}));
}

// A component whose routines and invocations count into fields.
class Waiter final : public engine::Component {
  public:
    int scaledDone = 0;
    int realDone = 0;
    int invoked = 0;
    // The routine uses the component's fields after its wait, so the component must still exist
    // when it resumes. The count goes up only if the full second was waited out.
    engine::Routine Scaled() {
        co_await engine::Wait{1.0f};
        ++scaledDone;
    }
    engine::Routine Real() {
        co_await engine::WaitRealtime{1.0f};
        ++realDone;
    }
};

TEST(SceneRoutines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    Scene scene;
    GameObject* object = scene.CreateObject("waiter");
    auto* waiter = object->AddComponent<Waiter>();
    scene.Awaken(object);
    // At half speed, 60 ticks are one real second but only half a scaled one. The real wait ends
    // in the first loop, the scaled wait after 120 ticks.
    scene.time().timeScale = 0.5f;
    waiter->StartCoroutine(waiter->Scaled());
    waiter->StartCoroutine(waiter->Real());
    for (int i = 0; i < 60; ++i) scene.Tick();
    EXPECT_EQ(waiter->realDone, 1);
    EXPECT_EQ(waiter->scaledDone, 0);
    for (int i = 0; i < 60; ++i) scene.Tick();
    EXPECT_EQ(waiter->scaledDone, 1);
}

TEST(SceneRoutines, HidingTheObjectEndsItsRoutines) {
    Scene scene;
    GameObject* object = scene.CreateObject("waiter");
    auto* waiter = object->AddComponent<Waiter>();
    scene.Awaken(object);
    waiter->StartCoroutine(waiter->Scaled());
    scene.Tick();
    // Showing the object again at once must not bring the routine back. The 120 ticks that follow
    // are twice its wait, so a surviving routine would have finished.
    object->SetActive(false);
    object->SetActive(true);
    for (int i = 0; i < 120; ++i) scene.Tick();
    EXPECT_EQ(waiter->scaledDone, 0);
}

TEST(SceneRoutines, RepeatingInvocationRunsAtOnceThenEveryPeriod) {
    Scene scene;
    GameObject* object = scene.CreateObject("ticker");
    auto* waiter = object->AddComponent<Waiter>();
    scene.Awaken(object);
    // With no delay the first run comes in the very next tick. The second is due one second after
    // the call, within 60 ticks in all.
    waiter->InvokeRepeating([waiter] { ++waiter->invoked; }, 0.0f, 1.0f);
    scene.Tick();
    EXPECT_EQ(waiter->invoked, 1);
    for (int i = 0; i < 59; ++i) scene.Tick();
    EXPECT_EQ(waiter->invoked, 2);
    // At time scale 0 scaled time stands still, so ten real seconds of ticks must bring no further
    // run.
    scene.time().timeScale = 0.0f;
    for (int i = 0; i < 600; ++i) scene.Tick();
    EXPECT_EQ(waiter->invoked, 2);
}

// Counts fixed steps, of which one tick may run several or none, depending on the time scale.
class StepCounter final : public engine::Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(SceneTime, FixedStepsPerTickFollowTheTimeScale) {
    struct Case {
        float scale;
        int ticks;
        int steps;
    };
    // Scale 2 gives two steps a tick, scale 0.5 one step every other tick, and scale 0 none at
    // all.
    for (const Case& c : {Case{1.0f, 60, 60}, Case{2.0f, 60, 120}, Case{0.5f, 60, 30}, Case{0.0f, 60, 0}}) {
        Scene scene;
        GameObject* object = scene.CreateObject("counter");
        auto* counter = object->AddComponent<StepCounter>();
        scene.Awaken(object);
        // Ticks once at normal speed so that the component has started; the count is then set to
        // zero, so this tick does not blur the result.
        scene.Tick();  // the component starts
        counter->steps = 0;
        scene.time().timeScale = c.scale;
        for (int i = 0; i < c.ticks; ++i) scene.Tick();
        EXPECT_EQ(counter->steps, c.steps) << "time scale " << c.scale;
    }
}

TEST(SceneTree, WorldPositionComposesParents) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.position = {2.0f, 1.0f, 0.0f};
    parent->transform.scale = {2.0f, 2.0f};
    GameObject* child = scene.CreateObject("child", parent);
    child->transform.position = {1.0f, 0.5f, 0.0f};
    // The parent's scale applies to the child's offset before the parent's position is added: x is
    // 2 + 2 * 1 = 4 and y is 1 + 2 * 0.5 = 2.
    const engine::Vec3 world = child->WorldPosition();
    EXPECT_FLOAT_EQ(world.x, 4.0f);
    EXPECT_FLOAT_EQ(world.y, 2.0f);
    // Setting a world position works backwards to the local one: (0 - 2) / 2 = -1 for x.
    child->SetWorldPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(child->transform.position.x, -1.0f);
}

TEST(MoveTowards, StopsExactlyOnTheTarget) {
    const engine::Vec3 moved = engine::MoveTowards({0, 0, 0}, {1, 0, 0}, 0.3f);
    EXPECT_FLOAT_EQ(moved.x, 0.3f);
    // Only 0.1 remains and the step is 0.3, so the result must be the target itself. The exact
    // comparison would catch a sum that merely comes close.
    const engine::Vec3 arrived = engine::MoveTowards({0.9f, 0, 0}, {1, 0, 0}, 0.3f);
    EXPECT_EQ(arrived, (engine::Vec3{1, 0, 0}));
}

TEST(ScriptedRandom, ScriptedValuesComeFirstThenBothEndsAreReachable) {
    engine::ScriptedRandom random(7);
    // Pushed values are handed out in order, whichever Range overload asks: the integer call takes
    // 3 and the float call 2.5. After that the seeded draws begin.
    random.Push(3);
    random.Push(2.5);
    EXPECT_EQ(random.Range(0, 4), 3);
    EXPECT_FLOAT_EQ(random.Range(-8.5f, 8.5f), 2.5f);
    bool sawLow = false;
    bool sawHigh = false;
    // With five possible values, 2000 draws are more than enough to meet both ends, and the fixed
    // seed makes each run the same.
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        sawLow |= v == 0;
        sawHigh |= v == 4;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
