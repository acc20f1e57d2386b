#pragma once

// JSON forms of registered component fields, for the engine's own .cpp files (the screen loader and
// the registry): nlohmann json is a private dependency of the engine, so no public header includes
// this one.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

namespace engine {

// Checks `value` against the field's kind and writes it. References are object paths handed to
// `resolve` (null clears them). Returns false with a message that does not name the field.
bool FieldFromJson(Component& component, const FieldInfo& field, const nlohmann::ordered_json& value,
                   const ComponentRegistry::PathResolver& resolve, std::string& error);
nlohmann::ordered_json FieldToJson(const Component& component, const FieldInfo& field);

// Checks and converts a JSON value to the given kind without writing it anywhere (method arguments).
bool ValueFromJson(FieldKind kind, const nlohmann::ordered_json& value, FieldValue& out, std::string& error);

// True for the kinds whose values are object paths (resolved once the whole tree exists).
inline bool IsReferenceKind(FieldKind kind) {
    return kind == FieldKind::Object || kind == FieldKind::Component;
}

const char* FieldKindName(FieldKind kind);

}  // namespace engine
