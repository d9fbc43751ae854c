#pragma once
// The preference store of the game: values kept in memory for reads, written to a SQLite database in the
// profile folder (see PrefsDatabase.h for the file, its durability and what happens to a damaged one).
//
// Writes never touch the disk on the calling thread: a disk sync can take tens of milliseconds on a busy
// device, far more than a frame can spare. Each write updates the in-memory copy at once and is queued;
// a writer thread commits whatever is queued as one transaction with a full sync, then the next batch.
// So a write is on disk one sync after it is made, a kill at any moment loses at most the batch in flight
// (never part of one) and never damages the file, and Flush() waits for everything queued when the game
// needs to know (tests, leaving the game). Checkpoint() also runs on the writer thread.
//
// The writes of one transaction (BeginTransaction .. EndTransaction) wait on the main thread until it ends,
// then are queued together, so they always land in the same commit.
//
// A write that fails (a full disk, a lock held by another process) stays readable and is tried again with
// every later batch until it is stored. The log gets one error line when writes start failing and one line
// when they work again, each with the number of values waiting, however many retries lie between.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/prefs/IPreferenceStore.h"
#include "platform/prefs/PrefsDatabase.h"

namespace rf {

class SqlitePreferenceStore final : public IPreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.db";
    static constexpr int kJournalSizeLimit = PrefsDatabase::kJournalSizeLimit;

    /// The database file in a profile folder.
    static std::string PathIn(const std::string& folder);

    /// Opens or creates the database at `path` and reads it into memory. Never throws.
    explicit SqlitePreferenceStore(std::string path);
    /// Reads the database at `path` into memory and never writes it: changes last for this session only.
    /// For a read-only profile, or one another copy of the game is using.
    SqlitePreferenceStore(std::string path, PrefsDatabase::ReadOnly);
    /// Writes out everything queued, then closes the file.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    /// Readable at once; on disk one sync later (a write that fails is tried again with the next batch).
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void BeginTransaction() override;
    void EndTransaction() override;
    /// Queues a PASSIVE checkpoint of the write-ahead log; the game calls it between matches.
    void Checkpoint() override;

    /// Waits until every write made so far is committed (those of a transaction still open excepted); false
    /// when some failed since the last Flush.
    bool Flush() override;

    /// False when the file could not be used (or is only read) and values live in memory for this session.
    bool IsPersistent() const { return !readOnly && database->IsPersistent(); }
    bool IsReadOnly() const { return readOnly; }
    const std::string& Path() const { return database->Path(); }
    /// Where a damaged file was moved to; empty when none was.
    const std::string& MovedAsidePath() const { return database->MovedAsidePath(); }
    /// Rows copied from the damaged file into the fresh store.
    int SalvagedRows() const { return database->SalvagedRows(); }

  private:
    template <class T>
    T Read(const std::string& key, PrefKind wanted, const T& defaultValue) const;
    bool Set(const std::string& key, PrefEntry value);
    void Enqueue(PrefOp op);
    void EnqueueAll(std::vector<PrefOp> ops);
    void WriterLoop();
    /// Writes the writer thread's lines from the calling (main) thread; the log is not thread-safe.
    void ReportErrors() const;

    std::unique_ptr<PrefsDatabase> database;
    bool readOnly = false;
    // Main thread only.
    std::unordered_map<std::string, PrefEntry> values;
    int transactionDepth = 0;
    std::vector<PrefOp> transaction;  // the writes of the open transaction
    uint64_t nextGroup = 1;

    // Shared with the writer thread, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable wake, committed;
    std::vector<PrefOp> queue;
    uint64_t queuedCount = 0, doneCount = 0;
    bool stopping = false;
    bool failedSinceFlush = false;
    bool waiting = false;  // changes that failed wait for the next batch
    bool failing = false;  // writer thread only: the last batch left changes waiting
    struct Line {
        bool error;
        std::string text;
    };
    mutable std::vector<Line> lines;
    std::thread writer;
};

}  // namespace rf
