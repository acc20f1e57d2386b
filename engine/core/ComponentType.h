#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

class Component;
class GameObject;

// What the component registry (Registry.h) knows of one registered type: its fields, the methods a
// binding may call and the events data binds to. The screen loader and the driver read it through
// this header; registrations write it through ComponentTypeBuilder.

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
    const char* what = nullptr;             // Name: what the name names, for messages ("a sound name")
    std::shared_ptr<const FieldAccess> access;
};

// An operation a binding may call: no argument, or one int, float, bool or string.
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

}  // namespace engine
