// The record loaded from a store that holds what the fuzzer gives: the first byte picks a key of the
// save (arrays, number texts, the language, 64-bit halves and plain values), the rest is the stored
// text or the 32-bit value. The load must give a record the game can use: every array at least as long
// as the slots the game reads, and a record that writes as a UTF-8 line of JSON.
#include <array>
#include <cstring>
#include <memory>

#include "game/state/PlayerStatsInstance.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveLoad.h"
#include "game/state/StoredValues.h"
#include "platform/device/Culture.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/serial/JsonText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

enum class Kind { String, Int, Float };

struct Key {
    const char* name;
    Kind kind;
};

// Keys of the save, in the kinds the store keeps them.
constexpr std::array kKeys = {
    Key{"actualItemLevel", Kind::String},
    Key{"itemunlock", Kind::String},
    Key{"stikcmanUnlock", Kind::String},
    Key{"shieldUnlock", Kind::String},
    Key{"charWeaponUnlock", Kind::String},
    Key{"charHelmetUnlock", Kind::String},
    Key{"otherUpgradesUnlock", Kind::String},
    Key{"trainingDone", Kind::String},
    Key{"chosedClass", Kind::String},
    Key{"actualCash", Kind::String},
    Key{"weaponclickgain", Kind::String},
    Key{"basicAttack", Kind::String},
    Key{"language", Kind::String},
    Key{"leftTrainingTime_lowBits", Kind::Int},
    Key{"leftTrainingTime_highBits", Kind::Int},
    Key{"playerLevel", Kind::Int},
    Key{"actualExperience", Kind::Int},
    Key{"skillPoints", Kind::Int},
    Key{"actualthrowitem", Kind::Int},
    Key{"trainingInProgress", Kind::Int},
    Key{"sfxVolume", Kind::Float},
    Key{"idleGainBoost", Kind::Float},
    // The wrong kind under a key: a text where an int belongs, an int where a text belongs.
    Key{"playerLevel", Kind::String},
    Key{"actualCash", Kind::Int},
    Key{"otherUpgradesUnlock", Kind::Int},
    Key{"sfxVolume", Kind::String},
};

// The real store, in memory, emptied before every input.
platform::SqlitePrefStore& Store() {
    static const std::unique_ptr<platform::SqlitePrefStore> store = platform::SqlitePrefStore::OpenInMemory();
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    if (size < 1) return 0;
    platform::SqlitePrefStore& store = Store();
    for (const platform::PrefEntry& entry : store.Entries()) store.DeleteKey(entry.key);

    // Several keys per input: each part is one byte of key, then its value up to the next 0xFF byte.
    std::string_view rest = fuzzing::AsText(data, size);
    while (!rest.empty()) {
        const Key& key = kKeys[static_cast<uint8_t>(rest.front()) % kKeys.size()];
        rest.remove_prefix(1);
        const size_t end = rest.find('\xff');
        const std::string_view value = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        int32_t number = 0;
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
        float real = 0.0f;
        std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
        try {
            switch (key.kind) {
                case Kind::String:
                    store.SetString(key.name, value);
                    break;
                case Kind::Int:
                    store.SetInt(key.name, number);
                    break;
                case Kind::Float:
                    store.SetFloat(key.name, real);
                    break;
            }
        } catch (const platform::PrefStoreError&) {
            // The store may refuse a value (a float it cannot keep); the load then sees the rest.
        }
    }

    stickguard::PlayerStatsInstance record;
    try {
        static const platform::Culture culture = platform::Culture::FromLocaleName("en_US.UTF-8");
        stickguard::LoadPlayerStats(store, record, culture);
    } catch (const platform::PrefStoreError&) {
        return 0;  // a store that cannot be read is reported to the caller, which plays on without it
    }
    fuzzing::Check(record.throwItemUnlock.size() >= stickguard::RecordSizes::throwItems, "itemunlock short");
    fuzzing::Check(record.otherUpgradesUnlock.size() >= stickguard::RecordSizes::otherUpgrades,
                   "otherUpgradesUnlock short");
    fuzzing::Check(record.actualItemLevel.size() >= stickguard::RecordSizes::itemLevels,
                   "actualItemLevel short");
    fuzzing::Check(record.chosedClass.size() >= stickguard::RecordSizes::classes, "chosedClass short");
    fuzzing::Check(record.trainingDone.size() >= stickguard::RecordSizes::trainings, "trainingDone short");
    // Whatever the stored language held, the record's JSON line is UTF-8 (stray bytes escaped).
    fuzzing::Check(platform::IsWellFormedUtf8(stickguard::RecordToJson(record)), "the record is not UTF-8");
    // The 64-bit halves read back as the two halves that were stored.
    const auto low = static_cast<uint32_t>(store.GetInt("leftTrainingTime_lowBits", 0));
    const auto high = static_cast<uint32_t>(store.GetInt("leftTrainingTime_highBits", 0));
    fuzzing::Check(stickguard::StoredValues::GetStoredLong(store, "leftTrainingTime", 0) ==
                       static_cast<int64_t>((uint64_t{high} << 32) | low),
                   "the 64-bit halves do not make the stored value");
    return 0;
}
