/*
 * Keeps the preferences in one SQLite table, a row per key with its kind and value. Opening checks
 * the file and prepares the statements; a damaged file is renamed, a fresh one is made and the
 * readable rows are copied over, and when the file cannot be used an in-memory database takes its
 * place. LoadAll hands out the rows, and Apply takes changes in order, cutting the list at each
 * checkpoint request. Changes go first as one transaction and, if that fails, group by group, and
 * what could not be stored is returned to the caller. The connection and its prepared statements
 * are shared by these methods, and Close must release both before another Open.
 */
#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "platform/os/Clock.h"

namespace fs = std::filesystem;

namespace rf {

namespace {

// Keys and values only ever reach SQLite as bound parameters.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// Prepared only to check that the table has the columns this store writes.
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
// The upsert only prepares when `key` is unique, which also checks that the table is ours.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// LoadAll and Salvage read these columns by position: 0 key, 1 kind, 2 value. Keep the order when
// changing the query.
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Resets a statement and drops its bindings when the scope ends, so no read transaction stays open
/// (an open one would keep a checkpoint from finishing).
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        // Resetting comes first because SQLite refuses to change the bindings of a statement that
        // is still running.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so `key` must outlive the
    // step and stay unchanged until the bindings are cleared. The key is parameter 1 in both the
    // upsert and the delete.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

/// Runs a statement that returns one text value (a pragma); false with rc set on failure.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(s);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        // Copied now, because the column's text is gone once the statement is finalized.
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
        ok = true;
    }
    sqlite3_finalize(s);
    return ok;
}

std::string ColumnString(sqlite3_stmt* s, int column) {
    // The text is fetched before its length: this call may convert the value to UTF-8, and the
    // byte count must be that of the converted text. Building from the count also keeps zero bytes
    // inside a value.
    const void* text = sqlite3_column_text(s, column);
    int bytes = sqlite3_column_bytes(s, column);
    return text ? std::string(static_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

/// A file path as the path of a "file:" URI: everything but unreserved characters and '/' percent-encoded.
std::string UriPath(const std::string& path) {
    // A '?' or '#' in a folder name would otherwise end the path early, and a '%' would be read as
    // an escape. "/a b?" becomes "/a%20b%3F".
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

struct PrefsDatabase::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    ~Statements() {
        // Slots that were not prepared are null, which sqlite3_finalize accepts, so a half-filled
        // set can be deleted too.
        for (sqlite3_stmt* s : {select, upsert, remove, removeAll}) sqlite3_finalize(s);
    }
};

// Only a file judged damaged is moved aside. One that is merely unavailable, for instance locked,
// stays where it is and the session runs in memory.
PrefsDatabase::PrefsDatabase(std::string file) : path(std::move(file)) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // SQLite creates a missing file but not its folders. A failure here is not reported on its
    // own; the open below then fails and gives the reason.
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    OpenStatus status = Open(path, why);
    if (status == OpenStatus::Damaged) {
        log::Error("preferences: '{}' is damaged ({}); moving it aside and starting a fresh store", path,
                   why);
        // The connection has to let go of the file before it is renamed, and Open needs both
        // pointers free.
        Close();
        if (MoveAside()) {
            status = Open(path, why);
            // Salvage writes through the upsert statement, which exists only after a successful
            // Open.
            if (status == OpenStatus::Ok) Salvage(movedAside);
        } else {
            status = OpenStatus::Unavailable;
            why = "it could not be moved aside";
        }
    }
    if (status == OpenStatus::Ok) {
        // Set before the checkpoint, which does nothing while this is false.
        persistent = true;
        std::vector<std::string> errors;
        Checkpoint(errors);  // a log left by a killed session goes back into the file while we are loading
        for (auto& e : errors) log::Warning("preferences: {}", e);
        log::Info("preferences: {}", path);
        return;
    }
    log::Error(
        "preferences: cannot use '{}' ({}); this session keeps its settings and progress in memory only",
        path, why);
    // A failed Open can leave a connection and some statements behind, and the next Open would
    // overwrite the pointers to them.
    Close();
    // The in-memory database gets the same table and statements, so LoadAll and Apply work on it
    // unchanged; only checkpoints are skipped.
    if (Open(":memory:", why) != OpenStatus::Ok)
        log::Error("preferences: no in-memory store either ({})", why);
    persistent = false;
}

PrefsDatabase::PrefsDatabase(std::string file, ReadOnly) : path(std::move(file)) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;  // nothing saved yet: reads give the defaults
    std::string why;
    if (Open(path, why, true) == OpenStatus::Ok) {
        log::Info("preferences: {} (read only)", path);
        return;
    }
    // In a folder that cannot be written the log's index file cannot be made, so a WAL database does not open
    // even for reading; as nothing can change it there, it opens as immutable instead.
    Close();
    // Kept apart from `why`, so the error below still names the reason the ordinary attempt
    // failed.
    std::string immutableWhy;
    if (Open("file:" + UriPath(path) + "?immutable=1", immutableWhy, true) == OpenStatus::Ok) {
        log::Info("preferences: {} (read only, unchangeable)", path);
        return;
    }
    log::Error("preferences: cannot read '{}' ({}); this session starts from the defaults", path, why);
    Close();
}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

void PrefsDatabase::Close() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones. Both pointers end up null, so closing twice does no harm.
    delete st;
    st = nullptr;
    if (db) sqlite3_close(db);  // the last connection checkpoints and removes the log
    db = nullptr;
}

// On failure `why` holds the reason and the connection may still be open, so the caller must Close
// before trying again. Damaged leads the writing constructor to replace the file, so it must not
// be returned for passing trouble such as a lock.
PrefsDatabase::OpenStatus PrefsDatabase::Open(const std::string& file, std::string& why, bool readOnly) {
    auto fail = [&](int rc, const std::string& what) {
        // SQLite usually supplies a connection even when opening fails, and its message says more;
        // without one, the text of the code has to do.
        why = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    };
    int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX leaves out SQLite's own locking on the connection, so two threads must not use this
    // object at the same time.
    int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db, 1);
    // A second copy of the game writing the same profile may hold the lock for a moment.
    sqlite3_busy_timeout(db, 1);

    // Everything up to the pragmas only reads, so a file found unusable is moved aside exactly as it was.
    std::string check;
    // The first statement to read the header: a file that is not a database fails here.
    if (!QueryText(db, "PRAGMA quick_check", check, rc)) return fail(rc, "quick check");
    // A sound file gives the single row "ok"; otherwise the first row describes a problem and
    // becomes part of the reason.
    if (check != "ok") {
        why = "quick check: " + check;
        return OpenStatus::Damaged;
    }
    std::string tables;
    if (!QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", tables,
                   rc))
        return fail(rc, "schema");
    st = new Statements;
    if (readOnly) return OpenStatus::Ok;  // LoadAll reads every row; no statement that writes is needed
    if (tables != "0") {
        OpenStatus prepared = Prepare(why);
        if (prepared != OpenStatus::Ok) return prepared;
    }

    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", mode, rc)) return fail(rc, "journal mode");
    if (mode != "wal" && file != ":memory:")
        log::Warning("preferences: '{}' runs with journal mode '{}' instead of WAL", file, mode);
    std::string ignored;
    // In WAL mode, FULL syncs the log at every commit, so a committed change survives a power
    // loss.
    if (!QueryText(db, "PRAGMA synchronous=FULL", ignored, rc)) return fail(rc, "synchronous");
    // Turns off automatic checkpoints, so no commit has to pay for one. The log then grows until
    // Checkpoint or the closing of the last connection.
    sqlite3_wal_autocheckpoint(db, 0);
    std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
    if (!QueryText(db, limit.c_str(), ignored, rc)) return fail(rc, "journal size limit");

    if (tables == "0") {
        if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_extended_errcode(db), "create table");
        return Prepare(why);
    }
    return OpenStatus::Ok;
}

// Stops at the first statement that fails. Those already prepared stay in `st` and are finalized
// by Close.
PrefsDatabase::OpenStatus PrefsDatabase::Prepare(std::string& why) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelect, &st->select}, {kUpsert, &st->upsert}, {kDelete, &st->remove}, {kDeleteAll, &st->removeAll}};
    for (auto [sql, slot] : statements) {
        // PERSISTENT tells SQLite that the statement will be kept for a long time and used often.
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc == SQLITE_OK) continue;
        if ((rc & 0xff) == SQLITE_ERROR) {
            // The table has columns or keys of its own: not a file this store wrote.
            why = std::string("holds another schema: ") + sqlite3_errmsg(db);
            return OpenStatus::Damaged;
        }
        why = std::string("prepare: ") + sqlite3_errmsg(db);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    }
    return OpenStatus::Ok;
}

bool PrefsDatabase::MoveAside() {
    const LocalDateTime t = Clock().Now();
    std::string stamp =
        fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::string target = path + ".damaged-" + stamp;
    std::error_code ec;
    // The log name is tested too, since a stray "-wal" beside the new name would be taken for the
    // moved file's own log. A taken name gets "-2", then "-3" and so on.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);

    fs::rename(path, target, ec);
    if (ec) {
        log::Error("preferences: cannot move '{}' to '{}': {}", path, target, ec.message());
        return false;
    }
    // The log belongs to the old file: left here, it would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        // The main file has already moved by now. Returning false keeps the constructor from
        // creating a fresh file next to the leftover log.
        if (ec) {
            log::Error("preferences: cannot move '{}{}' aside: {}", path, suffix, ec.message());
            return false;
        }
    }
    movedAside = target;
    log::Warning("preferences: the damaged file is kept as '{}'", target);
    return true;
}

void PrefsDatabase::Salvage(const std::string& from) {
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(from.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection, which has to be closed.
        sqlite3_close(old);
        return;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(old, kSelectAll, -1, &rows, nullptr) == SQLITE_OK) {
        // One transaction for all rows, so the disk is synced once rather than for each row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            int kind = sqlite3_column_int(rows, 1);
            int type = sqlite3_column_type(rows, 2);
            // The stored type must suit the kind, so a row marked Int that holds text is dropped.
            // The range of an Int is not tested here; LoadAll does that.
            bool fits = (kind == static_cast<int>(PrefKind::Int) && type == SQLITE_INTEGER) ||
                        (kind == static_cast<int>(PrefKind::Float) &&
                         (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) ||
                        (kind == static_cast<int>(PrefKind::String) && type == SQLITE_TEXT);
            if (!fits || sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
            std::string key = ColumnString(rows, 0);
            // Declared after `key`, so it is destroyed first and the binding is cleared while the
            // key's bytes still exist.
            ResetOnExit reset{st->upsert};
            BindKey(st->upsert, key);
            sqlite3_bind_int(st->upsert, 2, kind);
            sqlite3_bind_value(st->upsert, 3, sqlite3_column_value(rows, 2));
            if (sqlite3_step(st->upsert) == SQLITE_DONE) ++salvaged;
        }
        // Runs even when reading broke off early, so the rows copied up to that point are kept.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_DONE)
            log::Warning("preferences: reading the damaged file stopped early: {}", sqlite3_errmsg(old));
    }
    sqlite3_finalize(rows);
    sqlite3_close(old);
    log::Warning("preferences: recovered {} values from the damaged file", salvaged);
}

// Rows whose value does not suit their kind are returned too, with `valid` false. If reading
// breaks off, the rows read so far are returned and the error is logged.
std::vector<std::pair<std::string, PrefEntry>> PrefsDatabase::LoadAll() {
    std::vector<std::pair<std::string, PrefEntry>> rows;
    if (!db) return rows;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &all, nullptr) != SQLITE_OK) {
        log::Error("preferences: cannot read '{}': {}", path, sqlite3_errmsg(db));
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        PrefEntry e;
        e.kind = sqlite3_column_int(all, 1);
        // Taken before the value is read, because a converting read can leave the reported type
        // undefined.
        int type = sqlite3_column_type(all, 2);
        switch (static_cast<PrefKind>(e.kind)) {
            case PrefKind::Int: {
                // Read as 64 bits so that an oversized number is noticed rather than cut:
                // 3000000000 is above INT32_MAX (2147483647), so the entry is invalid and its
                // number is 0.
                sqlite3_int64 v = sqlite3_column_int64(all, 2);
                e.valid = type == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX;
                e.intValue = e.valid ? static_cast<int>(v) : 0;
                break;
            }
            case PrefKind::Float:
                e.valid = type == SQLITE_FLOAT || type == SQLITE_INTEGER;
                e.floatValue =
                    static_cast<float>(sqlite3_column_double(all, 2));  // written from a float: exact
                break;
            case PrefKind::String:
                e.valid = type == SQLITE_TEXT;
                e.text = ColumnString(all, 2);
                break;
            default:
                e.valid = false;
        }
        rows.emplace_back(ColumnString(all, 0), std::move(e));
    }
    if (rc != SQLITE_DONE)
        log::Error("preferences: reading '{}' stopped early: {}", path, sqlite3_errmsg(db));
    sqlite3_finalize(all);
    return rows;
}

// Binds and runs one operation in whatever transaction is open. Text is bound without a copy, so
// `op` must stay unchanged until the call returns.
bool PrefsDatabase::Run(const PrefOp& op, std::string& error) {
    if (!st) {
        error = "no database";
        return false;
    }
    sqlite3_stmt* s = nullptr;
    switch (op.type) {
        case PrefOp::Type::Upsert:
            s = st->upsert;
            BindKey(s, op.key);
            sqlite3_bind_int(s, 2, op.value.kind);
            switch (static_cast<PrefKind>(op.value.kind)) {
                case PrefKind::Int:
                    sqlite3_bind_int(s, 3, op.value.intValue);
                    break;
                case PrefKind::Float:
                    // Each float fits a double exactly, so the cast back in LoadAll restores the
                    // same value.
                    sqlite3_bind_double(s, 3, op.value.floatValue);
                    break;
                case PrefKind::String:
                    sqlite3_bind_text(s, 3, op.value.text.data(), static_cast<int>(op.value.text.size()),
                                      SQLITE_STATIC);
                    break;
            }
            break;
        case PrefOp::Type::Delete:
            s = st->remove;
            BindKey(s, op.key);
            break;
        case PrefOp::Type::DeleteAll:
            s = st->removeAll;
            break;
        // Apply cuts its list at these and calls Checkpoint itself, so there is nothing to write
        // here.
        case PrefOp::Type::Checkpoint:
            return true;
    }
    // Covers both returns below. The error text is built before the reset happens.
    ResetOnExit reset{s};
    if (sqlite3_step(s) == SQLITE_DONE) {
        if (faultHook) faultHook(PrefsFaultPoint::AfterWrite);
        return true;
    }
    const char* what = op.type == PrefOp::Type::Upsert ? "store" : "delete";
    error = std::string("cannot ") + what + " '" + (op.type == PrefOp::Type::DeleteAll ? "*" : op.key) +
            "': " + sqlite3_errmsg(db);
    return false;
}

bool PrefsDatabase::RunTransaction(const PrefOp* first, const PrefOp* last, std::string& error) {
    // IMMEDIATE takes the write lock at once, so a lock held by another process shows up here,
    // before any operation has run.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = std::string("cannot begin a transaction: ") + sqlite3_errmsg(db);
        return false;
    }
    bool ok = true;
    for (const PrefOp* op = first; ok && op != last; ++op) ok = Run(*op, error);
    if (ok) {
        // The hook, when set, is called here with the writes done but not yet committed, and again
        // once the commit has succeeded.
        if (faultHook) faultHook(PrefsFaultPoint::BeforeCommit);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (faultHook) faultHook(PrefsFaultPoint::AfterCommit);
            return true;
        }
        error = std::string("cannot commit: ") + sqlite3_errmsg(db);
    }
    // The error text was taken earlier because this call replaces the connection's message. After
    // some errors SQLite has already rolled back, and then the failure of this call does not
    // matter.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void PrefsDatabase::ApplyChanges(const PrefOp* first, const PrefOp* last, std::vector<std::string>& errors,
                                 std::vector<PrefOp>& failed) {
    if (first == last) return;
    std::string error;
    if (!st) {
        errors.push_back("no database");
        failed.insert(failed.end(), first, last);
        return;
    }
    // The usual case: the whole batch costs one commit. On failure everything was rolled back, so
    // the groups below start from the same state.
    if (RunTransaction(first, last, error)) return;
    // Each group alone, so one write that cannot be stored does not hold back the others; but a group that
    // touches a key of one that failed waits behind it, or the older value would land last and win.
    std::set<std::string> heldKeys;
    bool holdAll = false;  // a failed delete of every key holds back everything after it
    for (const PrefOp* begin = first; begin != last;) {
        const PrefOp* end = begin + 1;
        while (end != last && end->group == begin->group) ++end;
        bool held = holdAll;
        // If group 1 writes a and fails, group 2 writing b is still stored, while group 3 writing
        // a waits. A delete of every key waits as soon as one key is held, or the older write
        // would later bring its key back.
        for (const PrefOp* op = begin; op != end && !held; ++op)
            held = heldKeys.count(op->key) > 0 || (op->type == PrefOp::Type::DeleteAll && !heldKeys.empty());
        if (held || !RunTransaction(begin, end, error)) {
            // A waiting group was not tried, so it has no error of its own to report.
            if (!held) errors.push_back(error);
            failed.insert(failed.end(), begin, end);
            for (const PrefOp* op = begin; op != end; ++op) {
                // The keys of a waiting group are held as well: if {a, c} waits because of a, a
                // later write of c must wait too.
                heldKeys.insert(op->key);
                holdAll = holdAll || op->type == PrefOp::Type::DeleteAll;
            }
        }
        begin = end;
    }
}

// Returns the operations that were not stored, in their original order. Without a connection that
// is the whole list.
std::vector<PrefOp> PrefsDatabase::Apply(const std::vector<PrefOp>& ops, std::vector<std::string>& errors) {
    std::vector<PrefOp> failed;
    if (!db) return ops;
    const PrefOp* begin = ops.data();
    const PrefOp* end = begin + ops.size();
    const PrefOp* run = begin;
    for (const PrefOp* op = begin; op != end; ++op) {
        if (op->type != PrefOp::Type::Checkpoint) continue;
        ApplyChanges(run, op, errors, failed);
        Checkpoint(errors);
        // For A, B, checkpoint, C the first run is A and B, then the log is copied back, and C is
        // left for the call after the loop.
        run = op + 1;
    }
    ApplyChanges(run, end, errors, failed);
    return failed;
}

void PrefsDatabase::Checkpoint(std::vector<std::string>& errors) {
    if (!db || !persistent) return;
    int logFrames = 0, copied = 0;
    // PASSIVE copies what it can without waiting for readers or writers, so frames still in use by
    // another connection stay in the log for a later checkpoint.
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) != SQLITE_OK)
        errors.push_back(std::string("checkpoint failed: ") + sqlite3_errmsg(db));
}

}  // namespace rf
