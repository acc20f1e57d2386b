#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The kinds of value a registered component field holds (Registry.h), each with one JSON form
// (docs/architecture.md). `Name` is a value written by a name whose meaning belongs to the module that
// defines the type (a sound of engine/audio).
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
    Name,
    Enum
};

// A value on its way in or out of a field. Int and Int64 travel as int64_t, Float and Double as
// double, String, Prefab, Name and Enum as std::string (an enum by its name), Object and Component
// as the object (a component field hands out the object its component sits on).
using FieldValue = std::variant<std::monostate, int64_t, double, bool, std::string, Vec2, Color, GameObject*>;

// How one C++ type is stored in a field:
//
//   template <> struct FieldTraits<V> {
//       static constexpr FieldKind kind = ...;
//       static constexpr const char* what = "a sound name";  // Name only: for messages
//       static FieldValue Read(const V&);
//       static bool Write(V&, const FieldValue&);  // false when the value cannot be stored
//   };
//
// The registry defines it for the core's types (RegistryDetail.h). A module whose own type may be a
// field defines it next to the type, so that core knows nothing of the module: engine/audio/Audio.h
// does so for AudioClip, written by its name.
template <class V>
struct FieldTraits;

}  // namespace engine
