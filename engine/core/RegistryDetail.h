/*
 * Bridges typed C++ members and the untyped values that the registry passes around. FieldTraits
 * ties a value type to a FieldKind and converts it to and from FieldValue; the access classes
 * apply those traits to a member, an enum or a getter and setter behind the FieldAccess interface.
 * The functions at the end pack an accessor or a callable into the FieldInfo, MethodInfo or
 * EventInfo that a registration stores. The concrete type T is known only inside these templates,
 * and they cast Component to T unchecked, so an entry may only be used on a component of the type
 * it was registered for.
 */
#pragma once

// The templates behind ComponentTypeBuilder (Registry.h): how the core's value types are stored in
// fields, and the accessors a registration makes for a member, an enum, a property, a method or an
// event. Only Registry.h includes this header.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Listeners.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

// --- the core's value types -----------------------------------------------------------------

template <>
struct FieldTraits<int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
    // Both integer widths travel as int64_t, so code that handles a FieldValue has one integer
    // alternative to deal with.
    static FieldValue Read(int32_t v) { return int64_t{v}; }
    static bool Write(int32_t& v, const FieldValue& in) {
        // Narrows without a check of its own; ValueFromJson has already refused numbers outside 32
        // bits for this kind.
        v = static_cast<int32_t>(std::get<int64_t>(in));
        return true;
    }
};
template <>
struct FieldTraits<int64_t> {
    static constexpr FieldKind kind = FieldKind::Int64;
    static FieldValue Read(int64_t v) { return v; }
    static bool Write(int64_t& v, const FieldValue& in) {
        v = std::get<int64_t>(in);
        return true;
    }
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    // Widening to double is exact. The short decimal form is made later, when the value is turned
    // into JSON.
    static FieldValue Read(float v) { return double{v}; }
    static bool Write(float& v, const FieldValue& in) {
        v = static_cast<float>(std::get<double>(in));
        return true;
    }
};
template <>
struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Double;
    static FieldValue Read(double v) { return v; }
    static bool Write(double& v, const FieldValue& in) {
        v = std::get<double>(in);
        return true;
    }
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static FieldValue Read(bool v) { return v; }
    static bool Write(bool& v, const FieldValue& in) {
        v = std::get<bool>(in);
        return true;
    }
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldValue Read(const std::string& v) { return v; }
    static bool Write(std::string& v, const FieldValue& in) {
        v = std::get<std::string>(in);
        return true;
    }
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static FieldValue Read(Vec2 v) { return v; }
    static bool Write(Vec2& v, const FieldValue& in) {
        v = std::get<Vec2>(in);
        return true;
    }
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static FieldValue Read(Color v) { return v; }
    static bool Write(Color& v, const FieldValue& in) {
        v = std::get<Color>(in);
        return true;
    }
};
template <>
struct FieldTraits<Prefab> {
    static constexpr FieldKind kind = FieldKind::Prefab;
    // Only the name travels, so reading or writing this field does not look the template up.
    static FieldValue Read(const Prefab& v) { return v.name; }
    static bool Write(Prefab& v, const FieldValue& in) {
        v.name = std::get<std::string>(in);
        return true;
    }
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    // Get gives null once the object is destroyed, so a stale handle reads the same as an unset
    // one.
    static FieldValue Read(const Ref<GameObject>& v) { return v.Get(); }
    static bool Write(Ref<GameObject>& v, const FieldValue& in) {
        v = Ref<GameObject>(std::get<GameObject*>(in));
        return true;
    }
};
template <class C>
struct FieldTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>, "a Ref field names a GameObject or a component");
    static constexpr FieldKind kind = FieldKind::Component;
    using Target = C;
    // A component is represented by the object that carries it, because data names it by that
    // object's path. A stale or unset handle gives null.
    static FieldValue Read(const Ref<C>& v) {
        C* target = v.Get();
        return target != nullptr ? &target->gameObject() : static_cast<GameObject*>(nullptr);
    }
    static bool Write(Ref<C>& v, const FieldValue& in) {
        GameObject* object = std::get<GameObject*>(in);
        // Null clears the handle and counts as success, which leaves a missing component as the
        // one way this Write can fail.
        if (object == nullptr) {
            v = nullptr;
            return true;
        }
        C* target = object->GetComponent<C>();
        // The handle keeps its old target on failure, and ElementFromJson turns the false into its
        // message about the missing component.
        if (target == nullptr) return false;
        v = Ref<C>(target);
        return true;
    }
};

namespace registry_detail {

// For a type that is not a vector, Element is the type itself, so ElementOf can be used on single
// and list members alike.
template <class V>
struct IsVector : std::false_type {
    using Element = V;
};
// Strips one level only: a vector of int32_t has the element int32_t, and FieldTraits is then
// looked up for that.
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
    // An enum field is a single value, so there is nothing to resize and the index is ignored in
    // Read and Write.
    void Resize(Component&, size_t) const override {}
    FieldValue Read(const Component& c, size_t) const override {
        // A negative value becomes a huge size_t and so fails the range test below, like any value
        // past the last name.
        const auto index = static_cast<size_t>(static_cast<const T&>(c).*member_);
        // A value without a name is shown by its number: with two names registered, the value 2
        // reads as "2".
        return index < names_.size() ? names_[index] : std::to_string(index);
    }
    bool Write(Component& c, size_t, const FieldValue& in) const override {
        const std::string& name = std::get<std::string>(in);
        // The position in the list is the enum's value: with the names Left and Right, writing
        // Right stores 1. The order at registration must therefore follow the enum, which has to
        // count up from 0 without gaps.
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) {
                static_cast<T&>(c).*member_ = static_cast<E>(i);
                return true;
            }
        }
        // An unknown name leaves the member as it was; the caller lists the accepted names in its
        // message.
        return false;
    }

  private:
    E T::*member_;
    std::vector<std::string> names_;
};

// Serves single members and vectors with one class. The choice is made with if constexpr because
// the vector calls, such as size and resize, would not compile for a plain member.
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
        // Growing adds value-initialized elements and shrinking drops the tail. For a single
        // member this does nothing.
        if constexpr (IsVector<M>::value) (static_cast<T&>(c).*member_).resize(count);
    }
    FieldValue Read(const Component& c, size_t index) const override {
        const M& value = static_cast<const T&>(c).*member_;
        if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            // The cast matters for std::vector<bool>, whose operator[] gives a proxy object and
            // not a bool. The index is not checked, so it must be below Count.
            return FieldTraits<E>::Read(static_cast<E>(value[index]));
        } else {
            return FieldTraits<M>::Read(value);
        }
    }
    bool Write(Component& c, size_t index, const FieldValue& in) const override {
        M& value = static_cast<T&>(c).*member_;
        if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            // Works on a copy, since the proxy of std::vector<bool> cannot bind to the bool& that
            // Write takes. The copy is stored only after the conversion succeeds, so a failed
            // write leaves the element alone.
            E element = static_cast<E>(value[index]);
            if (!FieldTraits<E>::Write(element, in)) return false;
            value[index] = std::move(element);
            return true;
        } else {
            return FieldTraits<M>::Write(value, in);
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
        return FieldTraits<V>::Read(get_(static_cast<const T&>(c)));
    }
    bool Write(Component& c, size_t, const FieldValue& in) const override {
        // The value is converted into a fresh V, and the setter runs only if that worked. Whatever
        // the setter does besides storing therefore does not happen on a failed write.
        V value{};
        if (!FieldTraits<V>::Write(value, in)) return false;
        set_(static_cast<T&>(c), value);
        return true;
    }

  private:
    Get get_;
    Set set_;
};

// References and const are stripped first, so const std::string& counts as a string. Other types,
// int64_t and double among them, give nullopt, which the static_asserts in MethodOf and EventOf
// turn into a compile error.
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

// The reverse of EventValue. With decltype(auto) a string comes back as a reference into the
// FieldValue, without a copy, so a method that takes a string_view may use it only during the
// call. If the value holds another alternative, std::get throws.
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
    // Stands for no argument; the callable made for a method without parameters ignores the value
    // it is given.
    return {};
}
template <class A>
FieldValue EventValue(const A& value) {
    using D = std::remove_cvref_t<A>;
    // Widened to the same alternatives that ArgumentValue reads, so an event's value can go
    // straight to a method of the same kind: an int 3 travels as int64_t 3 and arrives as an int
    // 3.
    if constexpr (std::is_same_v<D, int32_t>) return int64_t{value};
    if constexpr (std::is_same_v<D, float>) return double{value};
    if constexpr (std::is_same_v<D, bool>) return value;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return std::string(value);
}

// --- what a registration makes ----------------------------------------------------------------

template <class M>
using ElementOf = typename IsVector<M>::Element;

// Describes a plain or vector member. The kind comes from the element type and the list flag from
// the member type, so std::vector<float> becomes a Float field with list set.
template <class T, class M>
FieldInfo MemberField(std::string name, M T::*member) {
    using E = ElementOf<M>;
    static_assert(!std::is_enum_v<E>, "an enum field needs the names of its values");
    FieldInfo info;
    info.name = std::move(name);
    info.kind = FieldTraits<E>::kind;
    info.list = IsVector<M>::value;
    // The test has to be if constexpr, because only the traits of component references define
    // Target. TargetName uses it to find the registered name.
    if constexpr (FieldTraits<E>::kind == FieldKind::Component) {
        info.target = std::type_index(typeid(typename FieldTraits<E>::Target));
    }
    // Name fields of other modules bring their own wording, which ElementFromJson prefers to the
    // general phrase.
    if constexpr (FieldTraits<E>::kind == FieldKind::Name) info.what = FieldTraits<E>::what;
    // The accessor holds just the member pointer and no component, so copies of the FieldInfo can
    // share it through the shared_ptr.
    info.access = std::make_shared<MemberAccess<T, M>>(member);
    return info;
}

template <class T, class E>
FieldInfo EnumField(std::string name, E T::*member, std::vector<std::string> valueNames) {
    FieldInfo info;
    info.name = std::move(name);
    info.kind = FieldKind::Enum;
    // Copied here and moved in the next statement, so the order matters. The FieldInfo needs the
    // names for error messages, the accessor for conversion.
    info.enumNames = valueNames;
    info.access = std::make_shared<EnumAccess<T, E>>(member, std::move(valueNames));
    return info;
}

// The value type is what the getter returns, without const or reference, so a getter returning
// const std::string& makes a String field. The setter has to accept that same type.
template <class T, class Get, class Set>
FieldInfo PropertyField(std::string name, Get get, Set set) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    FieldInfo info;
    info.name = std::move(name);
    info.kind = FieldTraits<V>::kind;
    if constexpr (FieldTraits<V>::kind == FieldKind::Name) info.what = FieldTraits<V>::what;
    info.access = std::make_shared<PropertyAccess<T, V, Get, Set>>(std::move(get), std::move(set));
    return info;
}

template <class T, class... A>
MethodInfo MethodOf(std::string name, void (T::*method)(A...)) {
    // A binding carries a single FieldValue, so there is no place for a second argument.
    static_assert(sizeof...(A) <= 1, "a method takes at most one argument");
    MethodInfo info;
    info.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        // The member pointer is captured by value, so the callable does not depend on anything
        // that lives only during registration.
        info.call = [method](Component& c, const FieldValue&) { (static_cast<T&>(c).*method)(); };
    } else {
        using Arg = std::tuple_element_t<0, std::tuple<A...>>;
        constexpr auto kind = ArgumentKind<Arg>();
        static_assert(kind.has_value(), "a method argument is an int, float, bool or string");
        info.argument = kind;
        // The argument kind is stored beside the callable so that a binding can prepare the right
        // alternative; the callable itself does not convert between kinds.
        info.call = [method](Component& c, const FieldValue& value) {
            (static_cast<T&>(c).*method)(ArgumentValue<Arg>(value));
        };
    }
    return info;
}

template <class T, class... A>
EventInfo EventOf(std::string name, Listeners<A...> T::*member) {
    static_assert(sizeof...(A) <= 1, "an event passes at most one value");
    EventInfo info;
    info.name = std::move(name);
    if constexpr (sizeof...(A) == 1) {
        // The pack holds exactly one type in this branch, so it expands to the single argument
        // that ArgumentKind takes.
        constexpr auto kind = ArgumentKind<A...>();
        static_assert(kind.has_value(), "an event passes an int, float, bool or string");
        info.value = kind;
    }
    // Wraps the untyped listener in one with the event's own signature. The outer function gets
    // the component at the time of binding, so one EventInfo serves all components of the type. A
    // float event of 0.5 reaches the listener as a FieldValue holding the double 0.5; an event
    // without arguments passes the value from the empty EventValue.
    info.add = [member](Component& c, std::function<void(const FieldValue&)> listener) {
        (static_cast<T&>(c).*member).AddListener([listener = std::move(listener)](A... value) {
            listener(EventValue(value...));
        });
    };
    return info;
}

}  // namespace registry_detail
}  // namespace engine
