// The order of one tick and what happens to a tree changed in the middle of it: repeating
// invocations that schedule more, teardown that reaches back up the tree, a table of changes
// (create, destroy, hide, show, add a component) made from every phase of the tick, and a table of
// changes made from inside the engine's own walks (showing a subtree, the scene's end, destruction,
// a contact's delivery).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Writes every lifecycle hook it receives into a journal, as "label.Hook".
class Journal final : public Component {
  public:
    Journal(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnCollisionEnter2D(const Collision2D&) override { Note("Contact"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }
    std::vector<std::string>* journal_;
    std::string label_;
};

// --- repeating invocations --------------------------------------------------------------------

// What the invocations below saw; a file-level list so that nothing the action reads lives in the
// invocation's own storage except its captured tag.
std::vector<int>& SeenTags() {
    static std::vector<int> seen;
    return seen;
}

class Scheduler final : public Component {};

TEST(SceneInvokes, AnInvocationThatSchedulesManyMoreStillReadsItsOwnCaptures) {
    // More new invocations than the list holds room for: the list moves while the action runs. The
    // action reads its capture after scheduling, which reads freed storage unless the scene moved
    // the action out before calling it.
    for (const int more : {1, 15, 40, 200}) {
        SCOPED_TRACE(more);
        SeenTags().clear();
        Scene scene;
        GameObject* object = scene.CreateObject("scheduler");
        auto* scheduler = object->AddComponent<Scheduler>();
        scene.Awaken(object);
        const int tag = 4242;
        scheduler->InvokeRepeating(
            [scheduler, tag, more] {
                for (int i = 0; i < more; ++i) scheduler->Invoke([] { SeenTags().push_back(-1); }, 10.0f);
                SeenTags().push_back(tag);
            },
            0.0f, 1.0f);
        scene.Tick();
        ASSERT_EQ(SeenTags(), std::vector<int>{4242});
        // The repeating one keeps working after the list has grown.
        for (int i = 0; i < 60; ++i) scene.Tick();
        EXPECT_EQ(std::count(SeenTags().begin(), SeenTags().end(), 4242), 2);
    }
}

TEST(SceneInvokes, AnInvocationThatCancelsItselfIsNotCalledAgain) {
    Scene scene;
    GameObject* object = scene.CreateObject("scheduler");
    auto* scheduler = object->AddComponent<Scheduler>();
    scene.Awaken(object);
    int calls = 0;
    scheduler->InvokeRepeating(
        [scheduler, &calls] {
            ++calls;
            scheduler->CancelInvoke();
        },
        0.0f, 0.1f);
    for (int i = 0; i < 60; ++i) scene.Tick();
    EXPECT_EQ(calls, 1);
}

// --- teardown ---------------------------------------------------------------------------------

// Destroys another object from its OnDestroy.
class DestroysOnDestroy final : public Component {
  public:
    GameObject* victim = nullptr;
    void OnDestroy() override { scene().Destroy(victim); }
};

TEST(SceneTeardown, EveryComponentIsTornDownOnceWhateverOnDestroyDestroys) {
    struct Case {
        const char* name;
        // Which object's OnDestroy destroys which: 0 the root, 1 the child, 2 the grandchild.
        int destroyed;
        int destroysInOnDestroy;
    };
    const Case cases[] = {
        {"child destroys its parent", 1, 0},
        {"grandchild destroys the root", 2, 0},
        {"root destroys its own child", 0, 1},
        {"child destroys itself again", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        {
            Scene scene;
            GameObject* root = scene.CreateObject("root");
            GameObject* child = scene.CreateObject("child", root);
            GameObject* grandchild = scene.CreateObject("grandchild", child);
            GameObject* objects[] = {root, child, grandchild};
            const char* labels[] = {"root", "child", "grandchild"};
            for (int i = 0; i < 3; ++i) objects[i]->AddComponent<Journal>(&journal, labels[i]);
            objects[c.destroyed]->AddComponent<DestroysOnDestroy>()->victim = objects[c.destroysInOnDestroy];
            scene.Awaken(root);
            scene.Tick();
            journal.clear();
            scene.Destroy(objects[c.destroyed]);
            scene.Tick();
            // Everything at and under the destroyed objects hears OnDestroy exactly once; the root
            // only when it was destroyed itself.
            const bool rootDestroyed = c.destroyed == 0 || c.destroysInOnDestroy == 0;
            for (int i = 0; i < 3; ++i) {
                const std::string hook = std::string(labels[i]) + ".OnDestroy";
                const auto times = std::count(journal.begin(), journal.end(), hook);
                const bool destroyed = rootDestroyed || i >= std::min(c.destroyed, c.destroysInOnDestroy);
                EXPECT_EQ(times, destroyed ? 1 : 0) << hook;
            }
        }
    }
}

// --- changes made during each phase -------------------------------------------------------------

enum class Change { Create, Destroy, Hide, Show, AddComponent };
enum class Phase { Awake, Start, FixedUpdate, Contact, Update, Routine };

// Makes one change to the tree the first time its chosen phase reaches it.
class Changer final : public Component {
  public:
    Changer(Phase phase, std::function<void()> change, std::vector<std::string>* journal)
        : phase_(phase), change_(std::move(change)), journal_(journal) {}
    void Awake() override { Fire(Phase::Awake); }
    void Start() override {
        Fire(Phase::Start);
        if (phase_ == Phase::Routine) StartCoroutine(Later());
    }
    void FixedUpdate() override { Fire(Phase::FixedUpdate); }
    void OnCollisionEnter2D(const Collision2D&) override { Fire(Phase::Contact); }
    void Update() override { Fire(Phase::Update); }

  private:
    Routine Later() {
        co_await Wait(0.0f);
        Fire(Phase::Routine);
    }
    void Fire(Phase phase) {
        if (phase != phase_ || done_) return;
        done_ = true;
        journal_->push_back("change");
        change_();
    }
    Phase phase_;
    std::function<void()> change_;
    std::vector<std::string>* journal_;
    bool done_ = false;
};

// One scene for one case: the changer first in hierarchy order, a target after it, and a ground
// box the changer's body overlaps so that a contact begins in the first physics step.
std::vector<std::string> RunCase(Change change, Phase phase) {
    std::vector<std::string> journal;
    // The scene ends before the journal is returned, so its teardown is part of the record.
    {
        Scene scene;
        scene.AddSystem<PhysicsWorld>();
        scene.RegisterTemplate("target", [&journal](Scene& s) {
            GameObject* made = s.CreateObject("target");
            made->AddComponent<Journal>(&journal, "t");
            return made;
        });

        GameObject* changer = scene.CreateObject("changer");
        GameObject* target = nullptr;
        if (change != Change::Create) {
            target = scene.CreateObject("target");
            target->AddComponent<Journal>(&journal, "t");
            if (change == Change::Show) target->SetActive(false);
        }
        GameObject* ground = scene.CreateObject("ground");
        ground->transform.position = {0.0f, -1.0f, 0.0f};
        ground->AddComponent<BoxCollider2D>(Vec2{20.0f, 1.0f});

        std::function<void()> act;
        switch (change) {
            case Change::Create:
                act = [&scene] { scene.Instantiate(Prefab{"target"}, Vec3{}); };
                break;
            case Change::Destroy:
                act = [&scene, target] { scene.Destroy(target); };
                break;
            case Change::Hide:
                act = [target] { target->SetActive(false); };
                break;
            case Change::Show:
                act = [target] { target->SetActive(true); };
                break;
            case Change::AddComponent:
                act = [&journal, target] { target->AddComponent<Journal>(&journal, "u"); };
                break;
        }
        changer->transform.position = {0.0f, -0.05f, 0.0f};  // overlapping the ground's top at -0.5
        changer->AddComponent<Rigidbody2D>();
        changer->AddComponent<BoxCollider2D>(Vec2{1.0f, 1.0f});
        changer->AddComponent<Changer>(phase, act, &journal);

        if (target != nullptr) scene.Awaken(target);
        scene.Awaken(ground);
        scene.Awaken(changer);
        for (int tick = 1; tick <= 3; ++tick) {
            journal.push_back("tick " + std::to_string(tick));
            scene.Tick();
        }
        journal.push_back("end");
    }
    return journal;
}

using Lines = std::vector<std::string>;

TEST(SceneTickOrder, ChangesMadeDuringEachPhase) {
    // The target's hooks ("t", and "u" for an added component) around the change, tick by tick, up
    // to the scene's own end. Start runs in the update walk right before a component's first Update;
    // FixedUpdate begins in the tick after Start; contacts are heard from the first physics step on
    // (the changer's contact comes before its Start); a change made during a phase is seen by the
    // walks that collect their components after it.
    struct Case {
        Change change;
        Phase phase;
        Lines expected;
    };
    const Case cases[] = {
        // Created: awake at once; started and updated in the same tick when made before the update
        // walk collected the tick's components (during Awake, a fixed step or a contact), otherwise
        // in the next tick.
        {Change::Create,
         Phase::Awake,
         {"change", "t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "tick 2", "t.FixedUpdate",
          "t.Update", "tick 3", "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Create,
         Phase::Start,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Create,
         Phase::FixedUpdate,
         {"tick 1", "tick 2", "change", "t.Awake", "t.OnEnable", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Create,
         Phase::Contact,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "t.Start", "t.Update", "tick 2", "t.FixedUpdate",
          "t.Update", "tick 3", "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Create,
         Phase::Update,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Create,
         Phase::Routine,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        // Destroyed: removed at the end of the tick; no FixedUpdate or Update after the change.
        {Change::Destroy,
         Phase::Awake,
         {"t.Awake", "t.OnEnable", "change", "tick 1", "t.OnDisable", "t.OnDestroy", "tick 2", "tick 3",
          "end"}},
        {Change::Destroy,
         Phase::Start,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "t.OnDestroy", "tick 2", "tick 3",
          "end"}},
        {Change::Destroy,
         Phase::FixedUpdate,
         {"t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "tick 2", "change", "t.OnDisable",
          "t.OnDestroy", "tick 3", "end"}},
        {Change::Destroy,
         Phase::Contact,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "t.OnDestroy", "tick 2", "tick 3",
          "end"}},
        {Change::Destroy,
         Phase::Update,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "t.OnDestroy", "tick 2", "tick 3",
          "end"}},
        {Change::Destroy,
         Phase::Routine,
         {"t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "change", "t.OnDisable", "t.OnDestroy",
          "tick 2", "tick 3", "end"}},
        // Hidden: OnDisable at once and nothing more until the scene ends.
        {Change::Hide,
         Phase::Awake,
         {"t.Awake", "t.OnEnable", "change", "t.OnDisable", "tick 1", "tick 2", "tick 3", "end",
          "t.OnDestroy"}},
        {Change::Hide,
         Phase::Start,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "tick 2", "tick 3", "end",
          "t.OnDestroy"}},
        {Change::Hide,
         Phase::FixedUpdate,
         {"t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "tick 2", "change", "t.OnDisable",
          "tick 3", "end", "t.OnDestroy"}},
        {Change::Hide,
         Phase::Contact,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "tick 2", "tick 3", "end",
          "t.OnDestroy"}},
        {Change::Hide,
         Phase::Update,
         {"t.Awake", "t.OnEnable", "tick 1", "change", "t.OnDisable", "tick 2", "tick 3", "end",
          "t.OnDestroy"}},
        {Change::Hide,
         Phase::Routine,
         {"t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "change", "t.OnDisable", "tick 2",
          "tick 3", "end", "t.OnDestroy"}},
        // Shown: like created, awake at once and started by the next update walk that collects it.
        {Change::Show,
         Phase::Awake,
         {"change", "t.Awake", "t.OnEnable", "tick 1", "t.Start", "t.Update", "tick 2", "t.FixedUpdate",
          "t.Update", "tick 3", "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Show,
         Phase::Start,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Show,
         Phase::FixedUpdate,
         {"tick 1", "tick 2", "change", "t.Awake", "t.OnEnable", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Show,
         Phase::Contact,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "t.Start", "t.Update", "tick 2", "t.FixedUpdate",
          "t.Update", "tick 3", "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Show,
         Phase::Update,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        {Change::Show,
         Phase::Routine,
         {"tick 1", "change", "t.Awake", "t.OnEnable", "tick 2", "t.Start", "t.Update", "tick 3",
          "t.FixedUpdate", "t.Update", "end", "t.OnDisable", "t.OnDestroy"}},
        // A component added to a visible object: awake at once, started by the next update walk that
        // collects it, after the components already there.
        {Change::AddComponent,
         Phase::Awake,
         {"t.Awake", "t.OnEnable",    "change",        "u.Awake",     "u.OnEnable",
          "tick 1",  "t.Start",       "t.Update",      "u.Start",     "u.Update",
          "tick 2",  "t.FixedUpdate", "u.FixedUpdate", "t.Update",    "u.Update",
          "tick 3",  "t.FixedUpdate", "u.FixedUpdate", "t.Update",    "u.Update",
          "end",     "t.OnDisable",   "t.OnDestroy",   "u.OnDisable", "u.OnDestroy"}},
        {Change::AddComponent,
         Phase::Start,
         {"t.Awake",  "t.OnEnable",  "tick 1",        "change",        "u.Awake",    "u.OnEnable",
          "t.Start",  "t.Update",    "tick 2",        "t.FixedUpdate", "t.Update",   "u.Start",
          "u.Update", "tick 3",      "t.FixedUpdate", "u.FixedUpdate", "t.Update",   "u.Update",
          "end",      "t.OnDisable", "t.OnDestroy",   "u.OnDisable",   "u.OnDestroy"}},
        {Change::AddComponent,
         Phase::FixedUpdate,
         {"t.Awake",  "t.OnEnable",  "tick 1",        "t.Start",       "t.Update",   "tick 2",
          "change",   "u.Awake",     "u.OnEnable",    "t.FixedUpdate", "t.Update",   "u.Start",
          "u.Update", "tick 3",      "t.FixedUpdate", "u.FixedUpdate", "t.Update",   "u.Update",
          "end",      "t.OnDisable", "t.OnDestroy",   "u.OnDisable",   "u.OnDestroy"}},
        {Change::AddComponent,
         Phase::Contact,
         {"t.Awake",    "t.OnEnable",    "tick 1",        "change",      "u.Awake",
          "u.OnEnable", "t.Start",       "t.Update",      "u.Start",     "u.Update",
          "tick 2",     "t.FixedUpdate", "u.FixedUpdate", "t.Update",    "u.Update",
          "tick 3",     "t.FixedUpdate", "u.FixedUpdate", "t.Update",    "u.Update",
          "end",        "t.OnDisable",   "t.OnDestroy",   "u.OnDisable", "u.OnDestroy"}},
        {Change::AddComponent,
         Phase::Update,
         {"t.Awake",  "t.OnEnable",  "tick 1",        "change",        "u.Awake",    "u.OnEnable",
          "t.Start",  "t.Update",    "tick 2",        "t.FixedUpdate", "t.Update",   "u.Start",
          "u.Update", "tick 3",      "t.FixedUpdate", "u.FixedUpdate", "t.Update",   "u.Update",
          "end",      "t.OnDisable", "t.OnDestroy",   "u.OnDisable",   "u.OnDestroy"}},
        {Change::AddComponent,
         Phase::Routine,
         {"t.Awake",  "t.OnEnable",  "tick 1",        "t.Start",       "t.Update",   "change",
          "u.Awake",  "u.OnEnable",  "tick 2",        "t.FixedUpdate", "t.Update",   "u.Start",
          "u.Update", "tick 3",      "t.FixedUpdate", "u.FixedUpdate", "t.Update",   "u.Update",
          "end",      "t.OnDisable", "t.OnDestroy",   "u.OnDisable",   "u.OnDestroy"}},
    };
    for (const Case& c : cases) {
        static const char* const kChanges[] = {"create", "destroy", "hide", "show", "add a component"};
        static const char* const kPhases[] = {"Awake",   "Start",  "FixedUpdate",
                                              "contact", "Update", "routine"};
        SCOPED_TRACE(testing::Message() << kChanges[static_cast<int>(c.change)] << " during "
                                        << kPhases[static_cast<int>(c.phase)]);
        EXPECT_EQ(RunCase(c.change, c.phase), c.expected);
    }
}

// --- changes made from inside the engine's walks ------------------------------------------------

// Journals its hooks like Journal and runs its action once, in the hook it was given.
class Acts final : public Component {
  public:
    Acts(std::vector<std::string>* journal, std::string label, std::string hook,
         std::function<void(Acts&)> act)
        : journal_(journal), label_(std::move(label)), hook_(std::move(hook)), act_(std::move(act)) {}
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void OnCollisionEnter2D(const Collision2D&) override { Hook("Contact"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
    void Note(const std::string& what) { journal_->push_back(label_ + "." + what); }

  private:
    void Hook(const char* hook) {
        Note(hook);
        if (hook_ != hook || done_) return;
        done_ = true;
        act_(*this);
    }
    std::vector<std::string>* journal_;
    std::string label_;
    std::string hook_;
    std::function<void(Acts&)> act_;
    bool done_ = false;
};

TEST(SceneTickOrder, ChangesMadeFromInsideTheEnginesWalks) {
    // Each case builds its objects in a scene of its own and plays it; the scene's end is part of the
    // record, and so are the log's lines. Enough objects or components are made that the lists the
    // engine walks move in memory: a walk that does not expect the change reads freed storage.
    struct Case {
        const char* name;
        std::function<void(Scene&, std::vector<std::string>&)> play;
        Lines expected;
    };
    auto journaled = [](Scene& scene, std::vector<std::string>& journal, const char* name, const char* label,
                        GameObject* parent = nullptr) {
        GameObject* object = scene.CreateObject(name, parent);
        object->AddComponent<Journal>(&journal, label);
        return object;
    };
    const Case cases[] = {
        {"an Awake adds components to its object while the object is being shown",
         [&](Scene& scene, std::vector<std::string>& journal) {
             GameObject* host = scene.CreateObject("host");
             host->SetActive(false);
             host->AddComponent<Acts>(&journal, "a", "Awake", [&journal](Acts& self) {
                 for (int i = 0; i < 8; ++i) self.gameObject().AddComponent<Journal>(&journal, "u");
             });
             host->AddComponent<Journal>(&journal, "v");  // after the one that adds, still to be shown
             scene.Awaken(host);
             host->SetActive(true);
             journal.push_back("shown");
         },
         {"a.Awake",     "u.Awake",     "u.OnEnable",  "u.Awake",     "u.OnEnable",  "u.Awake",
          "u.OnEnable",  "u.Awake",     "u.OnEnable",  "u.Awake",     "u.OnEnable",  "u.Awake",
          "u.OnEnable",  "u.Awake",     "u.OnEnable",  "u.Awake",     "u.OnEnable",  "a.OnEnable",
          "v.Awake",     "v.OnEnable",  "shown",       "end",         "a.OnDisable", "a.OnDestroy",
          "v.OnDisable", "v.OnDestroy", "u.OnDisable", "u.OnDestroy", "u.OnDisable", "u.OnDestroy",
          "u.OnDisable", "u.OnDestroy", "u.OnDisable", "u.OnDestroy", "u.OnDisable", "u.OnDestroy",
          "u.OnDisable", "u.OnDestroy", "u.OnDisable", "u.OnDestroy", "u.OnDisable", "u.OnDestroy"}},
        {"a child's OnEnable creates siblings while its parent is being shown",
         [&](Scene& scene, std::vector<std::string>& journal) {
             GameObject* parent = scene.CreateObject("parent");
             parent->SetActive(false);
             GameObject* child = scene.CreateObject("child", parent);
             child->AddComponent<Acts>(&journal, "c", "OnEnable", [&, parent](Acts& self) {
                 for (int i = 0; i < 8; ++i) journaled(self.scene(), journal, "sibling", "s", parent);
             });
             journaled(scene, journal, "next", "n", parent);  // after the one that creates, still to be shown
             scene.Awaken(parent);
             parent->SetActive(true);
             journal.push_back("shown");
             EXPECT_EQ(parent->children().size(), 10u);
         },
         {"c.Awake",     "c.OnEnable",  "s.Awake",     "s.OnEnable",  "s.Awake",     "s.OnEnable",
          "s.Awake",     "s.OnEnable",  "s.Awake",     "s.OnEnable",  "s.Awake",     "s.OnEnable",
          "s.Awake",     "s.OnEnable",  "s.Awake",     "s.OnEnable",  "s.Awake",     "s.OnEnable",
          "n.Awake",     "n.OnEnable",  "shown",       "end",         "c.OnDisable", "c.OnDestroy",
          "n.OnDisable", "n.OnDestroy", "s.OnDisable", "s.OnDestroy", "s.OnDisable", "s.OnDestroy",
          "s.OnDisable", "s.OnDestroy", "s.OnDisable", "s.OnDestroy", "s.OnDisable", "s.OnDestroy",
          "s.OnDisable", "s.OnDestroy", "s.OnDisable", "s.OnDestroy", "s.OnDisable", "s.OnDestroy"}},
        {"an OnDestroy creates objects while the scene ends",
         [&](Scene& scene, std::vector<std::string>& journal) {
             GameObject* maker = scene.CreateObject("maker");
             maker->AddComponent<Acts>(&journal, "m", "OnDestroy", [&](Acts& self) {
                 for (int i = 0; i < 40; ++i) {
                     GameObject* made = journaled(self.scene(), journal, "late", "l");
                     self.scene().Awaken(made);
                     self.scene().CreateObject("lateChild", made)->AddComponent<Journal>(&journal, "k");
                 }
                 self.Note(self.scene().Instantiate(Prefab{"late"}, Vec3{}) == nullptr ? "refused" : "made");
             });
             scene.RegisterTemplate("late", [&](Scene& s) { return journaled(s, journal, "late", "l"); });
             GameObject* next = journaled(scene, journal, "next", "n");  // a root still to be torn down
             scene.Awaken(maker);
             scene.Awaken(next);
         },
         // Created during the end: never live, never heard of, freed with the scene.
         {"m.Awake", "m.OnEnable", "n.Awake", "n.OnEnable", "end", "m.OnDisable", "m.OnDestroy",
          "log: CreateObject 'late' while the scene ends: discarded, with every object made after it",
          "log: Instantiate 'late' while the scene ends: refused", "m.refused", "n.OnDisable",
          "n.OnDestroy"}},
        {"an OnDisable or OnDestroy schedules invocations and routines of its dying component",
         [&](Scene& scene, std::vector<std::string>& journal) {
             auto later = [](Acts& self) {
                 self.Invoke([&self] { self.Note("invoked"); }, 0.0f);
                 self.InvokeRepeating([&self] { self.Note("repeated"); }, 0.0f, 0.1f);
                 self.StartCoroutine([](Acts& acts) -> Routine {
                     co_await Wait(0.0f);
                     acts.Note("resumed");
                 }(self));
             };
             GameObject* dying = scene.CreateObject("dying");
             dying->AddComponent<Acts>(&journal, "d", "OnDestroy", later);
             GameObject* hiding = scene.CreateObject("hiding");
             hiding->AddComponent<Acts>(&journal, "h", "OnDisable", later);
             GameObject* atEnd = scene.CreateObject("atEnd");
             atEnd->AddComponent<Acts>(&journal, "e", "OnDestroy", later);
             scene.Awaken(dying);
             scene.Awaken(hiding);
             scene.Awaken(atEnd);
             scene.Tick();
             scene.Destroy(dying);
             scene.Destroy(hiding);
             scene.Tick();
             journal.push_back("destroyed");
             for (int i = 0; i < 30; ++i) scene.Tick();
         },
         // Invocations are refused with a log line; routines are refused as on any hidden object.
         {"d.Awake",
          "d.OnEnable",
          "h.Awake",
          "h.OnEnable",
          "e.Awake",
          "e.OnEnable",
          "d.OnDisable",
          "d.OnDestroy",
          "log: Invoke on a component of 'dying', which is being destroyed: refused",
          "log: Invoke on a component of 'dying', which is being destroyed: refused",
          "h.OnDisable",
          "log: Invoke on a component of 'hiding', which is being destroyed: refused",
          "log: Invoke on a component of 'hiding', which is being destroyed: refused",
          "h.OnDestroy",
          "destroyed",
          "end",
          "e.OnDisable",
          "e.OnDestroy",
          "log: Invoke on a component of 'atEnd', which is being destroyed: refused",
          "log: Invoke on a component of 'atEnd', which is being destroyed: refused"}},
        {"the first side's contact handler destroys the other",
         [&](Scene& scene, std::vector<std::string>& journal) {
             scene.AddSystem<PhysicsWorld>(Vec2{0.0f, 0.0f});
             GameObject* objects[2] = {scene.CreateObject("one"), scene.CreateObject("two")};
             const char* labels[2] = {"1", "2"};
             for (int i = 0; i < 2; ++i) {
                 GameObject* other = objects[1 - i];
                 objects[i]->transform.position = {0.2f * static_cast<float>(i), 0.0f, 0.0f};
                 objects[i]->AddComponent<Rigidbody2D>();
                 objects[i]->AddComponent<BoxCollider2D>(Vec2{1.0f, 1.0f});
                 // Whichever side hears the contact first destroys the other one; both hear it, and both
                 // are removed at the end of the tick (sorted: which side comes first is Box2D's choice).
                 objects[i]->AddComponent<Acts>(&journal, labels[i], "Contact",
                                                [other](Acts& self) { self.scene().Destroy(other); });
             }
             scene.Awaken(objects[0]);
             scene.Awaken(objects[1]);
             scene.Tick();
             std::sort(journal.begin() + 4, journal.end());
         },
         {"1.Awake", "1.OnEnable", "2.Awake", "2.OnEnable", "1.Contact", "1.OnDestroy", "1.OnDisable",
          "2.Contact", "2.OnDestroy", "2.OnDisable", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        const LogSink previous = SetLogSink(
            [&journal](LogLevel, std::string_view line) { journal.push_back("log: " + std::string(line)); });
        {
            Scene scene;
            c.play(scene, journal);
            journal.push_back("end");
        }
        SetLogSink(previous);
        EXPECT_EQ(journal, c.expected);
    }
}

}  // namespace
}  // namespace engine
