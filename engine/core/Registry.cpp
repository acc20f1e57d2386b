/*
 * Keeps the table of component types and converts their fields to and from JSON. Registration goes
 * through Insert, which files each type by name and by C++ type; lookups then answer with a null
 * pointer when nothing matches. A write parses the text, turns each JSON value into a FieldValue,
 * resolves reference paths to objects and hands the result to the field's accessor. A read takes
 * the same road backwards, from accessor to FieldValue to JSON. Failures on the write path are
 * reported by a false result and a message, not by an exception.
 */
#include "engine/core/Registry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/CharConv.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"

namespace engine {

using Json = nlohmann::ordered_json;

// --- types and the registry ---------------------------------------------------------------------

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    // A linear search in registration order, by exact name. Should a name be listed twice, the
    // first entry wins. The pointer returned points into the vector, so it holds only while no
    // further field is added to this type.
    for (const FieldInfo& field : fields_) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// Works like FindField, null included, so a caller has to test the result before calling through
// it.
const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
    for (const MethodInfo& method : methods_) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

// Events are kept apart from fields and methods, so one name may stand in all three lists without
// a clash.
const EventInfo* ComponentType::FindEvent(std::string_view name) const {
    for (const EventInfo& event : events_) {
        if (event.name == name) return &event;
    }
    return nullptr;
}

// Returns the first component whose dynamic type is exactly this one. A component of a class
// derived from the registered type does not match, because typeid of the dereferenced pointer
// names the most derived class.
Component* ComponentType::FindOn(const GameObject& object) const {
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (std::type_index(typeid(*c)) == type_) return c;
    }
    return nullptr;
}

// Both keys are checked before anything is stored, so a duplicate throws with the registry
// unchanged. The reference returned stays good as more types are added: the vector moves its
// unique_ptrs when it grows, not the ComponentTypes they own.
ComponentType& ComponentRegistry::Insert(std::string name, std::type_index type) {
    if (byName_.contains(name) || byType_.contains(type)) {
        throw std::logic_error("component type '" + name + "' is registered twice");
    }
    auto entry = std::unique_ptr<ComponentType>(new ComponentType(name, type));
    // The plain pointer is taken before the entry is moved away; both maps share it, while types_
    // alone owns the object.
    ComponentType* raw = entry.get();
    types_.push_back(std::move(entry));
    // The name is moved only here, after the duplicate check, the message and the constructor have
    // used it.
    byName_.emplace(std::move(name), raw);
    byType_.emplace(type, raw);
    return *raw;
}

// The map compares with std::less<>, so a string_view is looked up without building a std::string.
const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

// Looks up the dynamic type, so a component of an unregistered subclass gives null even when its
// base class is registered.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    const auto found = byType_.find(std::type_index(typeid(component)));
    return found != byType_.end() ? found->second : nullptr;
}

// Gives wording for messages: the registered name when the field has a target type and that type
// is registered, otherwise a general phrase, so the result is never empty-handed for fields
// without a target.
std::string ComponentRegistry::TargetName(const FieldInfo& field) const {
    if (field.target) {
        const auto found = byType_.find(*field.target);
        if (found != byType_.end()) return found->second->name();
    }
    return "the component";
}

bool ComponentRegistry::SetFieldFromJson(Component& component, const FieldInfo& field, std::string_view json,
                                         const PathResolver& resolve, std::string& error) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, and the component has not been touched at that point.
    const Json value = Json::parse(json.begin(), json.end(), nullptr, false);
    if (value.is_discarded()) {
        error = "'" + std::string(json) + "' is not JSON";
        return false;
    }
    return FieldFromJson(component, field, value, resolve, error);
}

std::string ComponentRegistry::FieldsJson(const Component& component) const {
    const ComponentType* type = TypeOf(component);
    // An unregistered component gives an empty string, which is not a JSON document; callers can
    // tell it from a registered type without fields, which gives {"TypeName":{}}.
    if (type == nullptr) return {};
    // The alias Json is ordered_json, which keeps insertion order; the plain nlohmann::json would
    // sort the fields by name.
    Json fields = Json::object();
    for (const FieldInfo& field : type->fields()) fields[field.name] = FieldToJson(component, field);
    Json wrapped = Json::object();
    wrapped[type->name()] = std::move(fields);
    return wrapped.dump();
}

// --- JSON forms ---------------------------------------------------------------------------------

const char* FieldKindName(FieldKind kind) {
    // The phrases are written to follow "needs " or "needs a list of " in the messages below, so
    // each one carries its own article where it needs one.
    switch (kind) {
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Int64:
            return "an integer";
        case FieldKind::Float:
        case FieldKind::Double:
            return "a number";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec2:
            return "[x, y]";
        case FieldKind::Color:
            return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1)";
        case FieldKind::Object:
        case FieldKind::Component:
            return "an object path or null";
        case FieldKind::Prefab:
            return "a template name";
        case FieldKind::Name:
            return "a name";
        case FieldKind::Enum:
            return "a name";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new kind is left out of the switch.
    return "a value";
}

namespace {

// A float in its shortest round-trip form, handed to the JSON writer as the double of that text so
// that 0.7f prints as 0.7 and not as 0.699999988079071.
double ShortFloat(double value) {
    const float f = static_cast<float>(value);
    // Infinity and NaN have no JSON number, so they skip the text round trip and go to the writer
    // as they are.
    if (!std::isfinite(f)) return value;
    char buffer[32];
    const auto result = charconv::to_chars(buffer, buffer + sizeof buffer, f);
    double back = value;
    // Reading the short text back as a double is what changes the value: 0.7f becomes the text 0.7
    // and then the double nearest to 0.7, which the writer prints as 0.7.
    charconv::from_chars(buffer, result.ptr, back);
    return back;
}

std::string HexColor(Color color) {
    auto byte = [](float channel) {
        // Clamping comes first so that the result fits two hex digits. For example 0.5 gives
        // 127.5, which lround takes to 128, written as 80.
        return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    const int channels[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    // Alpha is left out when it rounds to 255, so opaque colours take the #rrggbb form and others
    // #rrggbbaa.
    const int count = channels[3] == 255 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        text += kDigits[channels[i] >> 4];
        text += kDigits[channels[i] & 15];
    }
    return text;
}

bool ParseHexColor(const std::string& text, Color& out) {
    // Length 7 is '#' with three channels, length 9 adds alpha. All characters are checked before
    // Color::Hex sees the text, and out is left alone on failure.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (HexDigit(text[i]) < 0) return false;
    }
    out = Color::Hex(text.c_str());
    return true;
}

// The kind decides which alternative of the variant is read, so the accessor must have stored the
// matching one: int64_t for both integer kinds, double for both number kinds. A mismatch makes
// std::get throw.
Json ValueToJson(FieldKind kind, const FieldValue& value) {
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Int64:
            return std::get<int64_t>(value);
        case FieldKind::Float:
            return ShortFloat(std::get<double>(value));
        case FieldKind::Double:
            return std::get<double>(value);
        case FieldKind::Bool:
            return std::get<bool>(value);
        case FieldKind::String:
        case FieldKind::Enum:
            return std::get<std::string>(value);
        case FieldKind::Prefab:
        case FieldKind::Name: {
            const std::string& name = std::get<std::string>(value);
            // An unset name is printed as null, and ValueFromJson turns null back into an empty
            // name, so the two forms round-trip. A String field keeps its empty text instead.
            return name.empty() ? Json() : Json(name);
        }
        case FieldKind::Vec2: {
            const Vec2 v = std::get<Vec2>(value);
            return Json::array({ShortFloat(v.x), ShortFloat(v.y)});
        }
        case FieldKind::Color:
            return HexColor(std::get<Color>(value));
        case FieldKind::Object:
        case FieldKind::Component: {
            GameObject* object = std::get<GameObject*>(value);
            return object != nullptr ? Json(ObjectPath(*object)) : Json();
        }
    }
    return Json();
}

}  // namespace

// Checks one JSON value against a kind and stores the matching alternative in out; on failure out
// is not assigned. Two kinds are only half done here: enum names are not yet checked against the
// list, and references are still paths.
bool ValueFromJson(FieldKind kind, const Json& value, FieldValue& out, std::string& error) {
    auto wrong = [&] {
        error = "needs " + std::string(FieldKindName(kind)) + ", not " + value.dump();
        return false;
    };
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Int64: {
            // A number written with a fraction or exponent, such as 3.0, is a float to the parser
            // and is refused here.
            if (!value.is_number_integer()) return wrong();
            const int64_t lowest = kind == FieldKind::Int ? std::numeric_limits<int32_t>::min()
                                                          : std::numeric_limits<int64_t>::min();
            const int64_t highest = kind == FieldKind::Int ? std::numeric_limits<int32_t>::max()
                                                           : std::numeric_limits<int64_t>::max();
            // Large unsigned values must be caught before the conversion to int64_t, which would
            // wrap them: 18446744073709551615 would turn into -1 and pass the check below.
            if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(highest)) {
                error = "is out of range: " + value.dump();
                return false;
            }
            const int64_t number = value.get<int64_t>();
            if (number < lowest || number > highest) {
                error = "is out of range: " + value.dump();
                return false;
            }
            out = number;
            return true;
        }
        case FieldKind::Float:
        case FieldKind::Double: {
            if (!value.is_number()) return wrong();
            const double number = value.get<double>();
            // The float limit is tested while the number is still a double: 1e39 is refused for a
            // Float field but accepted for a Double one.
            if (!std::isfinite(number) ||
                (kind == FieldKind::Float && std::abs(number) > std::numeric_limits<float>::max())) {
                error = "is out of range: " + value.dump();
                return false;
            }
            out = number;
            return true;
        }
        case FieldKind::Bool:
            if (!value.is_boolean()) return wrong();
            out = value.get<bool>();
            return true;
        case FieldKind::String:
        case FieldKind::Enum:
            if (!value.is_string()) return wrong();
            out = value.get<std::string>();
            return true;
        case FieldKind::Prefab:
        case FieldKind::Name:
            if (value.is_null()) {
                out = std::string();
                return true;
            }
            if (!value.is_string()) return wrong();
            out = value.get<std::string>();
            return true;
        case FieldKind::Vec2:
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                return wrong();
            out = Vec2{value[0].get<float>(), value[1].get<float>()};
            return true;
        case FieldKind::Color: {
            Color color;
            if (value.is_string()) {
                if (!ParseHexColor(value.get<std::string>(), color)) return wrong();
            } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
                // Alpha starts at 1, so a list of three such as [1, 0.5, 0] gives an opaque
                // colour.
                float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                for (size_t i = 0; i < value.size(); ++i) {
                    if (!value[i].is_number()) return wrong();
                    channels[i] = value[i].get<float>();
                    // Written as a negated test so that a NaN, which fails every comparison, is
                    // refused too.
                    if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) return wrong();
                }
                color = {channels[0], channels[1], channels[2], channels[3]};
            } else {
                return wrong();
            }
            out = color;
            return true;
        }
        case FieldKind::Object:
        case FieldKind::Component:
            if (!value.is_null() && !value.is_string()) return wrong();
            // The path is passed on as text, since this function has no resolver; ElementFromJson
            // replaces it with the object.
            out = value.is_null() ? FieldValue(std::string()) : FieldValue(value.get<std::string>());
            return true;
    }
    return wrong();
}

namespace {

// Converts and writes one element (index within a list, 0 for a single value).
bool ElementFromJson(Component& component, const FieldInfo& field, size_t index, const Json& value,
                     const ComponentRegistry::PathResolver& resolve, std::string& error) {
    FieldValue converted;
    if (!ValueFromJson(field.kind, value, converted, error)) {
        // A field with its own wording replaces the general message, whatever the reason for the
        // failure was.
        if (field.what != nullptr) error = "needs " + std::string(field.what) + ", not " + value.dump();
        return false;
    }
    if (IsReferenceKind(field.kind)) {
        const std::string path = std::get<std::string>(converted);
        GameObject* target = nullptr;
        // The JSON value decides, not the converted string: null clears the reference without
        // asking the resolver.
        if (!value.is_null()) {
            // Calling an empty std::function would throw, so without a resolver each path is
            // reported as not found.
            target = resolve ? resolve(path) : nullptr;
            if (target == nullptr) {
                error = "no object at path '" + path + "'";
                return false;
            }
        }
        // The variant changes from string to GameObject* here, because the accessors of reference
        // fields read that alternative.
        converted = target;
    }
    if (!field.access->Write(component, index, converted)) {
        if (field.kind == FieldKind::Enum) {
            error = "needs one of";
            for (const std::string& name : field.enumNames) error += " '" + name + "'";
            error += ", not " + value.dump();
        } else {
            // A null reference is written without a lookup, so value is a string whenever a
            // reference field gets here.
            error = "the object at '" + value.get<std::string>() +
                    "' has no component of the type this field needs";
        }
        return false;
    }
    return true;
}

}  // namespace

bool FieldFromJson(Component& component, const FieldInfo& field, const Json& value,
                   const ComponentRegistry::PathResolver& resolve, std::string& error) {
    if (!field.list) return ElementFromJson(component, field, 0, value, resolve, error);
    if (!value.is_array()) {
        error = "needs a list of " +
                std::string(field.what != nullptr ? field.what : FieldKindName(field.kind)) + ", not " +
                value.dump();
        return false;
    }
    // On a bad element the list is put back as it was, so that a failed write changes nothing.
    std::vector<FieldValue> previous;
    const size_t count = field.access->Count(component);
    for (size_t i = 0; i < count; ++i) previous.push_back(field.access->Read(component, i));
    // The list gets its final length first, because Write assigns to an element that must already
    // exist.
    field.access->Resize(component, value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ElementFromJson(component, field, i, value[i], resolve, error)) {
            // The position goes in front of the element's own message, as in: [2] needs an
            // integer, not "x".
            error = "[" + std::to_string(i) + "] " + error;
            // Example: a list of three is given five values and the second is bad. It is cut back
            // to three, then all three old values are written again, since the first was already
            // replaced.
            field.access->Resize(component, previous.size());
            for (size_t j = 0; j < previous.size(); ++j) field.access->Write(component, j, previous[j]);
            return false;
        }
    }
    return true;
}

Json FieldToJson(const Component& component, const FieldInfo& field) {
    if (!field.list) return ValueToJson(field.kind, field.access->Read(component, 0));
    // Starting from an explicit array makes an empty list print as [] and not as null.
    Json list = Json::array();
    const size_t count = field.access->Count(component);
    for (size_t i = 0; i < count; ++i)
        list.push_back(ValueToJson(field.kind, field.access->Read(component, i)));
    return list;
}

}  // namespace engine
