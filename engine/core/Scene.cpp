/*
 * Keeps a tree of objects owned through unique pointers and drives it one tick at a time: fixed
 * steps, the clocks, Start and Update, routines, invocations, then destruction. Whatever changes
 * the set of running components sets activeListDirty_, and the next RefreshActive rebuilds the
 * flat list that the walks in Tick use. Destroying an object only marks and queues it, so raw
 * pointers held during a tick stay valid until DestroyPending runs near its end. Removed copies of
 * pooled templates are set aside there, and Instantiate revives them before it builds new ones.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

Scene::Scene() {
    // Starting capacities, not limits: the lists grow past them, which is why the loops below go
    // by index wherever a hook may append.
    activeScratch_.reserve(256);
    routines_.reserve(64);
    invokes_.reserve(16);
    destroyQueue_.reserve(32);
    timedDestroys_.reserve(32);
}

Scene::~Scene() {
    // Set first, because the hooks run below can call back into the scene: CreateObject then hands
    // out discarded objects, Instantiate refuses and Awaken does nothing.
    tearingDown_ = true;
    // Suspended frames go before the objects do: destroying a frame runs the destructors of its
    // locals, which may still refer to components. Emptying both lists here is also why TearDown
    // skips its own cleanup of them when the scene ends.
    for (auto& entry : routines_) {
        if (entry.handle) entry.handle.destroy();
    }
    routines_.clear();
    invokes_.clear();
    // Indices: a hook may still destroy or (see CreateObject) make objects.
    for (size_t i = 0; i < roots_.size(); ++i) TearDown(*roots_[i]);
    roots_.clear();
    discarded_.clear();
    pools_.clear();
    systemLookups_.clear();
    // Systems go last, so the hooks and destructors above still run while they exist.
    systems_.clear();
}

// Adds an empty object at the end of its parent's children, or of the roots when there is no
// parent. A new root is not live yet: its components get no Awake until Awaken is called on it, as
// Instantiate does once the object is placed.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    if (tearingDown_) {
        // A hook of the scene's end (OnDisable, OnDestroy) gets an object to work on, outside the
        // tree: never live, never torn down, freed with the scene.
        if (discarded_.empty())
            LogWarning("CreateObject '" + name +
                       "' while the scene ends: discarded, with every object made after it");
        discarded_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
        return discarded_.back().get();
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    activeListDirty_ = true;
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
        // A child created under a live parent (outside a template) is live at once.
        if (parent->live_) Awaken(raw);
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

// Makes a subtree live and, if the root is visible, delivers Awake and OnEnable from parent to
// child. Under a hidden root the objects are only marked live and no hook runs. A child that is
// itself inactive is passed over with everything below it.
void Scene::Awaken(GameObject* root) {
    if (root == nullptr || tearingDown_) return;
    const bool visible = root->activeInHierarchy();
    // Mark the whole subtree live first so that components added during Awake are awakened too.
    std::function<void(GameObject&)> markLive = [&](GameObject& object) {
        object.live_ = true;
        for (auto& child : object.children_) markLive(*child);
    };
    std::function<void(GameObject&)> enable = [&](GameObject& object) {
        if (!object.activeSelf_) return;
        // By index, since Awake or OnEnable may add components or children and move these vectors;
        // the additions are reached by the same loop.
        for (size_t i = 0; i < object.components_.size(); ++i) EnableComponent(*object.components_[i]);
        for (size_t i = 0; i < object.children_.size(); ++i) enable(*object.children_[i]);
    };
    markLive(*root);
    if (visible) enable(*root);
}

void Scene::AwakenComponent(Component& component) {
    if (component.awakened_) return;
    // Set before the call, so that a hook which leads back here cannot run Awake twice.
    component.awakened_ = true;
    component.Awake();
}

// Turns a component on once, with Awake ahead of the first OnEnable. The enabled_ test comes after
// Awake because Awake itself may already have enabled the component, and a second OnEnable must
// not follow.
void Scene::EnableComponent(Component& component) {
    if (component.gameObject_->destroyPending_) return;
    AwakenComponent(component);
    if (component.enabled_) return;
    component.enabled_ = true;
    activeListDirty_ = true;
    component.OnEnable();
}

void Scene::DisableComponent(Component& component) {
    if (!component.enabled_) return;
    component.enabled_ = false;
    activeListDirty_ = true;
    // Routines end before OnDisable runs. Invocations are left in place here; TearDown is what
    // cancels them.
    StopRoutines(component);
    component.OnDisable();
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    for (const auto& root : roots_) {
        // A root has no parent, so its own flag already decides whether it is visible. The search
        // is depth first: the whole subtree of one root comes before the next root.
        if (!includeInactive && !root->activeSelf()) continue;
        if (root->name == name) return root.get();
        if (GameObject* found = root->FindChild(name, includeInactive)) return found;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& object) -> GameObject* {
        // An object queued for destruction hides its whole subtree from the search, although it
        // stays in the tree until DestroyPending.
        if (object.destroyPending_) return nullptr;
        if (object.tag == tag && object.activeInHierarchy()) return &object;
        for (auto& child : object.children_) {
            if (GameObject* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (const auto& root : roots_) {
        if (GameObject* found = search(*root)) return found;
    }
    return nullptr;
}

void Scene::RegisterTemplate(std::string name, TemplateBuilder builder) {
    // Registering a name again replaces the builder, but copies already kept in that name's pool
    // are still handed out first.
    templates_[std::move(name)] = std::move(builder);
}

bool Scene::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

namespace {

// Records poses parent first, then each child's subtree: a root with children A and B, where A has
// a child C, gives root, A, C, B. ReviveTree reads them back by position, so both walks must keep
// the same order.
void CollectPoses(const GameObject& object, std::vector<TemplatePool::Pose>& poses) {
    poses.push_back({object.transform, object.activeSelf()});
    for (const auto& child : object.children()) CollectPoses(*child, poses);
}

}  // namespace

// Turns on pooling for a template. Only copies that Instantiate builds after this call are tied to
// the pool. Calling it again swaps the reset function and leaves the kept copies and recorded
// poses alone.
void Scene::KeepForReuse(std::string_view name, TemplateReset reset) {
    auto pool = pools_.find(name);
    if (pool == pools_.end()) pool = pools_.emplace(std::string(name), TemplatePool{}).first;
    pool->second.reset = std::move(reset);
}

size_t Scene::KeptForReuse(std::string_view name) const {
    const auto pool = pools_.find(name);
    return pool == pools_.end() ? 0 : pool->second.kept.size();
}

namespace {

size_t CountObjects(const GameObject& object) {
    size_t count = 1;
    for (const auto& child : object.children()) count += CountObjects(*child);
    return count;
}

}  // namespace

// Makes a kept copy a fresh object: a new id, no lifecycle delivered yet, the template's poses.
void Scene::Revive(GameObject& root) {
    const TemplatePool& pool = *root.pool_;
    // The poses fit only a copy whose tree still has the template's shape.
    const bool samePoses = CountObjects(root) == pool.poses.size();
    size_t next = 0;
    ReviveTree(root, samePoses ? &pool.poses : nullptr, next);
}

void Scene::ReviveTree(GameObject& object, const std::vector<TemplatePool::Pose>* poses, size_t& next) {
    // The old id was unregistered when the copy was put away, so a handle from its earlier life
    // does not find the new one.
    object.id_ = ObjectRegistry::Register(&object);
    object.destroyPending_ = false;
    object.live_ = false;
    if (poses != nullptr) {
        object.transform = (*poses)[next].transform;
        object.activeSelf_ = (*poses)[next].activeSelf;
    }
    // Shared by reference across the recursion, so it counts objects over the whole tree and not
    // per level.
    ++next;
    for (auto& component : object.components_) {
        component->awakened_ = false;
        component->enabled_ = false;
        component->started_ = false;
        component->tornDown_ = false;
    }
    for (auto& child : object.children_) ReviveTree(*child, poses, next);
}

// Produces a live copy of a template, from the pool if one is kept there and otherwise through the
// builder. The order matters: revive, reset, attach to the parent, place, and only then Awaken, so
// that Awake and OnEnable see the final parent and position. Returns null when the scene is
// ending, the template is unknown or the builder returns null.
GameObject* Scene::Instantiate(const Prefab& prefab, Vec3 position, float rotation, GameObject* parent) {
    if (tearingDown_) {
        LogWarning("Instantiate '" + prefab.name + "' while the scene ends: refused");
        return nullptr;
    }
    auto found = templates_.find(prefab.name);
    if (found == templates_.end()) {
        LogError("Instantiate: no template named '" + prefab.name + "'");
        return nullptr;
    }
    auto pool = pools_.find(prefab.name);
    GameObject* object = nullptr;
    activeListDirty_ = true;
    if (pool != pools_.end() && !pool->second.kept.empty()) {
        std::unique_ptr<GameObject> kept = std::move(pool->second.kept.back());
        pool->second.kept.pop_back();
        Revive(*kept);
        if (pool->second.reset) pool->second.reset(*kept);
        object = kept.get();
        roots_.push_back(std::move(kept));
    } else {
        object = found->second(*this);
        if (object == nullptr) return nullptr;
        if (pool != pools_.end() && object->parent_ == nullptr) {
            object->pool_ = &pool->second;
            // Taken once, from the first copy built, before position and rotation are applied
            // below, so the poses hold the template's own values.
            if (pool->second.poses.empty()) CollectPoses(*object, pool->second.poses);
        }
    }
    if (parent != nullptr && object->parent_ == nullptr) {
        // A parentless copy sits among the roots at this point; its ownership moves from that list
        // to the parent's children.
        auto it =
            std::find_if(roots_.begin(), roots_.end(), [&](auto& root) { return root.get() == object; });
        if (it != roots_.end()) {
            object->parent_ = parent;
            parent->children_.push_back(std::move(*it));
            roots_.erase(it);
        }
    }
    object->transform.position = position;
    // The position replaces the template's, while the rotation is added to it: a template turned
    // by 90 and a call with 15 give 105.
    object->transform.rotation += rotation;
    Awaken(object);
    return object;
}

void Scene::Destroy(GameObject* object, float delay) {
    if (object == nullptr || object->destroyPending_) return;
    if (delay > 0.0f) {
        // Counts in scaled time from now. The object is not marked yet, so it can still be
        // destroyed earlier; the Ref then reads none and the entry lapses without touching a
        // reused copy.
        timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    MarkForDestroy(*object);
}

void Scene::MoveToLastSibling(GameObject& object) {
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& item) { return item.get() == &object; });
    if (it == siblings.end() || std::next(it) == siblings.end()) return;
    // Shifts the later siblings forward by one and keeps their order: moving B in A, B, C, D gives
    // A, C, D, B. The active list follows sibling order, so it has to be rebuilt.
    std::rotate(it, std::next(it), siblings.end());
    activeListDirty_ = true;
}

// The flag keeps each object in the queue at most once. The queue holds plain pointers, which is
// sound because queued objects are freed only by DestroyPending, after it has picked the topmost
// ones.
void Scene::MarkForDestroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    activeListDirty_ = true;
    destroyQueue_.push_back(&object);
}

// Runs the end-of-life hooks of a subtree: OnDisable for visible components, then OnDestroy.
// A component is torn down once, even when its OnDestroy destroys an ancestor whose teardown then
// walks this subtree again. Indices, not iterators: a hook may add components or children.
void Scene::TearDown(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* component = object.components_[i].get();
        if (component->tornDown_) continue;
        component->tornDown_ = true;
        if (component->enabled_) {
            component->enabled_ = false;
            activeListDirty_ = true;
            component->OnDisable();
        }
        if (!tearingDown_) {
            // After OnDisable, so that invocations it scheduled are cancelled too. StartRoutine
            // refuses a component already marked torn down.
            StopRoutines(*component);
            CancelInvokes(*component);
        }
        // A component that was never awakened, for instance because its object was never shown,
        // gets no OnDestroy.
        if (component->awakened_) component->OnDestroy();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
}

// Works in three passes: due timers join the queue, hooks run for each topmost queued object, then
// those objects leave the tree. No object is freed until the hooks of the whole queue have run, so
// a hook can still reach other objects dying in the same tick.
void Scene::DestroyPending() {
    // Timed destructions whose time has come join this tick's queue.
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].at <= time_.time + 1e-9) {
            if (GameObject* object = timedDestroys_[i].object.Get()) MarkForDestroy(*object);
            // The last entry fills the gap and i stays put, so that the moved entry is checked as
            // well. The order of timers is not kept.
            timedDestroys_[i] = timedDestroys_.back();
            timedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more objects; they are handled in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        GameObject* object = destroyQueue_[i];
        // An ancestor already queued takes the object with it.
        bool ancestorQueued = false;
        for (GameObject* up = object->parent_; up != nullptr; up = up->parent_) {
            if (up->destroyPending_) ancestorQueued = true;
        }
        if (ancestorQueued) continue;
        TearDown(*object);
    }
    // Only the topmost queued objects are removed, each taking its subtree with it. They are picked
    // before anything is freed: removing a parent frees a queued child, whose entry must not be read
    // afterwards.
    size_t tops = 0;
    for (GameObject* object : destroyQueue_) {
        bool ancestorQueued = false;
        for (GameObject* up = object->parent_; up != nullptr; up = up->parent_) {
            if (up->destroyPending_) ancestorQueued = true;
        }
        // Compacts in place; tops never passes the read position, so no unread entry is
        // overwritten. With child, other, parent queued, the list becomes other, parent.
        if (!ancestorQueued) destroyQueue_[tops++] = object;
    }
    destroyQueue_.resize(tops);
    for (GameObject* object : destroyQueue_) {
        auto& siblings = object->parent_ != nullptr ? object->parent_->children_ : roots_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](auto& item) { return item.get() == object; });
        if (it != siblings.end()) {
            std::unique_ptr<GameObject> removed = std::move(*it);
            siblings.erase(it);
            activeListDirty_ = true;
            Release(std::move(removed));
        }
    }
    destroyQueue_.clear();
}

// A removed subtree: copies of pooled templates in it are kept for reuse, the rest is freed.
void Scene::Release(std::unique_ptr<GameObject> object) {
    activeListDirty_ = true;
    // Pooled copies further down are taken out first, so that each returns to its own pool and is
    // neither freed with this object nor kept inside it.
    ReleasePooledDescendants(*object);
    // Returning here frees the object with what is left of its subtree, as the parameter owns it.
    if (object->pool_ == nullptr || tearingDown_) return;
    Forget(*object);
    // Instantiate attaches a copy to a new parent only if it has none, so the old link must not
    // survive in the pool.
    object->parent_ = nullptr;
    TemplatePool* pool = object->pool_;
    pool->kept.push_back(std::move(object));
}

// Handles to a kept copy read none from now on.
void Scene::Forget(GameObject& object) {
    ObjectRegistry::Unregister(object.id_);
    for (auto& child : object.children_) Forget(*child);
}

void Scene::ReleasePooledDescendants(GameObject& object) {
    for (size_t i = 0; i < object.children_.size();) {
        if (object.children_[i]->pool_ != nullptr) {
            std::unique_ptr<GameObject> child = std::move(object.children_[i]);
            object.children_.erase(object.children_.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next child into slot i, so i is not advanced. Release looks
            // through the removed child's own descendants.
            Release(std::move(child));
        } else {
            ReleasePooledDescendants(*object.children_[i]);
            ++i;
        }
    }
}

// Takes over the coroutine frame and runs it up to its first wait. From here on the scene must
// destroy the frame: at once if the owner cannot run it or it finishes straight away, otherwise
// through its entry in routines_.
void Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (!owner.gameObject_->activeInHierarchy() || owner.gameObject_->destroyPending_ || owner.tornDown_) {
        handle.destroy();  // a hidden or dying object runs no routines
        return;
    }
    // The coroutine starts suspended, so this first resume is what runs its opening part.
    handle.resume();
    if (handle.done()) {
        handle.destroy();
        return;
    }
    RoutineEntry entry{handle, &owner, 0.0, false, false};
    Schedule(entry);
    routines_.push_back(entry);
}

void Scene::Schedule(RoutineEntry& entry) {
    const auto& promise = entry.handle.promise();
    entry.realtime = promise.realtime;
    // The wait counts from the current time, not from the previous wake time, so a late wake
    // shifts those after it. At time 10, Wait(2) gives 12. The flag is read anew for each wait, so
    // one routine can alternate between both clocks.
    entry.wakeAt = (promise.realtime ? time_.realtime : time_.time) + promise.waitSeconds;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& entry : routines_) {
        if (entry.owner == &owner) entry.stopped = true;
    }
    // While RunRoutines is looping, entries are only marked: erasing would shift its indices, and
    // the frame to destroy could be the one now executing. RunRoutines removes them when its loop
    // is done.
    if (!runningRoutines_) {
        std::erase_if(routines_, [](RoutineEntry& entry) {
            if (!entry.stopped) return false;
            if (entry.handle) entry.handle.destroy();
            return true;
        });
    }
}

void Scene::CancelInvokes(const Component& owner) {
    for (auto& entry : invokes_) {
        // Only marked, since this may be called from within an action that RunInvokes is running;
        // the entry is erased at the end of a RunInvokes pass.
        if (entry.owner == &owner) entry.cancelled = true;
    }
}

void Scene::RunRoutines() {
    runningRoutines_ = true;
    // Routines started while this loop runs are appended and wait for a later tick.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        const double now = routines_[i].realtime ? time_.realtime : time_.time;
        // The small tolerance absorbs rounding in the summed clocks, which could otherwise delay a
        // wake by a whole tick. Each entry is visited once per call, so a routine that waits 0
        // seconds in a loop advances one step per tick and cannot hang here.
        if (routines_[i].wakeAt > now + 1e-9) continue;
        Routine::Handle handle = routines_[i].handle;
        handle.resume();
        RoutineEntry& entry = routines_[i];  // the vector may have grown during the resume
        if (handle.done()) {
            entry.stopped = true;
        } else if (!entry.stopped) {
            Schedule(entry);
        }
    }
    runningRoutines_ = false;
    std::erase_if(routines_, [](RoutineEntry& entry) {
        if (!entry.stopped) return false;
        if (entry.handle) entry.handle.destroy();
        return true;
    });
}

void Scene::RunInvokes() {
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || invokes_[i].next > time_.time + 1e-9) continue;
        InvokeEntry& entry = invokes_[i];
        if (entry.period > 0.0f) {
            // Steps from the planned time, not from now, so lateness does not add up: due at 1.0
            // with period 0.5 and run at 1.01, it is next due at 1.5. It still runs at most once
            // per tick.
            entry.next += entry.period;
        } else {
            entry.cancelled = true;
        }
        // The action may schedule more invocations, and the list may move when it grows: the action
        // is moved out for the call and put back by index, never called from inside the list.
        std::function<void()> action = std::move(entry.action);
        action();
        // The entry reference may be stale after the call, hence the index. A one-shot entry, or
        // one cancelled by its own action, does not get the action back.
        if (!invokes_[i].cancelled) invokes_[i].action = std::move(action);
    }
    std::erase_if(invokes_, [](const InvokeEntry& entry) { return entry.cancelled; });
}

void Scene::RefreshActive() {
    if (!activeListDirty_) return;
    activeListDirty_ = false;
    // Keeps the capacity, so rebuilding a list of similar size allocates nothing.
    activeScratch_.clear();
    for (auto& root : roots_) CollectActive(*root);
}

void Scene::CollectActive(GameObject& object) {
    // Stopping at a hidden object drops its whole subtree, which makes a check of the ancestors
    // unnecessary.
    if (!object.activeSelf_ || object.destroyPending_) return;
    for (auto& component : object.components_) {
        if (component->enabled_ && component->HasFrameHooks()) activeScratch_.push_back(component.get());
    }
    for (auto& child : object.children_) CollectActive(*child);
}

// Visits enabled components of visible objects, including those without frame hooks, which the
// active list leaves out. The list is complete before the first visit, so a visit may change the
// tree, but a component disabled by an earlier visit still gets its turn.
void Scene::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    std::vector<Component*> list;
    for (auto& root : roots_) {
        std::function<void(GameObject&)> collect = [&](GameObject& object) {
            if (!object.activeSelf_ || object.destroyPending_) return;
            for (auto& component : object.components_) {
                if (component->enabled_) list.push_back(component.get());
            }
            for (auto& child : object.children_) collect(*child);
        };
        collect(*root);
    }
    for (Component* component : list) visit(*component);
}

void Scene::Tick() {
    for (auto& system : systems_) system->BeginTick();

    // Fixed steps in scaled time: a time scale of 2 runs two per tick, 0 runs none.
    fixedAccumulator_ += static_cast<double>(time_.timeScale) * Time::tickSeconds;
    // Leftover time carries over to the next tick, so slow motion runs a step only once enough has
    // gathered. The steps run before the clocks advance and still read the previous tick's time.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-9) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        // Refreshed before each step, so that the second of two steps sees what the first one
        // showed or hid.
        RefreshActive();
        for (Component* component : activeScratch_) {
            // Like the update walk: nothing hidden or destroyed earlier in the step, nothing unstarted.
            if (!component->enabled_ || !component->started_ || component->gameObject_->destroyPending_)
                continue;
            component->FixedUpdate();
        }
        for (auto& system : systems_) system->FixedStep(static_cast<float>(Time::fixedDeltaTime));
    }
    // The tolerance above can let a step take slightly more than was there; the tiny negative rest
    // is dropped.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    time_.deltaTime = time_.timeScale * static_cast<float>(Time::tickSeconds);
    time_.time += static_cast<double>(time_.timeScale) * Time::tickSeconds;
    time_.realtime += Time::tickSeconds;
    ++time_.frameCount;

    RefreshActive();
    for (Component* component : activeScratch_) {
        // A component hidden or destroyed earlier in this walk is skipped.
        if (!component->enabled_ || component->gameObject_->destroyPending_) continue;
        if (!component->started_) {
            // Set before Start, which is delivered once, just ahead of the first Update. As the
            // fixed steps come earlier in the tick, a component gets its first FixedUpdate in a
            // later tick than its Start.
            component->started_ = true;
            component->Start();
            if (!component->enabled_) continue;
        }
        component->Update();
    }

    RunRoutines();
    RunInvokes();
    // After everything that runs game code in the tick, so objects destroyed by an update, a
    // routine or an invocation are gone by its end.
    DestroyPending();
    if (input_.HadEvents()) lastInputRealtime_ = time_.realtime;
    input_.EndTick();
}

// Gives the real seconds until the next routine, invocation or timed destruction is due: 0 if one
// is overdue, infinity if none is pending.
double Scene::SecondsUntilScheduled() const {
    double soonest = std::numeric_limits<double>::infinity();
    const double scale = static_cast<double>(time_.timeScale);
    auto scaled = [&](double at) {
        // Converts scaled time to real time: at time 10 with scale 2, an entry due at 13 is 1.5
        // seconds away. At scale 0 the scaled clock stands still, so such entries do not count,
        // and the division by zero is avoided.
        if (scale > 0.0) soonest = std::min(soonest, (at - time_.time) / scale);
    };
    for (const RoutineEntry& entry : routines_) {
        if (entry.stopped) continue;
        if (entry.realtime) {
            soonest = std::min(soonest, entry.wakeAt - time_.realtime);
        } else {
            scaled(entry.wakeAt);
        }
    }
    for (const InvokeEntry& entry : invokes_) {
        if (!entry.cancelled) scaled(entry.next);
    }
    for (const TimedDestroy& entry : timedDestroys_) scaled(entry.at);
    return std::max(0.0, soonest);
}

void Scene::SendApplicationPause(bool paused) {
    ForEachActiveComponent([&](Component& component) { component.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
    ForEachActiveComponent([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace engine
