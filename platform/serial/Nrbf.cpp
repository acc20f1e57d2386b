/*
 * Converts one object to a binary record stream and back. WriteNrbf walks the members several
 * times, because names, types and values stand in separate runs, and appends everything through
 * Writer. ReadNrbf runs a Parser once: Header fixes the root id, Body dispatches on record kinds
 * until the message end, Class fills one slot per member, and End turns slots into member values
 * when the other records are known. Reader checks bounds on each read, and a failure travels up as
 * false while its text waits in error_.
 */
#include "platform/serial/Nrbf.h"

#include <map>
#include <type_traits>

#include "engine/core/BitCast.h"

namespace platform {
namespace {

// Record kinds (RecordTypeEnumeration).
enum Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

// Member kinds (BinaryTypeEnumeration).
enum BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    PrimitiveArray = 7,
};

// Primitive kinds (PrimitiveTypeEnumeration) that such a class uses.
enum PrimitiveType : uint8_t {
    Boolean = 1,
    Double = 6,
    Int32 = 8,
    Int64 = 9,
    Single = 11,
};

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// Strings and arrays draw their ids from here upwards, so they can't meet the two fixed ids above.
constexpr int32_t kFirstMemberId = 3;

// ---- writing ----

class Writer {
  public:
    std::vector<uint8_t> bytes;

    void Byte(uint8_t value) { bytes.push_back(value); }
    template <class Integer>
    void Little(Integer value) {
        using Unsigned = std::make_unsigned_t<Integer>;
        // Working on the unsigned type makes the shifts plain bit moves for negative values too.
        // As an int32_t, 258 is written 02 01 00 00 and -1 as four FF bytes, whatever the byte
        // order of the machine.
        const auto bits = static_cast<Unsigned>(value);
        for (size_t i = 0; i < sizeof(Integer); ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void Int(int32_t value) { Little(value); }
    // LengthPrefixedString: the UTF-8 length in 7-bit groups, low group first, then the bytes.
    void Text(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // The body runs at least once, so an empty text still gets its single zero length byte. A
        // length of 300 becomes AC 02: the low seven bits (44) with the continuation bit set, then
        // the remaining 2.
        do {
            uint8_t group = length & 0x7f;
            length >>= 7;
            if (length != 0) group |= 0x80;
            Byte(group);
        } while (length != 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
};

struct TypeOf {
    BinaryType binary;
    PrimitiveType primitive;  // for Primitive and PrimitiveArray
};

// Derives the declared type from the alternative the variant holds at the moment. The Boolean
// beside String is filler, since WriteNrbf writes no primitive kind for a string member. A new
// alternative in NrbfValue needs an overload here, or the visit won't compile.
TypeOf MemberType(const NrbfValue& value) {
    struct Visitor {
        TypeOf operator()(const NrbfNull&) const { return {String, Boolean}; }
        TypeOf operator()(bool) const { return {Primitive, Boolean}; }
        TypeOf operator()(int32_t) const { return {Primitive, Int32}; }
        TypeOf operator()(int64_t) const { return {Primitive, Int64}; }
        TypeOf operator()(float) const { return {Primitive, Single}; }
        TypeOf operator()(double) const { return {Primitive, Double}; }
        TypeOf operator()(const std::string&) const { return {String, Boolean}; }
        TypeOf operator()(const std::vector<int32_t>&) const { return {PrimitiveArray, Int32}; }
    };
    return std::visit(Visitor{}, value);
}

// ---- reading ----

class Reader {
  public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    bool Byte(uint8_t& out) {
        if (remaining() < 1) return false;
        out = bytes_[at_++];
        return true;
    }
    template <class Integer>
    bool Little(Integer& out) {
        using Unsigned = std::make_unsigned_t<Integer>;
        // The full width is checked before anything is consumed, so a failed read leaves both the
        // position and out as they were.
        if (remaining() < sizeof(Integer)) return false;
        Unsigned bits = 0;
        for (size_t i = 0; i < sizeof(Integer); ++i)
            bits |= static_cast<Unsigned>(Unsigned{bytes_[at_ + i]} << (8 * i));
        at_ += sizeof(Integer);
        out = static_cast<Integer>(bits);
        return true;
    }
    bool Int(int32_t& out) { return Little(out); }
    // A length-prefixed string: at most five 7-bit groups, a length within 2^31 - 1 and the bytes left.
    bool Text(std::string& out, std::string& error) {
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            uint8_t byte = 0;
            if (!Byte(byte)) {
                error = "the data ends inside a string length";
                return false;
            }
            // The fifth group is shifted by 28, so only its low three bits fit into 31 bits. The
            // mask also catches the continuation bit, which means the loop can't reach a sixth
            // group and no shift goes beyond 28.
            if (group == 4 && (byte & 0xf8) != 0) {
                error = "a string length is out of range";
                return false;
            }
            length |= static_cast<uint32_t>(byte & 0x7f) << (7 * group);
            if ((byte & 0x80) == 0) break;
        }
        // The length is compared with what is left, not added to at_, so no sum can overflow.
        if (length > remaining()) {
            error = "a string of " + std::to_string(length) + " bytes is longer than the " +
                    std::to_string(remaining()) + " bytes left";
            return false;
        }
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// What one member slot holds once its record has been read: a value, or a reference to a record that
// follows the object.
struct Slot {
    NrbfValue value;
    int32_t reference = 0;  // not 0: the id of the record that holds the value
};

class Parser {
  public:
    // A parser serves one run: Parse moves the object out, and nothing resets the other fields.
    explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

    std::optional<NrbfObject> Parse(std::string& error) {
        if (!Header() || !Body()) {
            // The caller's string is written on failure only; after a success it still holds
            // whatever it held before.
            error = error_;
            return std::nullopt;
        }
        return std::move(object_);
    }

  private:
    bool Fail(std::string why) {
        // The first reason wins. That lets a caller write Fail(error_) after Need or Text has
        // already stored a text: the call then changes nothing and just returns false.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool Need(bool read, const char* where) {
        return read || Fail(std::string("the data ends inside ") + where);
    }

    // Must run before Body, because Class compares its id with rootId_ and Define keeps that id
    // reserved. The header id is read only to get past it.
    bool Header() {
        uint8_t kind = 0;
        if (!Need(in_.Byte(kind), "the header")) return false;
        if (kind != SerializedStreamHeader)
            return Fail("the data does not start with a serialization header");
        int32_t root = 0, header = 0, major = 0, minor = 0;
        if (!Need(in_.Int(root) && in_.Int(header) && in_.Int(major) && in_.Int(minor), "the header"))
            return false;
        if (major != 1 || minor != 0) {
            return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                        " is not 1.0");
        }
        rootId_ = root;
        return true;
    }

    // Each turn consumes at least the kind byte, so the loop ends with the data at the latest. A
    // library record has to precede the class, which looks its library up at once. String and
    // array records may stand before or after the class, because references to them wait for End.
    bool Body() {
        for (;;) {
            uint8_t kind = 0;
            if (!Need(in_.Byte(kind), "the record list (no message end)")) return false;
            switch (kind) {
                case BinaryLibrary:
                    if (!Library()) return false;
                    break;
                case ClassWithMembersAndTypes:
                    if (!Class()) return false;
                    break;
                case BinaryObjectString: {
                    int32_t id = 0;
                    std::string text;
                    if (!Need(in_.Int(id), "a string record") || !in_.Text(text, error_)) return Fail(error_);
                    if (!Define(id, std::move(text))) return false;
                    break;
                }
                case ArraySinglePrimitive: {
                    int32_t id = 0;
                    std::vector<int32_t> values;
                    if (!Array(id, values) || !Define(id, std::move(values))) return false;
                    break;
                }
                case ObjectNull:
                    return Fail("a null record stands outside an object");
                case MessageEnd:
                    return End();
                case ClassWithId:
                    return Fail("the data holds more than one object");
                default:
                    return Fail("record type " + std::to_string(kind) + " is not one this game reads");
            }
        }
    }

    bool Library() {
        int32_t id = 0;
        std::string name;
        if (!Need(in_.Int(id), "a library record") || !in_.Text(name, error_)) return Fail(error_);
        // Library ids live in a map of their own, so this compares them with other libraries and
        // not with object ids.
        if (libraries_.contains(id)) return Fail("library id " + std::to_string(id) + " is defined twice");
        libraries_.emplace(id, std::move(name));
        return true;
    }

    // Reads the parts strictly in stream order: names, binary types, primitive types, library id,
    // then the values. The values carry no type of their own when they are primitives, so the
    // whole type list has to be known before the first of them.
    bool Class() {
        if (classRead_) return Fail("the data holds more than one object");
        classRead_ = true;
        int32_t id = 0;
        int32_t count = 0;
        if (!Need(in_.Int(id), "the class record") || !in_.Text(object_.className, error_))
            return Fail(error_);
        if (id != rootId_) return Fail("the class record is not the root object the header names");
        if (!Need(in_.Int(count), "the class record")) return false;
        // Every member takes at least a name length and a type byte.
        if (count < 0 || static_cast<size_t>(count) > in_.remaining() / 2)
            return Fail("a member count of " + std::to_string(count) + " does not fit the data");
        const auto members = static_cast<size_t>(count);
        object_.members.resize(members);
        for (NrbfMember& member : object_.members) {
            if (!in_.Text(member.name, error_)) return Fail(error_);
        }
        std::vector<TypeOf> types(members);
        for (size_t i = 0; i < members; ++i) {
            uint8_t binary = 0;
            if (!Need(in_.Byte(binary), "the member types")) return false;
            if (binary != Primitive && binary != String && binary != PrimitiveArray) {
                return Fail("member " + object_.members[i].name + " has binary type " +
                            std::to_string(binary) + ", which this game does not read");
            }
            types[i].binary = static_cast<BinaryType>(binary);
        }
        // The primitive kinds form a second run after all the binary types, and a string member
        // has no byte in it. For an integer, a string and an integer array, the first run is 00 01
        // 07 and the second is 08 08.
        for (size_t i = 0; i < members; ++i) {
            if (types[i].binary == String) continue;
            uint8_t primitive = 0;
            if (!Need(in_.Byte(primitive), "the member types")) return false;
            const bool known = types[i].binary == Primitive
                                   ? (primitive == Boolean || primitive == Int32 || primitive == Int64 ||
                                      primitive == Single || primitive == Double)
                                   : primitive == Int32;
            if (!known) {
                return Fail("member " + object_.members[i].name + " has primitive type " +
                            std::to_string(primitive) + ", which this game does not read");
            }
            types[i].primitive = static_cast<PrimitiveType>(primitive);
        }
        int32_t library = 0;
        if (!Need(in_.Int(library), "the class record")) return false;
        const auto found = libraries_.find(library);
        if (found == libraries_.end())
            return Fail("the class names library id " + std::to_string(library) +
                        ", which no library record defines");
        object_.libraryName = found->second;
        // Slots, slot types and members share one index, which End relies on when it pairs them.
        slots_.resize(members);
        slotTypes_.resize(members);
        for (size_t i = 0; i < members; ++i) slotTypes_[i] = types[i].binary;
        for (size_t i = 0; i < members; ++i) {
            if (!Value(types[i], object_.members[i].name, slots_[i])) return false;
        }
        return true;
    }

    // A primitive stands as bare bytes, while a string or array member begins with a record kind.
    // That record may hold the value itself, a null, or the id of a record found elsewhere in the
    // data.
    bool Value(const TypeOf& type, const std::string& name, Slot& slot) {
        if (type.binary == Primitive) {
            bool read = false;
            // Class admits just these five kinds for a Primitive member, so one case matches.
            // After a failed read the slot holds a zero, but the false returned below ends the
            // parse before End could use it.
            switch (type.primitive) {
                case Boolean: {
                    uint8_t byte = 0;
                    read = in_.Byte(byte);
                    if (read && byte > 1)
                        return Fail("member " + name + " holds " + std::to_string(byte) + ", not a boolean");
                    slot.value = byte == 1;
                    break;
                }
                case Int32: {
                    int32_t v = 0;
                    read = in_.Little(v);
                    slot.value = v;
                    break;
                }
                case Int64: {
                    int64_t v = 0;
                    read = in_.Little(v);
                    slot.value = v;
                    break;
                }
                case Single: {
                    // Read as an unsigned integer of the same width first, because Little
                    // assembles integers only.
                    uint32_t bits = 0;
                    read = in_.Little(bits);
                    slot.value = engine::BitCast<float>(bits);
                    break;
                }
                case Double: {
                    uint64_t bits = 0;
                    read = in_.Little(bits);
                    slot.value = engine::BitCast<double>(bits);
                    break;
                }
            }
            return read || Fail("the data ends inside member " + name);
        }
        uint8_t kind = 0;
        if (!Need(in_.Byte(kind), "the member values")) return false;
        // Accepted for strings and arrays alike, so the declared type of a null member doesn't
        // survive in the object.
        if (kind == ObjectNull) {
            slot.value = NrbfNull{};
            return true;
        }
        if (kind == MemberReference) {
            if (!Need(in_.Int(slot.reference), "a member reference")) return false;
            // Zero in a slot means that it has no reference. If an id of 0 passed here, End would
            // take the slot's empty value and never look for a record.
            if (slot.reference == 0) return Fail("member " + name + " refers to object id 0");
            return true;
        }
        if (type.binary == String && kind == BinaryObjectString) {
            int32_t id = 0;
            std::string text;
            if (!Need(in_.Int(id), "a string record") || !in_.Text(text, error_)) return Fail(error_);
            if (!Define(id, text)) return false;  // a later member may refer to it
            slot.value = std::move(text);
            return true;
        }
        if (type.binary == PrimitiveArray && kind == ArraySinglePrimitive) {
            int32_t id = 0;
            std::vector<int32_t> values;
            // Define gets a copy, so the record stays available to later references after the
            // original moves into the slot.
            if (!Array(id, values) || !Define(id, values)) return false;
            slot.value = std::move(values);
            return true;
        }
        return Fail("member " + name + " holds record type " + std::to_string(kind) +
                    ", not its declared type");
    }

    // Shared by arrays inside the object and arrays that follow it; in both cases the caller
    // registers the id through Define.
    bool Array(int32_t& id, std::vector<int32_t>& values) {
        int32_t length = 0;
        uint8_t primitive = 0;
        if (!Need(in_.Int(id) && in_.Int(length) && in_.Byte(primitive), "an array record")) return false;
        if (primitive != Int32)
            return Fail("an array of primitive type " + std::to_string(primitive) +
                        " is not one this game reads");
        // Each element takes four bytes, so 10 bytes left allow at most 2 elements.
        if (length < 0 || static_cast<size_t>(length) > in_.remaining() / 4) {
            return Fail("an array of " + std::to_string(length) + " elements is longer than the " +
                        std::to_string(in_.remaining()) + " bytes left");
        }
        values.resize(static_cast<size_t>(length));
        // The results need no test, as the check above has shown that all the bytes are there.
        for (int32_t& value : values) in_.Little(value);
        return true;
    }

    // The root id counts as used although the object itself is never stored in defined_. A member
    // that refers to the root therefore fails in End as an id the data doesn't hold. The callers
    // store only strings and arrays, so a reference never leads to another reference.
    bool Define(int32_t id, NrbfValue value) {
        if (id == rootId_ || id == 0 || defined_.contains(id))
            return Fail("object id " + std::to_string(id) + " is used twice");
        defined_.emplace(id, std::move(value));
        return true;
    }

    // References can be resolved only now, since an array record may come after the object that
    // names it. The checks for trailing bytes and for a missing class come first, so no member is
    // filled for data that is refused on those grounds.
    bool End() {
        if (!in_.AtEnd()) return Fail(std::to_string(in_.remaining()) + " bytes follow the message end");
        if (!classRead_) return Fail("the data holds no object");
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            NrbfMember& member = object_.members[i];
            // Covers values read in place and nulls; nothing else uses the slot afterwards, so its
            // value can be moved.
            if (slot.reference == 0) {
                member.value = std::move(slot.value);
                continue;
            }
            const auto found = defined_.find(slot.reference);
            if (found == defined_.end()) {
                return Fail("member " + member.name + " refers to object id " +
                            std::to_string(slot.reference) + ", which the data does not hold");
            }
            // The declared type decides what the record may be.
            const bool wantText = slotTypes_[i] == String;
            const bool isText = std::holds_alternative<std::string>(found->second);
            const bool isArray = std::holds_alternative<std::vector<int32_t>>(found->second);
            // Primitive members never carry a reference, so a slot that gets here and isn't a
            // String was declared as an array.
            if ((wantText && !isText) || (!wantText && !isArray))
                return Fail("member " + member.name + " refers to a record of another type");
            member.value = found->second;  // a copy: two members may share one record
        }
        return true;
    }

    Reader in_;
    std::string error_;
    int32_t rootId_ = 0;
    bool classRead_ = false;
    NrbfObject object_;
    std::vector<Slot> slots_;
    std::vector<BinaryType> slotTypes_;
    std::map<int32_t, std::string> libraries_;
    // Holds records read in place as well as those outside the object, so a member can refer to a
    // string that an earlier member spelled out.
    std::map<int32_t, NrbfValue> defined_;
};

}  // namespace

const NrbfValue* NrbfObject::Find(std::string_view name) const {
    // With equal names the first member wins. The pointer leads into members and is void once that
    // vector reallocates or the object goes away.
    for (const NrbfMember& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

std::vector<uint8_t> WriteNrbf(const NrbfObject& object) {
    Writer out;
    out.Byte(SerializedStreamHeader);
    out.Int(kRootId);
    out.Int(-1);  // header id
    out.Int(1);   // major version
    out.Int(0);   // minor version

    out.Byte(BinaryLibrary);
    out.Int(kLibraryId);
    out.Text(object.libraryName);

    out.Byte(ClassWithMembersAndTypes);
    out.Int(kRootId);
    out.Text(object.className);
    out.Int(static_cast<int32_t>(object.members.size()));
    // Names, binary types and primitive types go out as three separate runs, which Class reads
    // back in the same order.
    for (const NrbfMember& member : object.members) out.Text(member.name);
    for (const NrbfMember& member : object.members) out.Byte(MemberType(member.value).binary);
    for (const NrbfMember& member : object.members) {
        const TypeOf type = MemberType(member.value);
        if (type.binary != String) out.Byte(type.primitive);
    }
    out.Int(kLibraryId);

    int32_t nextId = kFirstMemberId;
    // Points at the vectors inside object, which stays unchanged for the whole call, so no array
    // is copied.
    std::vector<std::pair<int32_t, const std::vector<int32_t>*>> arrays;
    for (const NrbfMember& member : object.members) {
        std::visit(
            [&](const auto& value) {
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, NrbfNull>) {
                    out.Byte(ObjectNull);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    out.Byte(value ? 1 : 0);
                } else if constexpr (std::is_same_v<Value, float>) {
                    out.Little(engine::BitCast<uint32_t>(value));
                } else if constexpr (std::is_same_v<Value, double>) {
                    out.Little(engine::BitCast<uint64_t>(value));
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    out.Byte(BinaryObjectString);
                    out.Int(nextId++);
                    out.Text(value);
                } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
                    out.Byte(MemberReference);
                    // The id is taken now but its record is written after the last member. For a
                    // string, an array and a string the ids are 3, 4 and 5, and record 4 follows
                    // record 5 in the stream.
                    out.Int(nextId);
                    arrays.emplace_back(nextId++, &value);
                } else {
                    // Both integer types end up here, and Little writes each at its own width of
                    // four or eight bytes.
                    out.Little(value);
                }
            },
            member.value);
    }
    for (const auto& [id, values] : arrays) {
        out.Byte(ArraySinglePrimitive);
        out.Int(id);
        out.Int(static_cast<int32_t>(values->size()));
        out.Byte(Int32);
        for (int32_t value : *values) out.Int(value);
    }
    out.Byte(MessageEnd);
    // The move is spelled out because bytes is a member of a local, which a plain return would
    // copy.
    return std::move(out.bytes);
}

std::optional<NrbfObject> ReadNrbf(std::span<const uint8_t> bytes, std::string& error) {
    return Parser(bytes).Parse(error);
}

}  // namespace platform
