/*
 * Keeps medals, best scores and saved games on the device behind the game service interface, with
 * an SQLite file for the first two and a folder for the saved games. Opening checks an existing
 * file before the schema is applied; if it fails, the object still exists without a database and
 * sign-in ends as failed. Reports need an active, signed-in client, write at once through prepared
 * statements and update lists in memory, which are loaded once at construction. Their answers, and
 * the whole work of saved-game requests, wait in queues until DeliverCompletions runs.
 */
#include "platform/gameservices/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "platform/sqlite/SqliteHandles.h"
#include "platform/sqlite/StoreFiles.h"

namespace platform {
namespace {

using sqlite::busyTimeoutMs;
using sqlite::Db;
using sqlite::Statement;
using sqlite::StatementUse;

// Runs on each successful open, so it must stay repeatable. The column names and their order must
// match the lists in ForeignSchema, or a file made here would be refused on the next start.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS achievements("
    "  id TEXT PRIMARY KEY NOT NULL,"
    "  unlocked_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboards("
    "  id TEXT PRIMARY KEY NOT NULL,"
    "  best INTEGER NOT NULL,"
    "  posted_at INTEGER NOT NULL);";

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement, so callers copy what they keep. The text is fetched before its length because that
// call settles the encoding the byte count refers to. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

// Members are destroyed in reverse order, so the statements go before the connection they were
// prepared on; keep db first.
struct LocalGameServices::Impl {
    Db db;
    Statement unlock;
    Statement post;
    std::string opened;  // what was opened, for log lines
};

namespace {

// On failure `out` keeps what it held; on success the new statement replaces it, which lets the
// constructor use one variable for two queries.
bool Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    out.reset(statement);
    return true;
}

// The first text of the first row of `sql`, or none when it cannot be run.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    Statement statement;
    if (!Prepare(db, sql, statement)) return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    // No row gives an empty string, which is different from a query that failed. For the quick
    // check in OpenDb an empty result is not "ok" either, so it counts as damage.
    if (rc == SQLITE_DONE) return std::string();
    if (rc != SQLITE_ROW) return std::nullopt;
    return std::string(ColumnText(statement.get(), 0));
}

// Why a file that opened is no file of this service, judged by reading only: a trigger (which could
// change what a report writes), one of the service's tables with other columns or of another kind, or
// tables of which none is the service's. Empty when the file can serve (nothing in it yet, or the
// service's tables, with harmless extras beside them).
std::string ForeignSchema(sqlite3* db) {
    // Each column name is followed by a space, in table order, to be compared whole with the text
    // built below: "id unlocked_at " matches, while an added column giving "id unlocked_at note "
    // does not.
    const std::pair<const char*, const char*> own[] = {{"achievements", "id unlocked_at "},
                                                       {"leaderboards", "id best posted_at "}};
    Statement objects;
    // An error message is not empty, so a schema that cannot be read is refused like a foreign
    // one.
    if (!Prepare(db, "SELECT type, name FROM sqlite_master", objects)) return sqlite3_errmsg(db);
    bool ownFound = false;
    bool otherTable = false;
    for (int rc; (rc = sqlite3_step(objects.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
        const std::string type(ColumnText(objects.get(), 0));
        const std::string name(ColumnText(objects.get(), 1));
        if (type == "trigger") return "it holds a trigger (\"" + name + "\")";
        const auto mine = std::find_if(std::begin(own), std::end(own),
                                       [&](const auto& table) { return name == table.first; });
        // Indexes and views under other names are passed over, such as the
        // sqlite_autoindex_achievements_1 that the TEXT primary key brings with it. Only a foreign
        // table counts, and tables named sqlite_ are SQLite's own.
        if (mine == std::end(own)) {
            otherTable = otherTable || (type == "table" && !name.starts_with("sqlite_"));
            continue;
        }
        if (type != "table") return "its \"" + name + "\" is a " + type + ", not a table";
        Statement columns;
        // The name can stand in the SQL unquoted by any helper, since here it equals one of the
        // two fixed names in `own`.
        const std::string sql = "SELECT name FROM pragma_table_info('" + name + "') ORDER BY cid";
        if (!Prepare(db, sql.c_str(), columns)) return sqlite3_errmsg(db);
        std::string found;
        while (sqlite3_step(columns.get()) == SQLITE_ROW)
            found += std::string(ColumnText(columns.get(), 0)) + " ";
        if (found != mine->second) return "its \"" + name + "\" has other columns";
        ownFound = true;
    }
    // A file with only a "notes" table is refused; one with "notes" and a matching "achievements"
    // passes, and the schema then adds the absent "leaderboards".
    if (otherTable && !ownFound) return "it holds tables of another program";
    return {};
}

// Opens the database and prepares the statements; none (with one log line) when it cannot be used. A
// file that is there is checked before anything is written to it, and a file that fails is left exactly
// as it is; a write-ahead log without its file is moved aside first, never deleted.
std::unique_ptr<LocalGameServices::Impl> OpenDb(const std::string& location, bool inMemory) {
    if (!inMemory) {
        // Must come before the open, whose CREATE flag would put a new database beside the old
        // log.
        if (const auto movedTo = sqlite::MoveOrphanLogAside(location)) {
            engine::LogError("the game service's data (" + location +
                             ") was missing but its write-ahead log was there; moved the log aside to " +
                             movedTo->string());
        }
        if (const auto fault = sqlite::HeaderFault(location)) {
            engine::LogError("the game service's data (" + location + ") cannot be used: " + *fault +
                             "; medals and leaderboards are off this run");
            return nullptr;
        }
    }
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out the connection's own locking, which fits a client used on the main thread
    // only. Calls from several threads at once would need another mode.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    // Taken over before rc is looked at: SQLite usually hands out a connection even when opening
    // fails, and it has to be closed. It is null only when there was no memory for it, hence the
    // choice of message in `fail`.
    Db db(raw);
    auto fail = [&](const char* what) -> std::unique_ptr<LocalGameServices::Impl> {
        const char* message = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        engine::LogError("the game service's data (" + location + ") " + what + ": " + message +
                         "; medals and leaderboards are off this run");
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot be opened");
    // Makes a statement wait up to this long for another connection's lock before it reports
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    if (!inMemory) {
        // Until the file has passed its checks, closing it must not fold a write-ahead log into it.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // SQLite opens files lazily, so this is where the content is really read. A sound file
        // answers with the single row "ok"; otherwise the first row describes a problem and goes
        // to the log.
        const std::optional<std::string> check = QueryText(db.get(), "PRAGMA quick_check");
        if (!check) return fail("cannot be read");
        if (*check != "ok") {
            engine::LogError("the game service's data (" + location + ") is damaged (" + *check +
                             "); it is left as it is, and medals and leaderboards are off this run");
            return nullptr;
        }
        if (const std::string foreign = ForeignSchema(db.get()); !foreign.empty()) {
            engine::LogError("the game service's data (" + location + ") is not the game's: " + foreign +
                             "; it is left as it is, and medals and leaderboards are off this run");
            return nullptr;
        }
    }
    // Switching to WAL writes to the file, so it has to follow the checks. With NORMAL, a power
    // cut may lose the latest commits but does not corrupt the database. A database in memory has
    // no use for either setting.
    if (!inMemory && sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                                  nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot be read");
    }
    if (sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot be read");
    // Declared after `db`, so on a failed return its statements are gone before the connection
    // closes.
    auto impl = std::make_unique<LocalGameServices::Impl>();
    // A repeated insert of a medal keeps the first time. The score statement replaces a row only
    // with a higher value: with 900 stored, 700 leaves both the score and its time alone, and the
    // step still succeeds.
    if (!Prepare(db.get(), "INSERT OR IGNORE INTO achievements(id, unlocked_at) VALUES(?1, ?2)",
                 impl->unlock) ||
        !Prepare(db.get(),
                 "INSERT INTO leaderboards(id, best, posted_at) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(id) DO UPDATE SET best = excluded.best, posted_at = excluded.posted_at "
                 "WHERE excluded.best > leaderboards.best",
                 impl->post)) {
        return fail("cannot be used");
    }
    // The checks are over, so closing may fold the log into the database again.
    if (!inMemory) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    impl->db = std::move(db);
    impl->opened = location;
    return impl;
}

}  // namespace

// A directory that cannot be made is not reported here; the open that follows fails and logs the
// reason.
std::unique_ptr<LocalGameServices> LocalGameServices::OpenInDataDir(const std::filesystem::path& dataDir,
                                                                    ServiceCatalog catalog, bool offline) {
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    return Open(dataDir / fileName, std::move(catalog), offline);
}

// Returns an object even when the database cannot be used. Callers learn of that from available()
// or from the failed sign-in, not from a null pointer.
std::unique_ptr<LocalGameServices> LocalGameServices::Open(const std::filesystem::path& file,
                                                           ServiceCatalog catalog, bool offline) {
    return std::unique_ptr<LocalGameServices>(
        new LocalGameServices(OpenDb(file.string(), false), std::move(catalog), offline));
}

// Skips the file checks and the WAL setting; what is reported lasts only as long as the object.
std::unique_ptr<LocalGameServices> LocalGameServices::OpenInMemory(ServiceCatalog catalog, bool offline) {
    return std::unique_ptr<LocalGameServices>(
        new LocalGameServices(OpenDb(":memory:", true), std::move(catalog), offline));
}

// best_ and hasBest_ run parallel to the catalog's leaderboards, so one index serves all three and
// their sizes must stay equal. The flag tells a board without a score from one whose best is 0.
LocalGameServices::LocalGameServices(std::unique_ptr<Impl> impl, ServiceCatalog catalog, bool offline)
    : impl_(std::move(impl)), catalog_(std::move(catalog)), offline_(offline) {
    best_.resize(catalog_.leaderboards.size());
    hasBest_.assign(catalog_.leaderboards.size(), false);
    for (size_t i = 0; i < best_.size(); ++i) best_[i].leaderboard = catalog_.leaderboards[i];
    unlocked_.reserve(catalog_.achievements.size());
    pending_.reserve(16);
    delivering_.reserve(16);
    // Without a database the lists stay empty and each report is answered with false.
    if (!impl_) return;

    // What earlier runs reached. Rows for identifiers the catalog no longer has stay in the file.
    sqlite3* db = impl_->db.get();
    Statement read;
    // Now() drops fractions and gives 0 without a clock, so several medals can share a time; rowid
    // then keeps them in the order they were inserted.
    if (Prepare(db, "SELECT id FROM achievements ORDER BY unlocked_at, rowid", read)) {
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            const std::string_view id = ColumnText(read.get(), 0);
            const bool known = std::find(catalog_.achievements.begin(), catalog_.achievements.end(), id) !=
                               catalog_.achievements.end();
            if (known) unlocked_.emplace_back(id);
        }
    }
    if (Prepare(db, "SELECT id, best FROM leaderboards", read)) {
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            const std::string_view id = ColumnText(read.get(), 0);
            for (size_t i = 0; i < best_.size(); ++i) {
                if (best_[i].leaderboard == id) {
                    best_[i].score = sqlite3_column_int64(read.get(), 1);
                    hasBest_[i] = true;
                }
            }
        }
    }
}

// Defined here because deleting Impl through its pointer needs the complete type.
LocalGameServices::~LocalGameServices() = default;

bool LocalGameServices::available() const {
    return impl_ != nullptr;
}

// Cuts toward zero, so 12.9 is stored as 12.
int64_t LocalGameServices::Now() const {
    // A clock set far outside any calendar (a script's `clock 3e300`) holds the time at the limit.
    return clock_ != nullptr ? engine::SaturatingCast<int64_t>(std::trunc(clock_->NowUtc())) : 0;
}

// Does not sign in. active_ is read when a pending sign-in is settled, so activation may also
// follow Authenticate, as long as it comes before the next DeliverCompletions.
void LocalGameServices::Activate(const GameServicesConfig& config) {
    active_ = true;
    savedGamesEnabled_ = config.savedGames;
}

// Asked when a request is served, not when it is made. A request queued during sign-in can
// therefore succeed in the same DeliverCompletions call, which settles the sign-in first. Setup
// faults are named before a missing sign-in, and a missing folder last.
SavedGameRequestStatus LocalGameServices::SavedGamesReady() const {
    if (!active_ || !savedGamesEnabled_) return SavedGameRequestStatus::BadInputError;
    if (state_ != SignInState::SignedIn) return SavedGameRequestStatus::AuthenticationError;
    if (savedGames_ == nullptr) return SavedGameRequestStatus::InternalError;
    return SavedGameRequestStatus::Success;
}

// The name is copied into the request, since the caller's text may be gone by the time it runs.
void LocalGameServices::OpenWithAutomaticConflictResolution(std::string_view name, DataSource,
                                                            ConflictResolutionStrategy, OpenDone done) {
    // The folder is the only copy there is, so both data sources read it; the one strategy is the
    // folder's own choice of the longest played time.
    requests_.emplace_back([this, name = std::string(name), done = std::move(done)] {
        SavedGameMetadata handle;
        handle.name = name;
        SavedGameRequestStatus status = SavedGamesReady();
        if (status == SavedGameRequestStatus::Success) {
            std::string error;
            if (std::optional<SavedGameCopy> copy = savedGames_->Open(name, error)) {
                handle.description = copy->description;
                handle.totalTimePlayed = std::chrono::milliseconds(copy->playedTimeMs);
                handle.isOpen = true;
                // Each open gets its own number and its own copy of the data, so two opens of one
                // name do not share an entry. The caller's handle carries only metadata and this
                // number.
                handle.openId = nextOpen_++;
                openGames_[handle.openId] = std::move(*copy);
            } else {
                engine::LogError("the saved game '" + name + "' cannot be opened: " + error);
                // A name the folder does not accept is the caller's mistake; any other failure is
                // the service's.
                status = SavedGamesFolder::ValidName(name) ? SavedGameRequestStatus::InternalError
                                                           : SavedGameRequestStatus::BadInputError;
            }
        }
        if (done) done(status, handle);
    });
}

// Only openId decides what is read; the name and isOpen in the caller's handle play no part.
void LocalGameServices::ReadBinaryData(const SavedGameMetadata& game, ReadDone done) {
    requests_.emplace_back([this, openId = game.openId, done = std::move(done)] {
        // The callback takes a reference, so a failed read needs an empty vector that outlives the
        // expression. On success the reference leads into openGames_, and a caller that wants the
        // bytes later must copy them.
        static const std::vector<uint8_t> none;
        SavedGameRequestStatus status = SavedGamesReady();
        const auto found = openGames_.find(openId);
        if (status == SavedGameRequestStatus::Success && found == openGames_.end())
            status = SavedGameRequestStatus::BadInputError;  // never opened, or already committed
        if (done) done(status, status == SavedGameRequestStatus::Success ? found->second.data : none);
    });
}

void LocalGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::vector<uint8_t> data, OpenDone done) {
    // The handle and the update are captured by value because they are used on a later tick;
    // `mutable` lets the bytes be moved out instead of copied again.
    requests_.emplace_back([this, game, update, data = std::move(data), done = std::move(done)]() mutable {
        SavedGameMetadata stored = game;
        SavedGameRequestStatus status = SavedGamesReady();
        const auto found = openGames_.find(game.openId);
        if (status == SavedGameRequestStatus::Success && found == openGames_.end())
            status = SavedGameRequestStatus::BadInputError;  // never opened, or already committed
        if (status == SavedGameRequestStatus::Success) {
            // Changes go to a copy, so a commit that fails leaves the open entry as it was and can
            // be tried again with the same handle.
            SavedGameCopy copy = found->second;
            if (update.description) copy.description = *update.description;
            // A negative time becomes 0: an update of -500 ms is stored as 0.
            if (update.playedTime) copy.playedTimeMs = std::max<int64_t>(0, update.playedTime->count());
            copy.data = std::move(data);
            std::string error;
            if (savedGames_->Commit(copy, error)) {
                stored.description = copy.description;
                stored.totalTimePlayed = std::chrono::milliseconds(copy.playedTimeMs);
                // From now on this openId is unknown, so a later read or commit with the same
                // handle answers BadInputError.
                openGames_.erase(found);
            } else {
                engine::LogError("the saved game '" + copy.name + "' cannot be stored: " + error);
                status = SavedGameRequestStatus::InternalError;
            }
        }
        // After a failure the handle goes back just as it came in.
        stored.isOpen = status != SavedGameRequestStatus::Success && game.isOpen;
        if (done) done(status, stored);
    });
}

// Only notes the wish; DeliverCompletions decides the outcome. A failed sign-in can be started
// again this way, while a signed-in player is answered at once with success in the queue and keeps
// that state.
void LocalGameServices::Authenticate(Completion done) {
    if (state_ == SignInState::SignedIn) {
        Answer(done, true);
        return;
    }
    state_ = SignInState::SigningIn;
    signInPending_ = true;
    signInDone_ = std::move(done);
}

// Takes the completion out of the caller's variable. An empty one is not queued, so the delivery
// loop can call each entry without a test.
void LocalGameServices::Answer(Completion& done, bool success) {
    if (done) pending_.emplace_back(std::move(done), success);
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double percent, Completion done) {
    if (!active_ || state_ != SignInState::SignedIn || impl_ == nullptr) {
        Answer(done, false);
        return;
    }
    // Already reached: nothing to write, nothing to allocate.
    for (const std::string& id : unlocked_) {
        if (id == achievementId) {
            Answer(done, true);
            return;
        }
    }
    const auto known = std::find(catalog_.achievements.begin(), catalog_.achievements.end(), achievementId);
    if (known == catalog_.achievements.end()) {
        engine::LogWarning("the game service has no achievement '" + std::string(achievementId) + "'");
        Answer(done, false);
        return;
    }
    // Written as a negation so that NaN, for which every comparison is false, counts as partial
    // too; 99.9 is partial, 100 is reached.
    if (!(percent >= 100.0)) {
        // Only reached achievements are kept; a partial report is accepted and changes nothing.
        Answer(done, true);
        return;
    }
    bool written = false;
    {
        StatementUse use(impl_->unlock);
        use.BindText(1, achievementId);
        use.BindInt(2, Now());
        // An insert returns no rows, so DONE means success, whether the row was added or was
        // already there.
        written = use.Step() == SQLITE_DONE;
    }
    // Counts attempts, failed ones included.
    ++writes_;
    // One flag serves medals and scores alike, so a run logs at most one failed write.
    if (!written && !writeFailureLogged_) {
        writeFailureLogged_ = true;
        engine::LogError(std::string("the game service could not store an achievement: ") +
                         sqlite3_errmsg(impl_->db.get()));
    }
    // Kept as reached for this run either way, so that a failing disk is not asked again every frame.
    unlocked_.push_back(*known);
    // A failed write is told to this caller. The next run loads only what the file holds, so the
    // medal can then be reported and stored anew.
    Answer(done, written);
}

void LocalGameServices::ReportScore(int64_t score, std::string_view leaderboardId, Completion done) {
    if (!active_ || state_ != SignInState::SignedIn || impl_ == nullptr) {
        Answer(done, false);
        return;
    }
    // The size serves as the mark for "not found", since it is no valid index.
    size_t index = best_.size();
    for (size_t i = 0; i < best_.size(); ++i) {
        if (best_[i].leaderboard == leaderboardId) index = i;
    }
    if (index == best_.size()) {
        engine::LogWarning("the game service has no leaderboard '" + std::string(leaderboardId) + "'");
        Answer(done, false);
        return;
    }
    // The flag lets a first score of 0 or below through, which a comparison with the default 0
    // would drop. With a best of 900, both 700 and 900 are answered with success and cause no
    // write.
    if (hasBest_[index] && score <= best_[index].score) {
        Answer(done, true);
        return;
    }
    bool written = false;
    {
        StatementUse use(impl_->post);
        use.BindText(1, leaderboardId);
        use.BindInt(2, score);
        use.BindInt(3, Now());
        written = use.Step() == SQLITE_DONE;
    }
    ++writes_;
    if (!written && !writeFailureLogged_) {
        writeFailureLogged_ = true;
        engine::LogError(std::string("the game service could not store a score: ") +
                         sqlite3_errmsg(impl_->db.get()));
    }
    // Set even after a failed write: the same score is not tried again in this run, but a higher
    // one is.
    best_[index].score = score;
    hasBest_[index] = true;
    Answer(done, written);
}

// The order matters: the sign-in is settled first so that saved-game requests see its result, and
// its own answer joins the queue that is emptied last in this same call.
void LocalGameServices::DeliverCompletions() {
    if (signInPending_) {
        signInPending_ = false;
        const bool success = !offline_ && active_ && impl_ != nullptr;
        state_ = success ? SignInState::SignedIn : SignInState::Failed;
        if (!success) engine::LogInfo("the game service is not signed in; medals and leaderboards are off");
        Answer(signInDone_, success);
        // A moved-from std::function has no specified content, so it is cleared explicitly.
        signInDone_ = nullptr;
    }
    // Saved-game requests, in the order they were made; what their answers ask waits for the next tick.
    if (!requests_.empty()) {
        // Requests made by the answers go into the other vector, so the one being walked never
        // grows under the loop.
        std::swap(requests_, serving_);
        for (auto& request : serving_) request();
        serving_.clear();
    }
    if (pending_.empty()) return;
    // A completion may report again; what it queues waits for the next tick.
    std::swap(pending_, delivering_);
    // Runs in the order the answers were queued. The swap also leaves pending_ with the emptied
    // vector, whose storage is used again.
    for (auto& [done, success] : delivering_) done(success);
    delivering_.clear();
}

std::vector<std::string> LocalGameServices::UnlockedAchievements() const {
    return unlocked_;
}

// Boards without a score are left out, so positions need not match the catalog: with scores on the
// first and third of three boards, the result has two entries.
std::vector<LeaderboardBest> LocalGameServices::BestScores() const {
    std::vector<LeaderboardBest> scores;
    for (size_t i = 0; i < best_.size(); ++i) {
        if (hasBest_[i]) scores.push_back(best_[i]);
    }
    return scores;
}

}  // namespace platform
