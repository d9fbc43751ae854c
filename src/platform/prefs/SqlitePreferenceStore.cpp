/*
 * Serves preference reads from a map in memory and passes changes to a writer thread that commits
 * them in batches. The constructor fills the map before it starts that thread. A change goes
 * through Enqueue, which may hold it in the open transaction, to EnqueueAll, which numbers it and
 * puts it in the shared queue; WriterLoop takes it from there to PrefsDatabase::Apply. Results
 * come back as counters, flags and log lines under the same mutex, where Flush and ReportErrors
 * pick them up. A read-only store loads the same way but runs no thread and queues nothing.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <filesystem>

#include "engine/Log.h"

namespace rf {

std::string SqlitePreferenceStore::PathIn(const std::string& folder) {
    return (std::filesystem::path(folder) / kFileName).string();
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path)
    : database(std::make_unique<PrefsDatabase>(std::move(path))) {
    for (auto& [key, entry] : database->LoadAll()) values[key] = std::move(entry);
    // Started last, once LoadAll has returned, so that the database is used by one thread at a
    // time.
    writer = std::thread([this] { WriterLoop(); });
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, PrefsDatabase::ReadOnly r)
    : database(std::make_unique<PrefsDatabase>(std::move(path), r)), readOnly(true) {
    for (auto& [key, entry] : database->LoadAll()) values[key] = std::move(entry);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // No thread was started for a read-only store, and joining one that does not run would throw.
    if (readOnly) return;
    // Queued before stopping is set, because the writer may leave as soon as it sees stopping with
    // an empty queue.
    if (!transaction.empty()) {
        std::vector<PrefOp> ops;  // a change left open is still one change
        ops.swap(transaction);
        EnqueueAll(std::move(ops));
    }
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the writer cannot test its condition, miss the flag and then
        // sleep through the notify.
        stopping = true;
    }
    wake.notify_one();
    writer.join();  // the writer empties the queue, and tries what failed once more, before it stops
    ReportErrors();
}

namespace {

/// The key a waiting change names in the log line, so a reader can tell what is held back.
std::string FirstKey(const std::vector<PrefOp>& ops) {
    for (const PrefOp& op : ops)
        if (!op.key.empty()) return op.key;
    return "*";
}

}  // namespace

void SqlitePreferenceStore::WriterLoop() {
    // Changes that failed (a lock held by another process, a full disk) go again before the next batch,
    // so a passing problem loses nothing; newer changes of the same key come after them and win.
    std::vector<PrefOp> retry;
    std::unique_lock lock(mutex);
    while (true) {
        // Failed changes alone do not wake the thread: they wait for the next queued op or for
        // closing, so a lasting failure does not become a busy loop.
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty() && retry.empty()) return;  // stopping, and nothing left to write
        const size_t waitingBefore = retry.size();
        std::vector<PrefOp> batch = std::move(retry);
        // Only new ops count towards doneCount, as retried ones were counted in their first batch.
        // With 3 queued and 1 failing it becomes 3; 2 more make a batch of 3 but add 2, and 5
        // matches queuedCount again.
        const size_t fresh = queue.size();
        batch.insert(batch.end(), std::make_move_iterator(queue.begin()),
                     std::make_move_iterator(queue.end()));
        queue.clear();
        // Read before unlocking: if closing begins while Apply runs, this stays false, the failed
        // changes are kept and the loop tries them once more.
        const bool last = stopping;
        // Apply may wait for the disk, so the main thread must be able to go on queueing
        // meanwhile; its new ops are found by the next wait.
        lock.unlock();
        std::vector<std::string> failed;
        retry = database->Apply(batch, failed);
        // One line when writes start failing and one when they work again: a full disk retried with every
        // write must not fill the log (and the disk) with the same failure.
        std::vector<Line> out;
        if (!retry.empty()) {
            if (!failing)
                out.push_back(
                    {true, fmt::format("writes are failing ({}); {} changes waiting, the first '{}'; "
                                       "they stay in effect and are tried again with every write",
                                       failed.empty() ? "unknown" : failed.front(), retry.size(),
                                       FirstKey(retry))});
            failing = true;
        } else {
            if (failing)
                out.push_back(
                    {false, fmt::format("writes work again; the {} changes that were waiting are stored",
                                        waitingBefore)});
            failing = false;
            for (auto& e : failed) out.push_back({true, std::move(e)});  // a failed checkpoint
        }
        if (last && !retry.empty()) {
            out.push_back(
                {true, fmt::format("{} changes could not be written before closing", retry.size())});
            // Emptied so that the test at the top of the loop can end the thread even when the
            // file stays unwritable.
            retry.clear();
        }
        lock.lock();
        doneCount += fresh;
        // This flag follows the latest batch, while failedSinceFlush stays set until a Flush has
        // reported it.
        waiting = !retry.empty();
        if (!failed.empty()) failedSinceFlush = true;
        lines.insert(lines.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
        committed.notify_all();
    }
}

void SqlitePreferenceStore::Enqueue(PrefOp op) {
    if (readOnly) return;  // the change lives in memory only
    // A checkpoint changes no value, so it is queued at once, ahead of the writes still held back.
    if (transactionDepth > 0 && op.type != PrefOp::Type::Checkpoint) {
        transaction.push_back(std::move(op));
        return;
    }
    std::vector<PrefOp> one;
    one.push_back(std::move(op));
    EnqueueAll(std::move(one));
}

// Gives the ops of one call a common group number, and a single change a number of its own, which
// tells Apply what must stay together. An empty list returns early, so an empty transaction wakes
// nobody.
void SqlitePreferenceStore::EnqueueAll(std::vector<PrefOp> ops) {
    if (ops.empty()) return;
    const uint64_t group = nextGroup++;
    {
        std::lock_guard lock(mutex);
        for (PrefOp& op : ops) {
            op.group = group;
            queue.push_back(std::move(op));
            ++queuedCount;
        }
    }
    wake.notify_one();
    ReportErrors();
}

void SqlitePreferenceStore::BeginTransaction() {
    ++transactionDepth;
}

// Transactions nest by counting: Begin, Begin, End, End takes the depth through 1, 2, 1, 0, and
// only the last End queues the ops.
void SqlitePreferenceStore::EndTransaction() {
    if (transactionDepth == 0) {
        log::Warning("preferences: a transaction was ended that was never begun");
        return;
    }
    if (--transactionDepth > 0) return;
    std::vector<PrefOp> ops;
    ops.swap(transaction);
    EnqueueAll(std::move(ops));
}

// Takes the lines out under the lock but logs them after releasing it, so the writer is not held
// up by logging.
void SqlitePreferenceStore::ReportErrors() const {
    std::vector<Line> out;
    {
        std::lock_guard lock(mutex);
        if (lines.empty()) return;
        out.swap(lines);
    }
    for (auto& line : out) {
        if (line.error)
            log::Error("preferences: {}", line.text);
        else
            log::Info("preferences: {}", line.text);
    }
}

bool SqlitePreferenceStore::Flush() {
    if (readOnly) return true;
    bool ok;
    {
        std::unique_lock lock(mutex);
        // An op counts as done once its batch was tried, stored or not; the two flags below tell
        // the difference.
        committed.wait(lock, [this] { return doneCount == queuedCount; });
        // Changes still waiting from an earlier failure are not on disk either.
        ok = !failedSinceFlush && !waiting;
        failedSinceFlush = false;
    }
    ReportErrors();
    return ok;
}

template <class T>
T SqlitePreferenceStore::Read(const std::string& key, PrefKind wanted, const T& defaultValue) const {
    ReportErrors();
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const PrefEntry& e = it->second;
    if (e.kind != static_cast<int>(wanted)) {
        // The stored number may lie outside PrefKind, so it is checked before the cast; the test
        // takes String as the highest kind.
        bool known = e.kind >= 0 && e.kind <= static_cast<int>(PrefKind::String);
        log::Warning("preferences: '{}' holds {} but was read as {}; using the default", key,
                     known ? PrefKindName(static_cast<PrefKind>(e.kind)) : "an unknown kind",
                     PrefKindName(wanted));
        return defaultValue;
    }
    if (!e.valid) {
        log::Warning("preferences: '{}' holds a damaged value; using the default", key);
        return defaultValue;
    }
    if constexpr (std::is_same_v<T, int>)
        return e.intValue;
    else if constexpr (std::is_same_v<T, float>)
        return e.floatValue;
    else
        return e.text;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read<int>(key, PrefKind::Int, defaultValue);
}
float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, PrefKind::Float, defaultValue);
}
std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, PrefKind::String, defaultValue);
}

bool SqlitePreferenceStore::Set(const std::string& key, PrefEntry value) {
    values[key] = value;
    Enqueue({PrefOp::Type::Upsert, key, std::move(value)});
    return true;
}

bool SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    PrefEntry e;
    e.kind = static_cast<int>(PrefKind::Int);
    e.intValue = value;
    return Set(key, std::move(e));
}

bool SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    PrefEntry e;
    e.kind = static_cast<int>(PrefKind::Float);
    e.floatValue = value;
    return Set(key, std::move(e));
}

bool SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    PrefEntry e;
    e.kind = static_cast<int>(PrefKind::String);
    e.text = value;
    return Set(key, std::move(e));
}

// Tests presence only: a key with a damaged value counts, though Read gives the default for it.
bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return values.count(key) > 0;
}

bool SqlitePreferenceStore::DeleteKey(const std::string& key) {
    values.erase(key);
    Enqueue({PrefOp::Type::Delete, key, {}});
    return true;
}

bool SqlitePreferenceStore::DeleteAll() {
    values.clear();
    // One op without a key covers all rows. A Set made afterwards follows it in the queue and
    // survives.
    Enqueue({PrefOp::Type::DeleteAll, {}, {}});
    return true;
}

void SqlitePreferenceStore::Checkpoint() {
    Enqueue({PrefOp::Type::Checkpoint, {}, {}});
}

}  // namespace rf
