#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Component;
struct TemplatePool;

// Position, rotation about the depth axis (degrees) and scale of an object, relative to its parent.
// World objects use world units; interface objects use canvas reference pixels.
struct Transform {
    Vec3 position{};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

// A node of the scene tree. It owns its children and its components (parent owns children through
// unique_ptr; a child knows its parent by a plain pointer; everything else holds a Ref). Objects are
// created through Scene (CreateObject, Instantiate) and destroyed through Scene::Destroy, which
// defers the removal to the end of the tick so that walking code never sees the tree change.
class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    Scene& scene() const { return scene_; }
    ObjectId Id() const { return id_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Own flag and the flag as seen through the parents.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Shows or hides the object. Components whose visibility changes get OnEnable or OnDisable (and
    // Awake the first time they become visible); routines of hidden components end.
    void SetActive(bool active);

    // Adds a component. In a live tree (after Scene::Awaken) a visible object's new component is
    // awakened at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Collects matching components of this object and its descendants in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first descendant (depth first, hierarchy order) with this name, or none.
    GameObject* FindChild(std::string_view childName, bool includeInactive = true) const;

    // World position, rotation and scale: the transform composed with every parent's.
    Vec3 WorldPosition() const;
    Vec2 WorldScale() const;
    float WorldRotation() const;
    // Sets the local position so that the world position becomes `world`.
    void SetWorldPosition(Vec3 world);

    bool IsDestroyed() const { return destroyPending_; }

  private:
    friend class Scene;
    friend class Component;

    void AttachComponent(Component* component);
    void PropagateActive(bool nowActive);

    Scene& scene_;
    ObjectId id_{};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool live_ = false;             // Awaken has run on this object
    TemplatePool* pool_ = nullptr;  // a root copy of a template kept for reuse (Scene::KeepForReuse)
};

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
    if (target == nullptr) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        id_ = target->Id();
    } else {
        id_ = target->gameObject().Id();
    }
}

// Shows or hides the object a handle names, if it names a live one (a screen file may leave an
// optional part out). Like SetActive, it changes nothing when the object already is so.
void SetShown(const Ref<GameObject>& object, bool shown);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    components_.push_back(std::move(component));
    AttachComponent(raw);
    return raw;
}

namespace detail {

// The component as a T, or none. A final T has no subclasses, so the component's own type decides:
// comparing type_info is much cheaper than a dynamic_cast that misses, and lookups run every frame.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* match = detail::ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& component : components_) {
        if (auto* match = detail::ComponentAs<T>(component.get())) out.push_back(match);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace engine
