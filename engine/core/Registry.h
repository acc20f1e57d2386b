#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Listeners.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

// The component registry: every component type that data may name lists, once and next to the type,
// its name, its fields (in the order they are shown), the operations a button may call and the
// events a button binds to. Three users read it: the screen loader (content/ui/*.json builds objects
// and fills their fields by name), the automation driver (`fields` prints them, `set` writes one) and
// the checks that run once a scene is built (every template a field names exists).
//
//   registry.Add<WeaponBuy>("WeaponBuy")
//       .Field("itemIndex", &WeaponBuy::itemIndex)
//       .Field("itemUnlockCost", &WeaponBuy::itemUnlockCost)
//       .Method("BuyItem", &WeaponBuy::BuyItem);
//
// Field types: int32_t, int64_t, float, double, bool, std::string, Vec2, Color, Ref<GameObject>,
// Ref<T> of a component (written as the path of an object that carries a T), Prefab and AudioClip
// (written by name), enums (written by the names given at registration), and std::vector of any of
// these. The JSON form of each is described in docs/architecture.md.
//
// Each game folder has one function that registers its components; one place calls all of them
// (no self-registering statics: a static library drops object files nobody references).

enum class FieldKind {
    Int,
    Int64,
    Float,
    Double,
    Bool,
    String,
    Vec2,
    Color,
    Object,
    Component,
    Prefab,
    Audio,
    Enum
};

// A value on its way in or out of a field. Int and Int64 travel as int64_t, Float and Double as
// double, String, Prefab, Audio and Enum as std::string (an enum by its name), Object and Component
// as the object (a component field hands out the object its component sits on).
using FieldValue = std::variant<std::monostate, int64_t, double, bool, std::string, Vec2, Color, GameObject*>;

// Reads and writes one registered field of a component; made by the builder for each member.
class FieldAccess {
  public:
    virtual ~FieldAccess() = default;
    // 1 for a single value, the length for a list.
    virtual size_t Count(const Component& component) const = 0;
    // Lists only: sets the length (new elements take their type's default).
    virtual void Resize(Component& component, size_t count) const = 0;
    virtual FieldValue Read(const Component& component, size_t index) const = 0;
    // False when the value cannot be stored: an object without the component a reference needs, or
    // an unknown enum name. The caller has checked the value's alternative against the kind.
    virtual bool Write(Component& component, size_t index, const FieldValue& value) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool list = false;
    std::optional<std::type_index> target;  // Component: the type the referenced object must carry
    std::vector<std::string> enumNames;     // Enum: the names of the values 0, 1, 2, ...
    std::shared_ptr<const FieldAccess> access;
};

// An operation a button may call: no argument, or one int, float, bool or string.
struct MethodInfo {
    std::string name;
    std::optional<FieldKind> argument;  // Int, Float, Bool or String; none: no argument
    std::function<void(Component&, const FieldValue&)> call;
};

// A widget event (a list of listeners, Listeners.h) that data may bind methods to. `value` is the
// kind of the value it passes to its listeners (Int, Float, Bool or String; a Slider's Float), none for
// an event without one (a Button's onClick). `add` adds a listener that receives that value as a
// FieldValue (std::monostate when there is none).
struct EventInfo {
    std::string name;
    std::optional<FieldKind> value;
    std::function<void(Component&, std::function<void(const FieldValue&)>)> add;
};

class ComponentType {
  public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const EventInfo* FindEvent(std::string_view name) const;

    // Adds a component of this type to the object (the loader's factory).
    Component* Create(GameObject& object) const { return create_(object); }
    // The object's component of exactly this type, or none.
    Component* FindOn(const GameObject& object) const;

  private:
    template <class T>
    friend class ComponentTypeBuilder;
    friend class ComponentRegistry;

    ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    Component* (*create_)(GameObject&) = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<EventInfo> events_;
};

namespace registry_detail {

template <class V>
struct ValueTraits;  // kind, Read(const V&) -> FieldValue, Write(V&, const FieldValue&) -> bool

template <>
struct ValueTraits<int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
    static FieldValue Read(int32_t v) { return int64_t{v}; }
    static bool Write(int32_t& v, const FieldValue& in) {
        v = static_cast<int32_t>(std::get<int64_t>(in));
        return true;
    }
};
template <>
struct ValueTraits<int64_t> {
    static constexpr FieldKind kind = FieldKind::Int64;
    static FieldValue Read(int64_t v) { return v; }
    static bool Write(int64_t& v, const FieldValue& in) {
        v = std::get<int64_t>(in);
        return true;
    }
};
template <>
struct ValueTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static FieldValue Read(float v) { return double{v}; }
    static bool Write(float& v, const FieldValue& in) {
        v = static_cast<float>(std::get<double>(in));
        return true;
    }
};
template <>
struct ValueTraits<double> {
    static constexpr FieldKind kind = FieldKind::Double;
    static FieldValue Read(double v) { return v; }
    static bool Write(double& v, const FieldValue& in) {
        v = std::get<double>(in);
        return true;
    }
};
template <>
struct ValueTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static FieldValue Read(bool v) { return v; }
    static bool Write(bool& v, const FieldValue& in) {
        v = std::get<bool>(in);
        return true;
    }
};
template <>
struct ValueTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldValue Read(const std::string& v) { return v; }
    static bool Write(std::string& v, const FieldValue& in) {
        v = std::get<std::string>(in);
        return true;
    }
};
template <>
struct ValueTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static FieldValue Read(Vec2 v) { return v; }
    static bool Write(Vec2& v, const FieldValue& in) {
        v = std::get<Vec2>(in);
        return true;
    }
};
template <>
struct ValueTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static FieldValue Read(Color v) { return v; }
    static bool Write(Color& v, const FieldValue& in) {
        v = std::get<Color>(in);
        return true;
    }
};
template <>
struct ValueTraits<Prefab> {
    static constexpr FieldKind kind = FieldKind::Prefab;
    static FieldValue Read(const Prefab& v) { return v.name; }
    static bool Write(Prefab& v, const FieldValue& in) {
        v.name = std::get<std::string>(in);
        return true;
    }
};
template <>
struct ValueTraits<AudioClip> {
    static constexpr FieldKind kind = FieldKind::Audio;
    static FieldValue Read(const AudioClip& v) { return v.name; }
    static bool Write(AudioClip& v, const FieldValue& in) {
        v.name = std::get<std::string>(in);
        return true;
    }
};
template <>
struct ValueTraits<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static FieldValue Read(const Ref<GameObject>& v) { return v.Get(); }
    static bool Write(Ref<GameObject>& v, const FieldValue& in) {
        v = Ref<GameObject>(std::get<GameObject*>(in));
        return true;
    }
};
template <class C>
struct ValueTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>, "a Ref field names a GameObject or a component");
    static constexpr FieldKind kind = FieldKind::Component;
    using Target = C;
    static FieldValue Read(const Ref<C>& v) {
        C* target = v.Get();
        return target != nullptr ? &target->gameObject() : static_cast<GameObject*>(nullptr);
    }
    static bool Write(Ref<C>& v, const FieldValue& in) {
        GameObject* object = std::get<GameObject*>(in);
        if (object == nullptr) {
            v = nullptr;
            return true;
        }
        C* target = object->GetComponent<C>();
        if (target == nullptr) return false;
        v = Ref<C>(target);
        return true;
    }
};

template <class V>
struct IsVector : std::false_type {
    using Element = V;
};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {
    using Element = V;
};

// Enum fields: stored by the names given at registration, in value order from 0.
template <class T, class E>
class EnumAccess final : public FieldAccess {
  public:
    EnumAccess(E T::*member, std::vector<std::string> names) : member_(member), names_(std::move(names)) {}
    size_t Count(const Component&) const override { return 1; }
    void Resize(Component&, size_t) const override {}
    FieldValue Read(const Component& c, size_t) const override {
        const auto index = static_cast<size_t>(static_cast<const T&>(c).*member_);
        return index < names_.size() ? names_[index] : std::to_string(index);
    }
    bool Write(Component& c, size_t, const FieldValue& in) const override {
        const std::string& name = std::get<std::string>(in);
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) {
                static_cast<T&>(c).*member_ = static_cast<E>(i);
                return true;
            }
        }
        return false;
    }

  private:
    E T::*member_;
    std::vector<std::string> names_;
};

template <class T, class M>
class MemberAccess final : public FieldAccess {
  public:
    explicit MemberAccess(M T::*member) : member_(member) {}
    size_t Count(const Component& c) const override {
        if constexpr (IsVector<M>::value) {
            return (static_cast<const T&>(c).*member_).size();
        } else {
            return 1;
        }
    }
    void Resize(Component& c, size_t count) const override {
        if constexpr (IsVector<M>::value) (static_cast<T&>(c).*member_).resize(count);
    }
    FieldValue Read(const Component& c, size_t index) const override {
        const M& value = static_cast<const T&>(c).*member_;
        if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            return ValueTraits<E>::Read(static_cast<E>(value[index]));
        } else {
            return ValueTraits<M>::Read(value);
        }
    }
    bool Write(Component& c, size_t index, const FieldValue& in) const override {
        M& value = static_cast<T&>(c).*member_;
        if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            E element = static_cast<E>(value[index]);
            if (!ValueTraits<E>::Write(element, in)) return false;
            value[index] = std::move(element);
            return true;
        } else {
            return ValueTraits<M>::Write(value, in);
        }
    }

  private:
    M T::*member_;
};

// A value reached through a getter and a setter instead of a member (Slider's value, Toggle's state).
template <class T, class V, class Get, class Set>
class PropertyAccess final : public FieldAccess {
  public:
    PropertyAccess(Get get, Set set) : get_(std::move(get)), set_(std::move(set)) {}
    size_t Count(const Component&) const override { return 1; }
    void Resize(Component&, size_t) const override {}
    FieldValue Read(const Component& c, size_t) const override {
        return ValueTraits<V>::Read(get_(static_cast<const T&>(c)));
    }
    bool Write(Component& c, size_t, const FieldValue& in) const override {
        V value{};
        if (!ValueTraits<V>::Write(value, in)) return false;
        set_(static_cast<T&>(c), value);
        return true;
    }

  private:
    Get get_;
    Set set_;
};

template <class A>
constexpr std::optional<FieldKind> ArgumentKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int32_t>) return FieldKind::Int;
    if constexpr (std::is_same_v<D, float>) return FieldKind::Float;
    if constexpr (std::is_same_v<D, bool>) return FieldKind::Bool;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return FieldKind::String;
    return std::nullopt;
}

template <class A>
decltype(auto) ArgumentValue(const FieldValue& value) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int32_t>) return static_cast<int32_t>(std::get<int64_t>(value));
    if constexpr (std::is_same_v<D, float>) return static_cast<float>(std::get<double>(value));
    if constexpr (std::is_same_v<D, bool>) return std::get<bool>(value);
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return std::get<std::string>(value);
}

// The FieldValue an event hands to a bound listener: none, or its one argument.
inline FieldValue EventValue() {
    return {};
}
template <class A>
FieldValue EventValue(const A& value) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int32_t>) return int64_t{value};
    if constexpr (std::is_same_v<D, float>) return double{value};
    if constexpr (std::is_same_v<D, bool>) return value;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return std::string(value);
}

}  // namespace registry_detail

// Registers the fields, methods and events of one component type; returned by ComponentRegistry::Add.
template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A member of T (or of a base of T: `&Button::interactable` may live in a base class).
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Field(std::string name, M C::*baseMember) {
        M T::*member = baseMember;
        FieldInfo info;
        info.name = std::move(name);
        static_assert(!std::is_enum_v<ElementOf<M>>, "an enum field needs the names of its values");
        info.kind = registry_detail::ValueTraits<ElementOf<M>>::kind;
        info.list = registry_detail::IsVector<M>::value;
        if constexpr (registry_detail::ValueTraits<ElementOf<M>>::kind == FieldKind::Component) {
            info.target =
                std::type_index(typeid(typename registry_detail::ValueTraits<ElementOf<M>>::Target));
        }
        info.access = std::make_shared<registry_detail::MemberAccess<T, M>>(member);
        type_.fields_.push_back(std::move(info));
        return *this;
    }

    // An enum field, written by the names of its values 0, 1, 2, ... in this order.
    template <class E, class C>
    requires(std::is_enum_v<E>&& std::is_base_of_v<C, T>)
        ComponentTypeBuilder& Field(std::string name, E C::*baseMember, std::vector<std::string> valueNames) {
        E T::*member = baseMember;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldKind::Enum;
        info.enumNames = valueNames;
        info.access = std::make_shared<registry_detail::EnumAccess<T, E>>(member, std::move(valueNames));
        type_.fields_.push_back(std::move(info));
        return *this;
    }

    // A value behind a getter `V(const T&)` and a setter `void(T&, V)`.
    template <class Get, class Set>
    ComponentTypeBuilder& Property(std::string name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = registry_detail::ValueTraits<V>::kind;
        info.access =
            std::make_shared<registry_detail::PropertyAccess<T, V, Get, Set>>(std::move(get), std::move(set));
        type_.fields_.push_back(std::move(info));
        return *this;
    }

    // An operation a button may call: `void()` or `void(A)` with A an int, float, bool or string.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Method(std::string name,
                                                                  void (C::*baseMethod)(A...)) {
        void (T::*method)(A...) = baseMethod;
        static_assert(sizeof...(A) <= 1, "a method takes at most one argument");
        MethodInfo info;
        info.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            info.call = [method](Component& c, const FieldValue&) { (static_cast<T&>(c).*method)(); };
        } else {
            using Arg = std::tuple_element_t<0, std::tuple<A...>>;
            constexpr auto kind = registry_detail::ArgumentKind<Arg>();
            static_assert(kind.has_value(), "a method argument is an int, float, bool or string");
            info.argument = kind;
            info.call = [method](Component& c, const FieldValue& value) {
                (static_cast<T&>(c).*method)(registry_detail::ArgumentValue<Arg>(value));
            };
        }
        type_.methods_.push_back(std::move(info));
        return *this;
    }

    // A widget event that data may bind methods to (a Button's onClick, a Slider's onValueChanged):
    // a list of listeners without an argument or with one int, float, bool or string.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Event(std::string name,
                                                                 Listeners<A...> C::*baseMember) {
        static_assert(sizeof...(A) <= 1, "an event passes at most one value");
        Listeners<A...> T::*member = baseMember;
        EventInfo info;
        info.name = std::move(name);
        if constexpr (sizeof...(A) == 1) {
            constexpr auto kind = registry_detail::ArgumentKind<A...>();
            static_assert(kind.has_value(), "an event passes an int, float, bool or string");
            info.value = kind;
        }
        info.add = [member](Component& c, std::function<void(const FieldValue&)> listener) {
            (static_cast<T&>(c).*member).AddListener([listener = std::move(listener)](A... value) {
                listener(registry_detail::EventValue(value...));
            });
        };
        type_.events_.push_back(std::move(info));
        return *this;
    }

  private:
    template <class M>
    using ElementOf = typename registry_detail::IsVector<M>::Element;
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
