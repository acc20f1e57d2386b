#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/RegistryDetail.h"

namespace engine {

// The component registry: every component type that data may name lists, once and next to the type,
// its name, its fields (in the order they are shown), the operations a binding may call and the
// widget events data binds to. Three users read it: the screen loader (content/ui/*.json builds objects
// and fills their fields by name), the automation driver (`fields` prints them, `set` writes one) and
// the checks that run once a scene is built (every template a field names exists).
//
//   registry.Add<WeaponBuy>("WeaponBuy")
//       .Field("itemIndex", &WeaponBuy::itemIndex)
//       .Field("itemUnlockCost", &WeaponBuy::itemUnlockCost)
//       .Method("BuyItem", &WeaponBuy::BuyItem);
//
// Field types: int32_t, int64_t, float, double, bool, std::string, Vec2, Color, Ref<GameObject>,
// Ref<T> of a component (written as the path of an object that carries a T), Prefab (written by
// name), enums (written by the names given at registration), the types other modules make fields
// of (FieldTraits.h: AudioClip, by name), and std::vector of any of these. The JSON form of each is
// described in docs/architecture.md.
//
// Each game folder has one function that registers its components; one place calls all of them
// (no self-registering statics: a static library drops object files nobody references).

// Registers the fields, methods and events of one component type; returned by ComponentRegistry::Add.
template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A member of T (or of a base of T: `&Button::interactable` may live in a base class).
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Field(std::string name, M C::*member) {
        type_.fields_.push_back(
            registry_detail::MemberField<T, M>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }

    // An enum field, written by the names of its values 0, 1, 2, ... in this order.
    template <class E, class C>
    requires(std::is_enum_v<E>&& std::is_base_of_v<C, T>)
        ComponentTypeBuilder& Field(std::string name, E C::*member, std::vector<std::string> valueNames) {
        type_.fields_.push_back(registry_detail::EnumField<T, E>(std::move(name), static_cast<E T::*>(member),
                                                                 std::move(valueNames)));
        return *this;
    }

    // A value behind a getter `V(const T&)` and a setter `void(T&, V)`.
    template <class Get, class Set>
    ComponentTypeBuilder& Property(std::string name, Get get, Set set) {
        type_.fields_.push_back(
            registry_detail::PropertyField<T>(std::move(name), std::move(get), std::move(set)));
        return *this;
    }

    // An operation a binding may call: `void()` or `void(A)` with A an int, float, bool or string.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Method(std::string name, void (C::*method)(A...)) {
        type_.methods_.push_back(
            registry_detail::MethodOf<T, A...>(std::move(name), static_cast<void (T::*)(A...)>(method)));
        return *this;
    }

    // A widget event that data may bind methods to (a Button's onClick, a Slider's onValueChanged):
    // a list of listeners without an argument or with one int, float, bool or string.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Event(std::string name,
                                                                 Listeners<A...> C::*member) {
        type_.events_.push_back(
            registry_detail::EventOf<T, A...>(std::move(name), static_cast<Listeners<A...> T::*>(member)));
        return *this;
    }

  private:
    ComponentType& type_;
};

class ComponentRegistry {
  public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name`; a second registration of the name or the type is a programmer error.
    template <class T>
    ComponentTypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType& type = Insert(std::move(name), std::type_index(typeid(T)));
        type.create_ = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
        return ComponentTypeBuilder<T>(type);
    }

    const ComponentType* Find(std::string_view name) const;
    // The registered type of a component, or none.
    const ComponentType* TypeOf(const Component& component) const;
    // Every registered type, in registration order.
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }
    // The registered name of a component field's target type ("a component" when unregistered).
    std::string TargetName(const FieldInfo& field) const;

    // Writes one field from JSON text. References are paths, resolved by `resolve`. Returns false
    // with a message (without the field's name) when the text is not JSON or not of the field's kind.
    using PathResolver = std::function<GameObject*(std::string_view path)>;
    static bool SetFieldFromJson(Component& component, const FieldInfo& field, std::string_view json,
                                 const PathResolver& resolve, std::string& error);
    // The registered fields of the component as one compact JSON object, in registration order:
    // {"TypeName":{"field":value,...}}. References are printed as object paths, templates and clips by
    // name.
    std::string FieldsJson(const Component& component) const;

  private:
    ComponentType& Insert(std::string name, std::type_index type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
