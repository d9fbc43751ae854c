#pragma once
// The preference database file itself: opening and checking it, moving a damaged one aside, reading
// every row, and applying batches of writes. Used from one thread at a time (the store opens it on the
// main thread, then hands it to its writer thread).
//
// Durability: WAL journal with synchronous=FULL, so a committed batch is on disk and a torn append fails
// its checksum and is ignored on the next open. A rollback journal needs three syncs plus a file create and
// delete per commit for the same guarantee, so WAL is the cheaper crash-safe mode. The automatic
// checkpoint is off: only Checkpoint() copies the log back into the file (and closing does).
//
// Damage: a file that is not a database, fails its quick check or holds another schema is renamed to
// "<file>.damaged-<date>-<time>" (with its -wal and -shm), the rows still readable there are copied into
// a fresh file, and the game goes on. A file that cannot be opened for another reason (no permission,
// locked by a stuck process) is left untouched and values live in an in-memory database instead.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs/IPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rf {

/// One stored value as read from the file.
struct PrefEntry {
    int kind = 0;       ///< PrefKind number as stored; a damaged row may hold an unknown one
    bool valid = true;  ///< false when the value does not fit its kind
    int intValue = 0;
    float floatValue = 0;
    std::string text;
};

/// One change to apply.
struct PrefOp {
    enum class Type { Upsert, Delete, DeleteAll, Checkpoint };
    Type type = Type::Upsert;
    std::string key;
    PrefEntry value;
    /// Neighbouring ops of the same group are stored together or not at all (a store transaction).
    uint64_t group = 0;
};

/// Moments of a write where a test may stop the process (or learn where the writer is).
enum class PrefsFaultPoint { AfterWrite, BeforeCommit, AfterCommit };

class PrefsDatabase {
  public:
    /// Bytes of write-ahead log kept on disk after a checkpoint lets the log restart.
    static constexpr int kJournalSizeLimit = 256 * 1024;

    /// Opens or creates the database at `path`, creating its folder. Never throws.
    explicit PrefsDatabase(std::string path);
    /// Opens the database at `path` for reading only: nothing on disk is created, changed or moved aside (a
    /// damaged or missing file reads as empty). For a profile that is read-only or in use by another copy.
    struct ReadOnly {};
    PrefsDatabase(std::string path, ReadOnly);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool IsPersistent() const { return persistent; }
    const std::string& Path() const { return path; }
    const std::string& MovedAsidePath() const { return movedAside; }
    int SalvagedRows() const { return salvaged; }

    /// Every row, with damaged values marked invalid.
    std::vector<std::pair<std::string, PrefEntry>> LoadAll();
    /// Applies the ops in order, each run of changes as one transaction; failures are described in `errors`
    /// and the changes that failed are returned (after a failed transaction each group is tried alone, so
    /// one bad write does not sink the rest, and a group is never split).
    std::vector<PrefOp> Apply(const std::vector<PrefOp>& ops, std::vector<std::string>& errors);

    /// Test hook, null in the game: called on the writing thread after each statement that changes a row,
    /// just before each COMMIT and just after each one that succeeded.
    static inline void (*faultHook)(PrefsFaultPoint) = nullptr;

  private:
    enum class OpenStatus { Ok, Damaged, Unavailable };
    struct Statements;

    OpenStatus Open(const std::string& file, std::string& why, bool readOnly = false);
    OpenStatus Prepare(std::string& why);
    void Close();
    bool MoveAside();
    void Salvage(const std::string& from);
    bool Run(const PrefOp& op, std::string& error);
    bool RunTransaction(const PrefOp* first, const PrefOp* last, std::string& error);
    void ApplyChanges(const PrefOp* first, const PrefOp* last, std::vector<std::string>& errors,
                      std::vector<PrefOp>& failed);
    void Checkpoint(std::vector<std::string>& errors);

    std::string path;
    sqlite3* db = nullptr;
    Statements* st = nullptr;
    bool persistent = false;
    std::string movedAside;
    int salvaged = 0;
};

}  // namespace rf
