/*
 * Passes preference calls on to an in-memory SQLite store and injects failures on the way. Keyed
 * reads go through Read and keyed writes through Write, which note the key and throw if the test
 * asked for it, so a refused call never reaches the inner store. The transaction hooks open and
 * close matching scopes on the inner store, which is what lets a refused write undo the ones
 * before it. Tests set the public fields at any time and use Inner() to seed or inspect data
 * without being recorded or refused.
 */
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace testsupport {

// A preference store in memory that records every call by key and refuses the keys it is told to, the
// way a full disk or a locked file would: the write throws PrefStoreError.
class ScriptedStore final : public platform::PrefStore {
  public:
    ScriptedStore() : inner(platform::SqlitePrefStore::OpenInMemory()) {}

    std::set<std::string> refusedWrites;
    std::set<std::string> refusedReads;
    // Mutable, like reads below, because the const read methods count it down.
    mutable int busyReads =
        0;  // this many reads first report the store busy, as another program holding it would
    mutable std::vector<std::string> reads;  // keys in the order they were read (HasKey included)
    std::vector<std::string> writes;         // keys in the order they were written

    // The store stays owned by this object, so the reference is good only as long as it lives.
    platform::PrefStore& Inner() { return *inner; }

    platform::PrefLookup Lookup(std::string_view key, platform::PrefKind kind) const override {
        Read(key);
        return inner->Lookup(key, kind);
    }
    bool HasKey(std::string_view key) const override {
        Read(key);
        return inner->HasKey(key);
    }
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        Read(key);
        return inner->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        Read(key);
        return inner->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        Read(key);
        return inner->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override {
        Write(key);
        inner->SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Write(key);
        inner->SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Write(key);
        inner->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Write(key);
        inner->DeleteKey(key);
    }
    std::vector<platform::PrefEntry> Entries() const override { return inner->Entries(); }
    void Quarantine(const std::vector<std::string>& keys, int64_t timeSeconds) override {
        inner->Quarantine(keys, timeSeconds);
    }
    std::vector<QuarantinedRow> QuarantinedRows() const override { return inner->QuarantinedRows(); }

  protected:
    void BeginRead() override { reading = std::make_unique<platform::PrefReadTransaction>(*inner); }
    void EndRead() noexcept override { reading.reset(); }
    void BeginOutermost() override { transaction = std::make_unique<platform::PrefTransaction>(*inner); }
    void CommitOutermost() override {
        // Moved into a local first, so the member is already empty if Commit throws and the scope
        // still ends with this function.
        auto scope = std::move(transaction);
        scope->Commit();
    }
    // Dropping the scope without a Commit is what rolls the inner store back.
    void RollbackOutermost() noexcept override { transaction.reset(); }

  private:
    void Read(std::string_view key) const {
        // Noted before either check, so busy and refused reads are in the list too.
        reads.emplace_back(key);
        // Busy comes before refused: with busyReads at 2, the first two reads throw here whatever
        // their key, and the third is the first to be checked against refusedReads.
        if (busyReads > 0) {
            --busyReads;
            throw platform::PrefStoreError("database is locked (test)", true);
        }
        if (refusedReads.count(std::string(key))) throw platform::PrefStoreError("read refused by test");
    }
    void Write(std::string_view key) {
        // After one refusal, later writes in the same transaction stop here and are not noted, so
        // the refused key stays the last one in writes.
        if (InTransaction() && TransactionFailed())
            throw platform::PrefStoreError("transaction already failed");
        writes.emplace_back(key);
        if (refusedWrites.count(std::string(key))) {
            // Marked before the throw, so a caller that swallows the exception still cannot go on
            // writing in this transaction.
            MarkTransactionFailed();
            throw platform::PrefStoreError("write refused by test");
        }
    }

    std::unique_ptr<platform::SqlitePrefStore> inner;
    // Both scopes refer to the inner store and are declared after it, so they are destroyed before
    // it.
    std::unique_ptr<platform::PrefTransaction> transaction;
    std::unique_ptr<platform::PrefReadTransaction> reading;
};

}  // namespace testsupport
