#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The player's key-value preference store: 32-bit ints, 32-bit floats and strings per text key, an
// exists query, and transactions so that a whole save lands at once or not at all. Getters take the
// default the caller wants for a missing key (or a key that holds another kind of value); writes that the
// store cannot take throw PrefStoreError. SqlitePrefStore is the real store; the game session owns the one
// in use and provides it to the scene's services, and the game reaches it through its face (SaveStore).
class PrefStoreError : public std::runtime_error {
  public:
    // `busy`: another connection holds the store locked; trying again later may succeed.
    explicit PrefStoreError(const std::string& what, bool busy = false)
        : std::runtime_error(what), busy_(busy) {}
    bool busy() const { return busy_; }

  private:
    bool busy_;
};

enum class PrefKind { Int, Float, String };

// "int", "float" or "string": the kind names of the store listing.
std::string_view PrefKindName(PrefKind kind);

// One stored key with its value; the variant's alternative is the kind.
struct PrefEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;

    PrefKind Kind() const { return static_cast<PrefKind>(value.index()); }
};

// What a read found under a key, for readers that must tell a missing key from a stored value of
// another kind (a text where an int belongs, an int beyond 32 bits, a blob).
struct PrefLookup {
    enum class Found { Missing, Value, OtherKind };
    Found found = Found::Missing;
    std::variant<int32_t, float, std::string> value;  // when Value: of the kind asked for
    std::string stored;                               // when OtherKind: what is stored, for a log line
};

class PrefStore {
  public:
    virtual ~PrefStore() = default;

    // The value under `key` if it is of `kind`; throws PrefStoreError when the store cannot be read.
    virtual PrefLookup Lookup(std::string_view key, PrefKind kind) const = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    // Each write replaces whatever the key held, of any kind.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Every stored key with its kind and value, sorted by key (byte order).
    virtual std::vector<PrefEntry> Entries() const = 0;

    // Copies the stored rows of `keys` exactly as they are (whatever their kind or content) into the
    // store's quarantine with `timeSeconds`, so that a save that replaces them keeps the originals.
    // Called inside the save's transaction; keys that hold nothing are skipped.
    virtual void Quarantine(const std::vector<std::string>& keys, int64_t timeSeconds) = 0;

    // Every quarantined row, oldest first (tests and the driver).
    struct QuarantinedRow {
        std::string key;
        int64_t kind = 0;
        std::string value;  // the stored value as text (a blob as its bytes)
        int64_t time = 0;
    };
    virtual std::vector<QuarantinedRow> QuarantinedRows() const { return {}; }

  protected:
    PrefStore() = default;

    // Called by PrefReadTransaction: one consistent view of the store for a series of reads, without
    // the write lock, so another program writing (or a read-only file) never stops a load.
    virtual void BeginRead() {}
    virtual void EndRead() noexcept {}

    // Called by PrefTransaction for the outermost scope only.
    virtual void BeginOutermost() = 0;
    virtual void CommitOutermost() = 0;  // throws PrefStoreError; the store has rolled back then
    virtual void RollbackOutermost() noexcept = 0;

    bool InTransaction() const { return transactionDepth > 0; }
    bool TransactionFailed() const { return transactionFailed; }
    // A write inside the open transaction was refused: the outermost scope will roll back everything,
    // and later writes in it are refused at once so that nothing of a half save can land.
    void MarkTransactionFailed() { transactionFailed = transactionDepth > 0; }

  private:
    friend class PrefTransaction;
    friend class PrefReadTransaction;
    void EnterTransaction();
    void LeaveTransaction(bool commit);

    int transactionDepth = 0;
    bool transactionFailed = false;
};

// A transaction scope (RAII). The outermost scope begins a transaction on the store; nested scopes fold
// into it. Commit() of the outermost scope makes every write since it began visible at once and durable
// against a killed process; it throws PrefStoreError, after rolling back, when any write inside failed or
// the commit itself failed. A scope that ends without Commit() (an exception passing through) rolls the
// whole outermost transaction back.
class PrefTransaction {
  public:
    explicit PrefTransaction(PrefStore& store);
    ~PrefTransaction();
    PrefTransaction(const PrefTransaction&) = delete;
    PrefTransaction& operator=(const PrefTransaction&) = delete;

    void Commit();

  private:
    PrefStore& store;
    bool finished = false;
};

// A read transaction scope (RAII): the reads inside see one save as a whole, and take no write lock.
// Throws PrefStoreError (busy() when another connection holds the store) if the view cannot be opened.
class PrefReadTransaction {
  public:
    explicit PrefReadTransaction(PrefStore& target) : store(target) { store.BeginRead(); }
    ~PrefReadTransaction() { store.EndRead(); }
    PrefReadTransaction(const PrefReadTransaction&) = delete;
    PrefReadTransaction& operator=(const PrefReadTransaction&) = delete;

  private:
    PrefStore& store;
};

}  // namespace platform
