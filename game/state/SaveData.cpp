/*
 * Converts between the live player record, its cloud form and the bytes of that form. Going out,
 * SaveDataFromRecord feeds SerializeSaveData; coming in, DeserializeSaveData feeds
 * RecordWithSaveData, which merges only selected fields into a copy of the live record. The
 * copying relies on both records listing their shared fields in the same order.
 */
#include "game/state/SaveData.h"

#include <type_traits>
#include <variant>

#include "engine/core/Saturate.h"
#include "game/state/StoredKeys.h"
#include "platform/serial/Nrbf.h"

namespace stickguard {
namespace {

// A field of either record, by its type: the two records share their fields' types in the same order.
using FieldPointer = std::variant<const bool*, const int32_t*, const int64_t*, const float*, const double*,
                                  const std::string*, const std::vector<int32_t>*>;

// Copies the fields the two records share, from `actualStickmen` on, in order.
template <class From, class To>
void CopySharedFields(const From& from, To& to) {
    // A visitor sees one record at a time, so the first walk collects pointers into `from` and the
    // second uses them up by position.
    std::vector<FieldPointer> fields;
    // Room for the 59 shared fields: the 61 of the cloud record less `language` and `sfxVolume`.
    fields.reserve(64);
    ForEachFieldAfterStartTip(from, [&](const char*, const auto& field) { fields.emplace_back(&field); });
    size_t at = 0;
    ForEachFieldAfterStartTip(to, [&](const char*, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        // A type mismatch at a position throws std::bad_variant_access. Two swapped fields of the
        // same type would go unnoticed, so the order must be kept by hand.
        field = *std::get<const Field*>(fields[at++]);
    });
}

// The .NET name of a field's type, for error messages; integer arrays fall through to the last
// line.
template <class Field>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<Field, bool>) return "Boolean";
    if constexpr (std::is_same_v<Field, int32_t>) return "Int32";
    if constexpr (std::is_same_v<Field, int64_t>) return "Int64";
    if constexpr (std::is_same_v<Field, float>) return "Single";
    if constexpr (std::is_same_v<Field, double>) return "Double";
    if constexpr (std::is_same_v<Field, std::string>) return "String";
    return "Int32[]";
}

}  // namespace

SaveData SaveDataFromRecord(const PlayerStatsInstance& record) {
    SaveData data;
    data.language = record.language;
    data.sfxVolume = record.sfxVolume;
    CopySharedFields(record, data);
    // Must follow the copy, which sets `maxDay` too. A live 4 goes out as 5, and the largest
    // int32_t stays as it is.
    data.maxDay = engine::SaturatingAdd(record.maxDay, 1);
    return data;
}

PlayerStatsInstance RecordWithSaveData(const PlayerStatsInstance& live, const SaveData& data) {
    // The key table's member pointers fit the player record only, so the cloud data is first laid
    // over a full copy and the chosen members are taken from there.
    PlayerStatsInstance cloud = live;
    cloud.sfxVolume = data.sfxVolume;
    CopySharedFields(data, cloud);
    PlayerStatsInstance record = live;
    for (const StoredKey* row : CloudLoadKeys()) {
        std::visit([&](auto member) { record.*member = cloud.*member; }, row->member);
    }
    return record;
}

std::vector<uint8_t> SerializeSaveData(const SaveData& data) {
    platform::NrbfObject object;
    object.className = kSaveDataClass;
    object.libraryName = kSaveDataLibrary;
    object.members.reserve(kSaveDataFieldCount);
    ForEachSaveDataField(data, [&](const char* name, const auto& field) {
        object.members.push_back({name, platform::NrbfValue(field)});
    });
    return platform::WriteNrbf(object);
}

std::optional<SaveData> DeserializeSaveData(std::span<const uint8_t> bytes, std::string& error) {
    std::optional<platform::NrbfObject> object = platform::ReadNrbf(bytes, error);
    if (!object) return std::nullopt;
    if (object->className != kSaveDataClass) {
        error = "the object is a " + object->className + ", not a " + kSaveDataClass;
        return std::nullopt;
    }
    SaveData data;
    bool ok = true;
    ForEachSaveDataField(data, [&](const char* name, auto& field) {
        if (!ok) return;
        using Field = std::remove_reference_t<decltype(field)>;
        // Looked up by name, so the order of members in the bytes does not matter. Types must
        // match exactly: an Int32 is not widened for an Int64 field.
        const platform::NrbfValue* value = object->Find(name);
        if (value == nullptr) {
            error = std::string("member ") + name + " is missing";
            ok = false;
        } else if (const Field* typed = std::get_if<Field>(value)) {
            field = *typed;
        } else if (std::is_same_v<Field, std::string> && std::holds_alternative<platform::NrbfNull>(*value)) {
            field = Field{};  // a null text
        } else {
            error = std::string("member ") + name + " is not a " + TypeName<Field>() +
                    (std::holds_alternative<platform::NrbfNull>(*value) ? " but null" : "");
            ok = false;
        }
    });
    // After a failure `data` may be half filled, so it is dropped.
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace stickguard
