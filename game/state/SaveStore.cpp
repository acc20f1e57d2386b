#include "game/state/SaveStore.h"

#include "engine/core/Log.h"
#include "game/state/SaveLoad.h"
#include "platform/prefs/PrefStore.h"

namespace stickguard {

SaveStore::SaveStore(platform::PrefStore& store, const platform::Culture& culture)
    : store_(&store), culture_(&culture) {}

void SaveStore::LogReadFailure(std::string_view key, const char* what) {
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

bool SaveStore::Load(PlayerStatsInstance& record) {
    try {
        LoadPlayerStats(*store_, record, *culture_);
        return true;
    } catch (const platform::PrefStoreError& error) {
        // The store is there but cannot be read: play on, and write nothing over the stored
        // progress this run.
        engine::LogError(
            std::string("the saved game cannot be read, progress of this run will not be saved: ") +
            error.what());
        savingEnabled_ = false;
        return false;
    }
}

StoreResult SaveStore::Save(const PlayerStatsInstance& record, int32_t nowSeconds) {
    if (!savingEnabled_) return StoreResult::Refused("saving is off for this run");
    std::string cause;
    if (SavePlayerStats(*store_, record, nowSeconds, *culture_, &cause)) return StoreResult::Done();
    saveFailed_ = true;
    lastSaveError_ = cause;
    return StoreResult::Refused(cause);
}

}  // namespace stickguard
