/*
 * Stands between game code and the store by catching PrefStoreError around each call. Single reads
 * fall back to the caller's default through LogReadFailure, and single writes go through Attempt,
 * which turns the error into a StoreResult. Load and Save move the whole record and share two
 * pieces of state: Load fills quarantine_ with keys it could not use, or clears savingEnabled_
 * when it gives up, and Save obeys both. A Save made before Load therefore has no key to keep
 * aside.
 */
#include "game/state/SaveStore.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/SaveLoad.h"
#include "game/state/StoredKeys.h"
#include "platform/prefs/PrefStore.h"

namespace stickguard {

SaveStore::SaveStore(platform::PrefStore& store, const platform::Culture& culture)
    : store_(&store), culture_(&culture) {}

void SaveStore::LogReadFailure(std::string_view key, const char* what) {
    // The set is shared by HasKey and the getters, so a key that fails in HasKey and then in
    // GetInt logs one line, not two.
    if (loggedReads_.contains(key)) return;
    loggedReads_.emplace(key);
    engine::LogError("The stored \"" + std::string(key) + "\" cannot be read (" + what +
                     "); using its default");
}

bool SaveStore::HasKey(std::string_view key) {
    try {
        return store_->HasKey(key);
    } catch (const platform::PrefStoreError& error) {
        LogReadFailure(key, error.what());
        return false;
    }
}

int32_t SaveStore::GetInt(std::string_view key, int32_t defaultValue) {
    try {
        return store_->GetInt(key, defaultValue);
    } catch (const platform::PrefStoreError& error) {
        LogReadFailure(key, error.what());
        return defaultValue;
    }
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) {
    try {
        return store_->GetFloat(key, defaultValue);
    } catch (const platform::PrefStoreError& error) {
        LogReadFailure(key, error.what());
        return defaultValue;
    }
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) {
    try {
        return store_->GetString(key, defaultValue);
    } catch (const platform::PrefStoreError& error) {
        LogReadFailure(key, error.what());
        return std::string(defaultValue);
    }
}

namespace {
// Catches PrefStoreError only; an exception of another type passes through to the caller of the
// setter.
template <class Write>
StoreResult Attempt(Write write) {
    try {
        write();
        return StoreResult::Done();
    } catch (const platform::PrefStoreError& error) {
        return StoreResult::Refused(error.what());
    }
}
}  // namespace

StoreResult SaveStore::SetInt(std::string_view key, int32_t value) {
    return Attempt([&] { store_->SetInt(key, value); });
}

StoreResult SaveStore::SetFloat(std::string_view key, float value) {
    return Attempt([&] { store_->SetFloat(key, value); });
}

StoreResult SaveStore::SetString(std::string_view key, std::string_view value) {
    return Attempt([&] { store_->SetString(key, value); });
}

std::optional<std::vector<platform::PrefEntry>> SaveStore::Entries(std::string& error) const {
    try {
        return store_->Entries();
    } catch (const platform::PrefStoreError& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

bool SaveStore::Load(PlayerStatsInstance& record) {
    std::string cause;
    // The floor of 1 means the store is tried once even when loadAttempts is set to 0 or below.
    for (int attempt = 1; attempt <= std::max(loadAttempts, 1); ++attempt) {
        try {
            // A fresh report for each attempt, so keys noted by an attempt that then threw do not
            // reach quarantine_.
            LoadReport report;
            LoadPlayerStats(*store_, record, *culture_, &report);
            quarantine_.insert(report.unusableKeys.begin(), report.unusableKeys.end());
            return true;
        } catch (const platform::PrefStoreError& error) {
            cause = error.what();
            // Another program holds the store: each attempt has waited the store's busy timeout.
            if (!error.busy()) break;
        }
    }
    // The store is there but cannot be read: play on from a first start's values, and write nothing
    // over the stored progress this run.
    ApplyStoredDefaults(record);
    // Nothing in this class sets the flag back to true, so a later Load that succeeds still leaves
    // saving off.
    savingEnabled_ = false;
    engine::LogError("The saved game cannot be read (" + cause +
                     "); playing from the start, and this run saves nothing over it");
    return false;
}

StoreResult SaveStore::Save(const PlayerStatsInstance& record, int32_t nowSeconds) {
    return Save(record, nowSeconds, SavedKeys());
}

StoreResult SaveStore::Save(const PlayerStatsInstance& record, int32_t nowSeconds,
                            std::span<const StoredKey* const> keys) {
    // Returns before saveFailed_ and lastSaveError_ are touched, so those two record only refusals
    // that came from the store.
    if (!savingEnabled_) return StoreResult::Refused("saving is off for this run");
    const std::vector<std::string> keepAside(quarantine_.begin(), quarantine_.end());
    std::string cause;
    if (SavePlayerStats(*store_, record, nowSeconds, *culture_, &cause, keepAside, keys)) {
        // Emptied only after the transaction succeeded. A refused save keeps the names, and the
        // next one tries to copy the same rows aside again.
        quarantine_.clear();
        return StoreResult::Done();
    }
    saveFailed_ = true;
    // Holds the first cause in spite of its name: a later refusal finds it filled and leaves it,
    // while the caller still gets the newest cause.
    if (lastSaveError_.empty()) lastSaveError_ = cause;
    return StoreResult::Refused(cause);
}

}  // namespace stickguard
