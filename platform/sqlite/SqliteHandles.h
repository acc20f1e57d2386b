#pragma once

// Owning handles for SQLite connections and statements, and the scoped use of a prepared statement,
// shared by the stores of the platform layer that keep their data in SQLite files.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::sqlite {

// How long a connection waits for another process's lock before it reports SQLITE_BUSY.
inline constexpr int busyTimeoutMs = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement when one use of it ends, so that it keeps no read snapshot open and no bound text.
class StatementUse {
  public:
    explicit StatementUse(const Statement& statement) : stmt(statement.get()) {}
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // The text is bound without a copy: it must outlive the use.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt, index, value); }
    void BindDouble(int index, double value) { sqlite3_bind_double(stmt, index, value); }
    void BindNull(int index) { sqlite3_bind_null(stmt, index); }
    int Step() { return sqlite3_step(stmt); }

    sqlite3_stmt* stmt;
};

}  // namespace platform::sqlite
