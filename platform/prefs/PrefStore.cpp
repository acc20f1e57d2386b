/*
 * Counts nested scopes so that only the outermost reaches the store's virtual begin, commit and
 * rollback; one scope left uncommitted dooms the whole transaction.
 */
#include "platform/prefs/PrefStore.h"

#include <utility>

namespace platform {

std::string_view PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "int";
}

void PrefStore::EnterTransaction() {
    if (transactionDepth == 0) {
        // If this throws, the depth is still 0 and the next scope can begin afresh.
        BeginOutermost();
        transactionFailed = false;
    }
    ++transactionDepth;
}

void PrefStore::LeaveTransaction(bool commit) {
    if (!commit) transactionFailed = true;
    if (--transactionDepth > 0) return;
    const bool failed = std::exchange(transactionFailed, false);
    if (failed) {
        RollbackOutermost();
        // The scope's destructor passes false, so it never meets this throw.
        if (commit)
            throw PrefStoreError("a write in the transaction was refused; the transaction was rolled back");
        return;
    }
    CommitOutermost();
}

PrefTransaction::PrefTransaction(PrefStore& target) : store(target) {
    store.EnterTransaction();
}

PrefTransaction::~PrefTransaction() {
    if (!finished) store.LeaveTransaction(false);
}

void PrefTransaction::Commit() {
    if (finished) return;
    // Set first: if the commit throws, the destructor must not lower the depth a second time.
    finished = true;
    store.LeaveTransaction(true);
}

}  // namespace platform
