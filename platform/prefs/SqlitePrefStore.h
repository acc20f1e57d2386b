#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace platform {

// The preference store as one SQLite database file in the player's data directory. The database runs in
// WAL mode with synchronous=NORMAL: a commit survives a killed process and a crash never leaves a damaged
// file, while a save costs no disk flush of its own (a power cut may lose the last commit, never more).
// Every statement is prepared once with bound parameters; no statement or handle leaves this module.
//
// A store file that is not a database or is damaged is moved aside under a dated name next to it
// (prefs.sqlite.broken-20261223-091500, with its -wal and -shm companions) and a fresh store is created,
// with one log line; nothing is deleted. Any other failure to open (no permission, a directory in the way,
// the file locked by another program) throws PrefStoreError and leaves the file alone.
class SqlitePrefStore final : public PrefStore {
  public:
    static constexpr std::string_view fileName = "prefs.sqlite";

    // Opens or creates the store file, creating its directory if needed.
    static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& file);
    // Opens or creates dataDir/prefs.sqlite.
    static std::unique_ptr<SqlitePrefStore> OpenInDataDir(const std::filesystem::path& dataDir);
    // A store that lives in memory only (tests, or a fallback when no file can be opened).
    static std::unique_ptr<SqlitePrefStore> OpenInMemory();

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // The file in use; empty for a store in memory.
    const std::filesystem::path& File() const;

    PrefLookup Lookup(std::string_view key, PrefKind kind) const override;
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    std::vector<PrefEntry> Entries() const override;
    void Quarantine(const std::vector<std::string>& keys, int64_t timeSeconds) override;
    std::vector<QuarantinedRow> QuarantinedRows() const override;

    // How long one statement waits for another connection's lock before it reports the store busy.
    void SetBusyTimeout(int milliseconds);

    // The connection and its statements; defined inside the module only.
    struct Impl;

  protected:
    void BeginRead() override;
    void EndRead() noexcept override;
    void BeginOutermost() override;
    void CommitOutermost() override;
    void RollbackOutermost() noexcept override;

  private:
    explicit SqlitePrefStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

}  // namespace platform
