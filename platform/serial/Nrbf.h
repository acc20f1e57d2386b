#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The .NET Remoting Binary Format (MS-NRBF) for one object of a plain serialisable class whose members
// are booleans, 32- and 64-bit integers, single and double floats, strings and arrays of 32-bit
// integers: the form in which the cloud saved game stores the player's progress, and the one the .NET
// binary formatter writes and reads for such a class.
//
// The writer lays out what the formatter lays out: the serialization header, the library record, one
// class record that lists every member by name and type in the object's order, primitive values in
// place, each string as a string record in place, each array as a reference resolved by a primitive
// array record after the object, and the message end. Object ids run 1 (the object), 2 (the library),
// then 3 upwards in member order, as the formatter numbers them.
//
// The reader takes what the formatter writes for such a class, whatever library it names (a copy written
// by another build): strings in place or by reference, null strings and arrays, arrays in place or by
// reference. It checks every length and count against the bytes that remain before it allocates, so no
// count in the data can make it reserve more than the data could hold, and it reports anything else
// (another record kind, a member of another type, a broken reference, bytes after the end) as an error
// text that says why.

// A member's value. A null member (a string or an array the writer left empty) reads as NrbfNull.
struct NrbfNull {
    bool operator==(const NrbfNull&) const = default;
};
using NrbfValue =
    std::variant<NrbfNull, bool, int32_t, int64_t, float, double, std::string, std::vector<int32_t>>;

struct NrbfMember {
    std::string name;
    NrbfValue value;
};

struct NrbfObject {
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;  // in the order of the class record

    // The member of that name, or none.
    const NrbfValue* Find(std::string_view name) const;
};

// The object's bytes. A null member is written as a null string.
std::vector<uint8_t> WriteNrbf(const NrbfObject& object);

// The object in `bytes`, or none with the reason in `error` ("the data ends inside the class record").
std::optional<NrbfObject> ReadNrbf(std::span<const uint8_t> bytes, std::string& error);

}  // namespace platform
