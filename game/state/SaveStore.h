#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/PlayerStatsInstance.h"
#include "game/state/StoredKeys.h"
#include "platform/prefs/PrefStore.h"

namespace platform {
class Culture;
}  // namespace platform

namespace stickguard {

// What a write to the store came to: ok, or refused with the first cause the store gave.
struct StoreResult {
    bool ok = true;
    std::string error;

    static StoreResult Done() { return {}; }
    static StoreResult Refused(std::string cause) { return {false, std::move(cause)}; }
    explicit operator bool() const { return ok; }
};

// The game's face on the preference store, one per session, reached through the scene's services.
// Game code never sees a store exception: a read that the store cannot serve logs one line (once per
// key) and gives the caller's default; a write returns a StoreResult the caller can test. The exceptions
// of the store stay inside the transaction code under this face (SaveLoad, StoredValues).
//
// It also carries the two decisions that protect a stored save for the whole run: when the load could
// not read the store, no save of this run writes over it; and the keys whose stored rows the load could
// not use are copied aside by the next save, in the same transaction, before it overwrites them.
class SaveStore {
  public:
    SaveStore(platform::PrefStore& store, const platform::Culture& culture);

    platform::PrefStore& prefs() const { return *store_; }
    const platform::Culture& culture() const { return *culture_; }

    bool HasKey(std::string_view key);
    int32_t GetInt(std::string_view key, int32_t defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    StoreResult SetInt(std::string_view key, int32_t value);
    StoreResult SetFloat(std::string_view key, float value);
    StoreResult SetString(std::string_view key, std::string_view value);
    // Every stored key with its value (the driver's listing); none, with the cause, when the store
    // cannot be read.
    std::optional<std::vector<platform::PrefEntry>> Entries(std::string& error) const;

    // Fills the record from the store (LoadPlayerStats), retrying while another program holds the store
    // busy. When the store cannot be read at all the record takes the key table's defaults, one line is
    // logged, saving is switched off for the run and the result is false.
    bool Load(PlayerStatsInstance& record);
    // Saves the record as one transaction (SavePlayerStats) with `nowSeconds` under "lastTime". Refused
    // without touching the store when saving is off; a refusal by the store logs its first cause once.
    StoreResult Save(const PlayerStatsInstance& record, int32_t nowSeconds);
    // The same for the given rows only, in their order (the cloud load's keys).
    StoreResult Save(const PlayerStatsInstance& record, int32_t nowSeconds,
                     std::span<const StoredKey* const> keys);

    // False once a load failed (or the host switched saving off): this run writes no save.
    bool savingEnabled() const { return savingEnabled_; }
    void DisableSaving() { savingEnabled_ = false; }
    // True once any save of this run was refused by the store.
    bool saveFailed() const { return saveFailed_; }
    // The cause of the first refused save of this run.
    const std::string& firstSaveError() const { return lastSaveError_; }

    // Attempts of a load while the store is busy, each waiting the store's busy timeout.
    int loadAttempts = 3;

  private:
    void LogReadFailure(std::string_view key, const char* what);

    platform::PrefStore* store_;
    const platform::Culture* culture_;
    std::set<std::string, std::less<>> loggedReads_;
    std::set<std::string> quarantine_;  // keys whose stored rows the next save keeps aside first
    bool savingEnabled_ = true;
    bool saveFailed_ = false;
    std::string lastSaveError_;
};

}  // namespace stickguard
