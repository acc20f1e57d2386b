/*
 * Gives scene objects their identity, visibility and world placement, and passes their components'
 * timed work on to the scene. An object holds a registry slot from construction to destruction,
 * and the slot's generation tells a current id from a stale one. Visibility changes run down the
 * tree and reach components through the scene, but only once the object is live. World values are
 * not stored: each call composes them from the chain of parents.
 */
#include "engine/core/GameObject.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectId ObjectRegistry::Register(GameObject* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.object = object;
    // The generation moves on at both registering and unregistering: a slot used at 1 becomes 2
    // when freed and 3 when reused, so an id holding 1 no longer matches. Zero is skipped on
    // wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& slots = Slots();
    // A stale id must stop here: freeing a slot twice would list its index twice and hand it to
    // two objects.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
}

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(scene) {
    id_ = ObjectRegistry::Register(this);
}

GameObject::~GameObject() {
    // The destructor body runs before the members are destroyed, so the slot is already empty
    // while components and children are torn down.
    ObjectRegistry::Unregister(id_);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) return false;
    }
    return true;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) target->SetActive(shown);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentVisible = parent_ == nullptr || parent_->activeInHierarchy();
    // Set before propagating, so that hooks already see the new state. Under a hidden parent only
    // the flag changes, since nothing becomes visible or hidden.
    activeSelf_ = active;
    scene_.activeListDirty_ = true;
    if (live_ && parentVisible) PropagateActive(active);
}

// Delivers the visibility change to this subtree; children hidden by their own flag see nothing.
// Indices, not iterators: a hook may add components or children (which then hear it too).
void GameObject::PropagateActive(bool nowActive) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (nowActive) {
            scene_.EnableComponent(*components_[i]);
        } else {
            scene_.DisableComponent(*components_[i]);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeSelf_) child.PropagateActive(nowActive);
    }
}

void GameObject::AttachComponent(Component* component) {
    // The owner must be set before the component is enabled, because its hooks may ask for its
    // object or scene.
    component->gameObject_ = this;
    scene_.activeListDirty_ = true;
    if (live_ && activeInHierarchy()) scene_.EnableComponent(*component);
}

GameObject* GameObject::FindChild(std::string_view childName, bool includeInactive) const {
    for (const auto& child : children_) {
        // Skips the hidden child's whole subtree as well. This object's own flag is not tested.
        if (!includeInactive && !child->activeSelf_) continue;
        if (child->name == childName) return child.get();
        if (GameObject* found = child->FindChild(childName, includeInactive)) return found;
    }
    return nullptr;
}

// Scales the local offset, rotates it, then adds the parent's position. With a parent at (10, 0),
// scale 2 and rotation 90, local (3, 0) becomes (6, 0), then (0, 6), and ends at (10, 6). Depth is
// only added, neither scaled nor rotated.
Vec3 GameObject::WorldPosition() const {
    if (parent_ == nullptr) return transform.position;
    const Vec3 base = parent_->WorldPosition();
    const Vec2 scale = parent_->WorldScale();
    const float radians = parent_->WorldRotation() * std::numbers::pi_v<float> / 180.0f;
    const float lx = transform.position.x * scale.x;
    const float ly = transform.position.y * scale.y;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {base.x + lx * c - ly * s, base.y + lx * s + ly * c, base.z + transform.position.z};
}

Vec2 GameObject::WorldScale() const {
    Vec2 scale = transform.scale;
    for (const GameObject* object = parent_; object != nullptr; object = object->parent_) {
        scale.x *= object->transform.scale.x;
        scale.y *= object->transform.scale.y;
    }
    return scale;
}

float GameObject::WorldRotation() const {
    float rotation = transform.rotation;
    for (const GameObject* object = parent_; object != nullptr; object = object->parent_) {
        rotation += object->transform.rotation;
    }
    return rotation;
}

// Undoes WorldPosition in reverse order: subtract the parent's position, rotate back, divide by
// the scale. With the same parent, world (10, 6) gives (0, 6), then (6, 0), then local (3, 0). On
// an axis of zero scale it divides by 1 to avoid infinity or NaN.
void GameObject::SetWorldPosition(Vec3 world) {
    if (parent_ == nullptr) {
        transform.position = world;
        return;
    }
    const Vec3 base = parent_->WorldPosition();
    const Vec2 scale = parent_->WorldScale();
    const float radians = -parent_->WorldRotation() * std::numbers::pi_v<float> / 180.0f;
    const float dx = world.x - base.x;
    const float dy = world.y - base.y;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    transform.position = {(dx * c - dy * s) / (scale.x != 0.0f ? scale.x : 1.0f),
                          (dx * s + dy * c) / (scale.y != 0.0f ? scale.y : 1.0f), world.z - base.z};
}

// Needs the owner that AttachComponent sets after construction, so neither this nor the calls
// below that use it work in a component's constructor.
Scene& Component::scene() const {
    return gameObject_->scene();
}

void Component::StartCoroutine(Routine routine) {
    scene().StartRoutine(*this, std::move(routine));
}
void Component::StopAllCoroutines() {
    scene().StopRoutines(*this);
}

void Component::InvokeRepeating(std::function<void()> action, float delay, float period) {
    // Once destruction has begun the component's invocations are cancelled and it is freed at the end
    // of the tick: one scheduled now would run on freed memory.
    if (tornDown_ || gameObject_->destroyPending_) {
        LogWarning("Invoke on a component of '" + gameObject_->name + "', which is being destroyed: refused");
        return;
    }
    Scene& owner = scene();
    owner.invokes_.push_back({std::move(action), this, owner.time_.time + delay, period, false});
}

void Component::CancelInvoke() {
    scene().CancelInvokes(*this);
}

}  // namespace engine
