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
    using std::runtime_error::runtime_error;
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

class PrefStore {
  public:
    virtual ~PrefStore() = default;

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

  protected:
    PrefStore() = default;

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

}  // namespace platform
