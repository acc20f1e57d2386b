#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace platform {

// The preference store as one SQLite database file in the player's data directory. The database runs in
// WAL mode with synchronous=NORMAL: a commit survives a killed process and a crash never leaves a damaged
// file, while a save costs no disk flush of its own (a power cut may lose the last commit, never more).
// Every statement is prepared once with bound parameters; no statement or handle leaves this module.
//
// A store file that opens and is proven damaged (not a database, failing its integrity check, holding a
// trigger or a "prefs" that is not the store's table, or only tables of another program) is moved aside
// under a dated name next to it (prefs.sqlite.broken-20261223-091500), byte for byte as it was found,
// with the -wal and -shm companions that were there before, and a fresh store is created, with one log
// line; nothing is deleted. A write-ahead log without its main file is moved aside the same way. Any
// other failure to open (no permission, a read-only file or disk, a directory in the way, the file locked
// by another program) throws PrefStoreError and leaves the file alone. Harmless extras (an index, a view,
// sqlite_stat1, user_version, another table) are kept; so is a "prefs_quarantine" of another shape,
// in which case the rows a save keeps aside go to a dated copy of the file instead.
class SqlitePrefStore;

// The store the game plays with, and whether it is the file (or, when the file cannot be used, a store in
// memory that saves nothing over it).
struct StoreOpening {
    std::unique_ptr<SqlitePrefStore> store;
    bool persistent = false;
    std::string reason;  // why the file is not used, when it is not
};

class SqlitePrefStore final : public PrefStore {
  public:
    static constexpr std::string_view fileName = "prefs.sqlite";

    // Opens or creates the store file, creating its directory if needed.
    static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& file);
    // Opens or creates dataDir/prefs.sqlite.
    static std::unique_ptr<SqlitePrefStore> OpenInDataDir(const std::filesystem::path& dataDir);
    // A store that lives in memory only (tests, or a fallback when no file can be opened).
    static std::unique_ptr<SqlitePrefStore> OpenInMemory();
    // The game's way in: dataDir/prefs.sqlite as Open does it, or, when that file cannot be used (no
    // permission, a read-only disk or file, a directory in the way, the disk refusing the write-ahead
    // index), a store in memory holding a copy of what the file can still give (else empty), with one
    // log line. The file is then left exactly as it is.
    //
    // A file another program holds locked is waited for, up to `busyWaitMs`. If it is still held, the
    // game plays on a copy of it in memory (when it can be read), and every save tries the file again:
    // the first save that finds it free carries the copy, with all of this run's writes, into the file
    // and the store goes on with the file from then on (WaitingForFile() turns false).
    static constexpr int busyWaitAtStartMs = 5000;
    static StoreOpening OpenForGame(const std::filesystem::path& dataDir, int busyWaitMs = busyWaitAtStartMs);
    // A store in memory holding a copy of `file`, read without writing to it; none (and `problem`) when
    // the file cannot be read or fails the store's checks.
    static std::unique_ptr<SqlitePrefStore> OpenInMemoryCopyOf(const std::filesystem::path& file,
                                                               std::string& problem);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // The file in use; empty for a store in memory.
    const std::filesystem::path& File() const;
    // A store in memory that stands in for a file held busy at start-up, until a save finds it free.
    bool WaitingForFile() const;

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

    // For a host that keeps the store somewhere else as a whole (the browser build keeps it in the
    // page's IndexedDB): a count that moves with every write that went through, and the whole database
    // as one image (SQLite's serialisation, the bytes of a database file), taken only between
    // transactions, so an image always holds whole saves. None while a transaction is open.
    uint64_t WriteCount() const;
    std::optional<std::vector<unsigned char>> Image() const;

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
    // Open with the time one statement waits for another connection's lock.
    static std::unique_ptr<SqlitePrefStore> OpenWaiting(const std::filesystem::path& file, int busyMs);
    // For a store waiting for its file: takes the file over if it is free now.
    void TryTheFileAgain();
    // Quarantine for a file whose "prefs_quarantine" is not the store's: a dated copy of the whole file
    // (FILE.quarantine-YYYYMMDD-HHMMSS), made before the save writes anything, keeps the rows as found.
    void KeepAsideInACopy(const std::vector<std::string>& keys);

    std::unique_ptr<Impl> impl;
};

}  // namespace platform
