#pragma once
// The preference store over SQLite: one row per key with its kind, in one database file in the profile
// folder.
//
// Durability: WAL journal with synchronous=FULL. A commit appends the changed page to the log and syncs
// that one file, so each write is on disk when it returns; a kill at any moment loses at most the write in
// flight, and a torn append fails its checksum and is ignored on the next open. A rollback journal needs
// three syncs plus a file create and delete per commit for the same guarantee, so WAL is the cheaper of
// the two crash-safe modes.
//
// Stalls: the automatic checkpoint is off, so no write is ever the one that copies the log back into the
// database. Checkpoint() does that (PASSIVE) at moments the game chooses, and closing does it too; the log
// is cut back to kJournalSizeLimit when it restarts after a checkpoint.
//
// Damage: a file that is not a database, fails its quick check or holds another schema is renamed to
// "<file>.damaged-<date>-<time>" (with its -wal and -shm), the rows still readable there are copied into
// a fresh store, and the game goes on. A file that cannot be opened for another reason (no permission,
// locked by a stuck process) is left untouched and this session keeps its values in memory only.
#include <string>

#include "platform/prefs/IPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rf {

class SqlitePreferenceStore final : public IPreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.db";
    /// Bytes of write-ahead log kept on disk after a checkpoint lets the log restart.
    static constexpr int kJournalSizeLimit = 256 * 1024;

    /// The database file in a profile folder.
    static std::string PathIn(const std::string& folder);

    /// Opens or creates the database at `path` (creating its folder). Never throws; see above for what
    /// happens to a file that cannot be used.
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    /// Copies the write-ahead log into the database without waiting for anything (PASSIVE).
    void Checkpoint() override;

    /// False when the file could not be used and values live in memory for this session.
    bool IsPersistent() const { return persistent; }
    const std::string& Path() const { return path; }
    /// Where a damaged file was moved to; empty when none was.
    const std::string& MovedAsidePath() const { return movedAside; }
    /// Rows copied from the damaged file into the fresh store.
    int SalvagedRows() const { return salvaged; }

  private:
    enum class OpenStatus { Ok, Damaged, Unavailable };
    struct Statements;

    OpenStatus Open(const std::string& file, std::string& why);
    OpenStatus Prepare(std::string& why);
    void Close();
    bool MoveAside();
    void Salvage(const std::string& from);

    /// Runs the lookup statement for `key`; `read` takes the value column of a row of the wanted kind and
    /// returns false when that value is damaged.
    template <class ReadFn>
    void Lookup(const std::string& key, PrefKind wanted, ReadFn read) const;
    template <class BindFn>
    bool Write(const std::string& key, PrefKind kind, BindFn bind);
    bool Run(sqlite3_stmt* statement, const std::string& key, const char* what);

    std::string path;
    sqlite3* db = nullptr;
    Statements* st = nullptr;
    bool persistent = false;
    std::string movedAside;
    int salvaged = 0;
};

}  // namespace rf
