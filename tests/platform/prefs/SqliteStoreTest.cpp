// The SQLite store's own behaviour: the file on disk, damage, and when the log is checkpointed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempFolder.h"
#include "support/TestVfs.h"
#include "RawDatabase.h"

namespace fs = std::filesystem;

namespace rf {
namespace {

// A file that cannot be opened reads as an empty string rather than failing, so a missing file and
// an empty one look the same to callers.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, or creates the file if its folder exists. The stream closes on
// return, so a store opened next sees all the bytes.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Uses the overload that reports through ec, so a missing file counts as 0 instead of throwing.
// Checks on the "-wal" file therefore hold whether the log is absent or empty.
uintmax_t SizeOr0(const std::string& path) {
    std::error_code ec;
    uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    // Must stay below folder: members are initialised in declaration order and this one reads
    // folder.path(). GoogleTest builds a new fixture for each test, so no test sees another's
    // database.
    std::string dbPath = SqlitePreferenceStore::PathIn(folder.path());
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenAndCloseLeavesNoLog) {
    {
        SqlitePreferenceStore store(dbPath);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        store.SetInt("UserCoin", 1234);
        // 12.75 is exact in binary, so the trip through the database can be compared with plain
        // equality.
        store.SetFloat("DailyMissionProgress0", 12.75f);
        store.SetString("MissionDay", "7:3:2024");
        // Set, delete and set again on one key must be applied in that order. Reading 99
        // afterwards rules out both the first value and a delete that lands last.
        store.DeleteKey("UserCoin");
        store.SetInt("UserCoin", 99);
    }
    EXPECT_TRUE(fs::exists(dbPath));
    EXPECT_FALSE(fs::exists(dbPath + "-wal")) << "closing checkpoints the log into the file";

    SqlitePreferenceStore again(dbPath);
    EXPECT_EQ(again.GetInt("UserCoin", 0), 99);
    EXPECT_EQ(again.GetFloat("DailyMissionProgress0", 0), 12.75f);
    EXPECT_EQ(again.GetString("MissionDay", ""), "7:3:2024");
}

TEST_F(SqliteStoreTest, TheFolderIsCreated) {
    // Nothing in the test makes a, b or profile, so opening the store has to create all the
    // levels.
    std::string nested = folder.File("a/b/profile/" + std::string(SqlitePreferenceStore::kFileName));
    SqlitePreferenceStore store(nested);
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("k", 1);
    EXPECT_TRUE(fs::exists(nested));
}

// Each case leaves a file at the database path that is not a usable preference database.
struct DamageCase {
    const char* name;
    // Called with an empty file already at path. Whatever it opens must be closed again on return,
    // because the bytes are read straight afterwards.
    std::function<void(const std::string& path)> make;
};

TEST_F(SqliteStoreTest, DamagedFilesAreMovedAsideKeptAndReplacedByAFreshStore) {
    const DamageCase cases[] = {
        {"garbage bytes",
         [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a') + "not sqlite"); }},
        {"a text file", [](const std::string& p) { WriteFile(p, "UserCoin=100\n"); }},
        {"a foreign table named prefs",
         [](const std::string& p) {
             // SQLite takes a zero-length file for an empty database, so the CREATE TABLE works.
             // The connection closes at the end of the lambda, which leaves the finished file to
             // compare with.
             test::RawDatabase raw(p.c_str());
             raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB)");
         }},
        {"prefs without a unique key",
         [](const std::string& p) {
             test::RawDatabase raw(p.c_str());
             // The column names match the real table, so simple queries would work, but one key
             // could have several rows. The store has to reject the table for its missing
             // uniqueness alone.
             raw.Exec("CREATE TABLE prefs(key TEXT, kind INTEGER, value)");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the moved-aside file and the store of the previous case, so that each case
        // starts from its own damage only.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        // RawDatabase opens only existing files, so make an empty one for the SQL cases.
        WriteFile(dbPath, "");
        c.make(dbPath);
        // Taken before the store opens, since afterwards a different, fresh database stands at
        // dbPath.
        const std::string original = ReadFile(dbPath);

        // Tests compare log counts with a value taken just before the step, so lines logged by
        // earlier cases or tests do not matter.
        int errors = log::CountOf(log::Level::Error);
        {
            SqlitePreferenceStore store(dbPath);
            EXPECT_GT(log::CountOf(log::Level::Error), errors);
            ASSERT_TRUE(store.IsPersistent());
            ASSERT_FALSE(store.MovedAsidePath().empty());
            EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == original)
                << "the player's file is kept byte for byte";
            // The text file case contains "UserCoin=100"; nothing of that may be taken over as a
            // value.
            EXPECT_FALSE(store.HasKey("UserCoin"));
            EXPECT_TRUE(store.SetInt("UserCoin", 5));
        }
        SqlitePreferenceStore reopened(dbPath);
        EXPECT_TRUE(reopened.MovedAsidePath().empty()) << "the fresh store is healthy";
        EXPECT_EQ(reopened.GetInt("UserCoin", 0), 5);
    }
}

TEST_F(SqliteStoreTest, ACorruptPageIsDetectedAndTheReadableRowsAreRecovered) {
    const int rows = 3000;
    { SqlitePreferenceStore create(dbPath); }
    {
        // The store made the table, so these rows go into the real schema. One transaction avoids
        // 3000 separate commits, and closing this last connection brings any log into the main
        // file, where ReadFile finds the rows.
        test::RawDatabase raw(dbPath);
        ASSERT_TRUE(raw.Exec("BEGIN"));
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES('key" + std::to_string(10000 + i) + "', 0, " +
                                 std::to_string(i) + ")"));
        ASSERT_TRUE(raw.Exec("COMMIT"));
    }
    // Overwrite one page in the second half of the file with noise.
    std::string bytes = ReadFile(dbPath);
    const size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GT(pages, 8u);
    // With at least 9 pages the index is 6 or more, so page 0, which holds the file header and the
    // schema, is never hit. For 20 pages the victim is page 15, bytes 61440 to 65535.
    size_t victim = pages * 3 / 4;
    // A fixed pattern rather than random bytes, so each run damages the page in the same way.
    for (size_t i = 0; i < page; ++i) bytes[victim * page + i] = static_cast<char>((i * 37 + 11) & 0xff);
    WriteFile(dbPath, bytes);

    SqlitePreferenceStore store(dbPath);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == bytes);
    // Both bounds matter: above 0 shows that rows were rescued, and below 3000 shows that the
    // noise really cost some.
    EXPECT_GT(store.SalvagedRows(), 0);
    EXPECT_LT(store.SalvagedRows(), rows);
    int found = 0;
    for (int i = 0; i < rows; ++i) {
        std::string key = "key" + std::to_string(10000 + i);
        // A lost row is acceptable, a wrong one is not: key10000 must hold 0 and key12999 must
        // hold 2999 if they are there at all.
        if (!store.HasKey(key)) continue;
        ++found;
        EXPECT_EQ(store.GetInt(key, -1), i) << key;
    }
    // Ties the reported number to what can be read back, so the store can neither overstate nor
    // understate the rescue.
    EXPECT_EQ(found, store.SalvagedRows());
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndTheGameRunsInMemory) {
    // A folder where the database should be: SQLite cannot open it, and nothing may move or delete it.
    fs::create_directories(dbPath);
    // Gives the folder content that would be lost or moved if the store tried to clear the path.
    WriteFile(dbPath + "/inside.txt", "keep me");
    int errors = log::CountOf(log::Level::Error);

    SqlitePreferenceStore store(dbPath);
    EXPECT_GT(log::CountOf(log::Level::Error), errors);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(ReadFile(dbPath + "/inside.txt"), "keep me");
    EXPECT_TRUE(store.SetInt("UserCoin", 10));
    EXPECT_EQ(store.GetInt("UserCoin", 0), 10);
}

TEST_F(SqliteStoreTest, DamagedValuesReadAsTheDefaultWithAWarning) {
    { SqlitePreferenceStore create(dbPath); }
    {
        test::RawDatabase raw(dbPath);
        // Columns are key, kind and value, and each row breaks one rule: text under an int kind,
        // 5000000000 above the int maximum of 2147483647, a kind of 9, a blob under a float kind,
        // and an integer under a string kind.
        ASSERT_TRUE(
            raw.Exec("INSERT INTO prefs VALUES('int as text', 0, 'abc'), ('int too big', 0, 5000000000),"
                     "('unknown kind', 9, 1), ('float as blob', 1, x'00'), ('string as int', 2, 5)"));
    }
    SqlitePreferenceStore store(dbPath);
    struct Case {
        const char* key;
        // Each read passes a default that differs from the stored value, so getting it back proves
        // that the damaged value was refused and not converted.
        std::function<bool()> readsDefault;
    } cases[] = {
        {"int as text", [&] { return store.GetInt("int as text", -1) == -1; }},
        {"int too big", [&] { return store.GetInt("int too big", -1) == -1; }},
        {"unknown kind", [&] { return store.GetInt("unknown kind", -1) == -1; }},
        {"float as blob", [&] { return store.GetFloat("float as blob", -1.0f) == -1.0f; }},
        {"string as int", [&] { return store.GetString("string as int", "d") == "d"; }},
    };
    for (auto& c : cases) {
        // Counted anew for each case: one bad read must give exactly one warning, and that line
        // must name the key.
        int warnings = log::CountOf(log::Level::Warning);
        EXPECT_TRUE(c.readsDefault()) << c.key;
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1) << c.key;
        EXPECT_NE(log::LastLine().find(c.key), std::string::npos) << log::LastLine();
    }
}

TEST_F(SqliteStoreTest, WritesNeverCheckpointAndCheckpointLetsTheLogRestartSmall) {
    SqlitePreferenceStore store(dbPath);
    const int writes = 1500;  // past SQLite's default automatic checkpoint of 1000 pages
    for (int i = 0; i < writes; ++i) {
        ASSERT_TRUE(store.SetInt("DailyMissionProgress0", i));
        // Without a flush after each write, several could share a commit and the log would hold
        // fewer frames than the test counts on.
        ASSERT_TRUE(store.Flush());  // one commit each
    }
    // A log frame is one page plus a 24-byte header, 4120 bytes here. At one page or more per
    // commit, 1500 commits need at least 6,180,000 bytes, and the log's own header comes on top.
    const uintmax_t frame = 4096 + 24;
    EXPECT_GE(SizeOr0(dbPath + "-wal"), writes * frame) << "every commit stays in the log until a checkpoint";

    store.Checkpoint();
    // SQLite applies the journal size limit when a commit restarts the log after a checkpoint, so
    // the size is measured only after one more flushed write.
    ASSERT_TRUE(store.SetInt("DailyMissionProgress0", -1));
    ASSERT_TRUE(store.Flush());
    // The four extra frames, 16480 bytes, leave room for what the new commit itself writes.
    EXPECT_LE(SizeOr0(dbPath + "-wal"),
              static_cast<uintmax_t>(SqlitePreferenceStore::kJournalSizeLimit) + 4 * frame);
    EXPECT_EQ(store.GetInt("DailyMissionProgress0", 0), -1);
}

TEST_F(SqliteStoreTest, WritesReadBackAtOnceAndReachTheDiskByFlush) {
    SqlitePreferenceStore store(dbPath);
    for (int i = 0; i < 200; ++i) store.SetFloat("DailyMissionProgress1", static_cast<float>(i));
    EXPECT_EQ(store.GetFloat("DailyMissionProgress1", -1), 199.0f) << "no waiting for the disk";
    ASSERT_TRUE(store.Flush());
    test::RawDatabase raw(dbPath);
    // A second connection sees committed data only, so this proves the flush. The text "199.0"
    // also shows that the value is stored as a real number; an integer would read "199".
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'DailyMissionProgress1'"), "199.0");
}

TEST_F(SqliteStoreTest, AFailedWriteIsReportedKeptAndWrittenLater) {
    { SqlitePreferenceStore create(dbPath); }
    // Held by pointer so that the connection can be closed in the middle of the test. The store
    // created above has already made the table, so opening again needs no write.
    auto blocker = std::make_unique<test::RawDatabase>(dbPath);
    // In WAL mode this shuts out other writers while readers carry on, so the store below can open
    // and only its write fails.
    ASSERT_TRUE(blocker->Exec("BEGIN EXCLUSIVE"));  // another process holding the write lock
    {
        SqlitePreferenceStore store(dbPath);
        store.SetInt("UserCoin", 700);
        int errors = log::CountOf(log::Level::Error);
        EXPECT_FALSE(store.Flush());
        EXPECT_GT(log::CountOf(log::Level::Error), errors);
        EXPECT_NE(log::LastLine().find("UserCoin"), std::string::npos) << log::LastLine();
        EXPECT_EQ(store.GetInt("UserCoin", 0), 700) << "the game goes on with the value";

        ASSERT_TRUE(blocker->Exec("COMMIT"));
        blocker.reset();
        // No call asks for a retry of UserCoin. It is a later change to an unrelated key that
        // takes the kept one along, and Flush is true only once both are written.
        store.SetInt("Language", 1);  // the next batch carries the failed change again
        EXPECT_TRUE(store.Flush());
    }
    SqlitePreferenceStore reopened(dbPath);
    EXPECT_EQ(reopened.GetInt("UserCoin", 0), 700);
    EXPECT_EQ(reopened.GetInt("Language", 0), 1);
}

TEST_F(SqliteStoreTest, AReadOnlyStoreShowsTheSavedValuesAndNeverTouchesTheFile) {
    {
        SqlitePreferenceStore store(dbPath);
        store.SetInt("UserCoin", 4321);
        store.SetString("MissionDay", "7:3:2024");
    }
    // Read after the first store has closed, when its log is in the main file, so the copy
    // includes both values.
    const std::string before = ReadFile(dbPath);
    {
        SqlitePreferenceStore readOnly(dbPath, PrefsDatabase::ReadOnly{});
        EXPECT_TRUE(readOnly.IsReadOnly());
        // Not being persistent is no sign of a failure here; a read-only store reports it even
        // though it has read the file.
        EXPECT_FALSE(readOnly.IsPersistent());
        EXPECT_EQ(readOnly.GetInt("UserCoin", 0), 4321);
        EXPECT_EQ(readOnly.GetString("MissionDay", ""), "7:3:2024");
        // Changes last for the session: the game plays on, they just are not saved.
        readOnly.SetInt("UserCoin", 5000);
        readOnly.DeleteKey("MissionDay");
        EXPECT_EQ(readOnly.GetInt("UserCoin", 0), 5000);
        // True although nothing was saved: for a read-only store the result does not mean that the
        // changes are on disk.
        EXPECT_TRUE(readOnly.Flush());
    }
    EXPECT_EQ(ReadFile(dbPath), before) << "the file is byte for byte as it was";
    EXPECT_EQ(SizeOr0(dbPath + "-wal"), 0u) << "a reader may leave an empty log index, never a change";
    SqlitePreferenceStore again(dbPath);
    EXPECT_EQ(again.GetInt("UserCoin", 0), 4321);
}

TEST_F(SqliteStoreTest, AReadOnlyStoreNeitherCreatesNorMovesAsideAFile) {
    {
        // Opening must not create the file, unlike the normal constructor, and a later SetInt must
        // not do so either.
        SqlitePreferenceStore missing(dbPath, PrefsDatabase::ReadOnly{});
        EXPECT_EQ(missing.GetInt("UserCoin", 7), 7);
        missing.SetInt("UserCoin", 1);
    }
    EXPECT_FALSE(fs::exists(dbPath));
    // A damaged file stays exactly where and as it is: another copy may own it.
    WriteFile(dbPath, "this is not a database at all, just text long enough to be a header");
    {
        SqlitePreferenceStore damaged(dbPath, PrefsDatabase::ReadOnly{});
        EXPECT_EQ(damaged.GetInt("UserCoin", 7), 7);
        EXPECT_TRUE(damaged.MovedAsidePath().empty());
    }
    EXPECT_EQ(ReadFile(dbPath), "this is not a database at all, just text long enough to be a header");
    // Counts the folder's entries. One means only the damaged file itself, with no moved copy and
    // no log files beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(SqliteStoreTest, AWriteThatFailedUnderALockIsStillWrittenWhenTheStoreCloses) {
    { SqlitePreferenceStore create(dbPath); }
    auto blocker = std::make_unique<test::RawDatabase>(dbPath);
    ASSERT_TRUE(blocker->Exec("BEGIN EXCLUSIVE"));
    {
        SqlitePreferenceStore store(dbPath);
        store.SetInt("UserCoin", 800);
        // The failed change stays pending. The lock has to be released before this scope ends, as
        // the destructor makes the last attempt.
        EXPECT_FALSE(store.Flush());
        ASSERT_TRUE(blocker->Exec("COMMIT"));
        blocker.reset();
        // No later write carries it: closing must try it once more.
    }
    SqlitePreferenceStore reopened(dbPath);
    EXPECT_EQ(reopened.GetInt("UserCoin", 0), 800);
}

TEST_F(SqliteStoreTest, ATransactionIsWrittenOnlyWhenItEndsAndThenWhole) {
    SqlitePreferenceStore store(dbPath);
    // Opens a new connection for each call, so it sees only what is committed. The inner ORDER BY
    // fixes the order of the pairs. An empty table gives NULL, which Text returns as "", while a
    // failed query gives an "<error" text and cannot pass for empty.
    auto onDisk = [&] {
        test::RawDatabase raw(dbPath);
        return raw.Text("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)");
    };
    store.BeginTransaction();
    store.SetInt("UserCoin", 100);
    // The inner EndTransaction must not release anything; only the one that matches the outermost
    // Begin does.
    store.BeginTransaction();  // a nested pair joins the outer change
    store.SetInt("Weapon3", 0);
    store.EndTransaction();
    EXPECT_EQ(store.GetInt("UserCoin", 0), 100) << "reads see the writes at once";
    // Flush succeeds while the transaction is open, so true covers only the changes already handed
    // over for writing, not the open ones.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(onDisk(), "") << "nothing of an open transaction reaches the disk";
    store.EndTransaction();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(onDisk(), "UserCoin=100,Weapon3=0");
}

// The store's guarantee rests on SQLite syncing each commit: with synchronous at NORMAL a WAL commit is
// never synced and a power cut loses it although Flush said it was done.
TEST(SqliteStoreDurability, EveryFlushedCommitIsSyncedToTheDisk) {
    test::TempFolder folder;
    // The store is never given this object, so it has to be in place before the store opens its
    // file. Being declared first, it is also destroyed after the store, whose closing still uses
    // the file.
    test::TestVfs vfs;
    SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(folder.path()));
    ASSERT_TRUE(store.IsPersistent());
    const int commits = 5;
    // Read after opening, so syncs made while creating the database do not count towards the
    // commits.
    const int before = vfs.Syncs();
    for (int i = 0; i < commits; ++i) {
        store.SetInt("UserCoin", i);
        ASSERT_TRUE(store.Flush());
    }
    // At least one sync per commit; more are allowed, since SQLite may sync for other reasons too.
    EXPECT_GE(vfs.Syncs() - before, commits);
}

TEST(SqliteStoreFullDisk, OneLineWhenWritesStartFailingAndOneWhenTheyWorkAgain) {
    test::TempFolder folder;
    const std::string path = SqlitePreferenceStore::PathIn(folder.path());
    const int purchases = 100;
    {
        test::TestVfs vfs;
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("UserCoin", 1'000'000);
        ASSERT_TRUE(store.Flush());

        vfs.SetDiskFull(true);
        const int errors = log::CountOf(log::Level::Error), infos = log::CountOf(log::Level::Info),
                  warnings = log::CountOf(log::Level::Warning);
        for (int i = 0; i < purchases; ++i) {
            store.BeginTransaction();
            // Runs from 999,990 for the first purchase down to 999,000 for the last. The coin and
            // its weapon share a transaction, so neither can be saved without the other.
            store.SetInt("UserCoin", 1'000'000 - 10 * (i + 1));
            store.SetInt("Weapon" + std::to_string(i), 0);
            store.EndTransaction();
            EXPECT_FALSE(store.Flush()) << "purchase " << i << " is not on disk";
        }
        // A hundred failed flushes add a single error line: only the change from working to
        // failing is logged, not each failure.
        EXPECT_EQ(log::CountOf(log::Level::Error), errors + 1) << log::LastLine();
        EXPECT_NE(log::LastLine().find("full"), std::string::npos) << log::LastLine();
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings);
        EXPECT_EQ(store.GetInt("UserCoin", 0), 1'000'000 - 10 * purchases) << "the game goes on with the values";

        vfs.SetDiskFull(false);
        // This write starts the next attempt, which also carries everything kept since the disk
        // filled up.
        store.SetInt("Language", 1);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(log::CountOf(log::Level::Error), errors + 1);
        EXPECT_EQ(log::CountOf(log::Level::Info), infos + 1);
        // Counts changes, not keys: 100 purchases with two writes each make 200, although UserCoin
        // is the same key every time. Language is not included, as it never failed.
        EXPECT_NE(log::LastLine().find(std::to_string(2 * purchases) + " changes"), std::string::npos)
            << log::LastLine();
    }
    SqlitePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("UserCoin", 0), 1'000'000 - 10 * purchases);
    // The default of -1 tells a lost weapon from one stored as 0.
    for (int i = 0; i < purchases; ++i) EXPECT_EQ(reopened.GetInt("Weapon" + std::to_string(i), -1), 0) << i;
    EXPECT_EQ(reopened.GetInt("Language", 0), 1);
}

TEST(SqliteStoreFullDisk, AnOlderChangeThatFailedNeverLandsOverANewerOneOfTheSameKey) {
    test::TempFolder folder;
    const std::string path = SqlitePreferenceStore::PathIn(folder.path());
    {
        test::TestVfs vfs;
        SqlitePreferenceStore store(path);
        vfs.SetDiskFull(true);
        // This becomes the older change: it fails on the full disk and stays pending while a newer
        // value for the same key arrives.
        store.SetInt("UserCoin", 1);
        EXPECT_FALSE(store.Flush());
        // The disk frees up between the older change's own try and the newer one's: the newer one must
        // wait behind it, or the older value is written last.
        vfs.SetDiskFull(false);
        vfs.FailNextWrites(2);  // the whole batch, then the older change alone
        store.SetInt("UserCoin", 2);
        store.SetInt("Language", 3);  // another key is free to go ahead
        // The result is not checked, because the UserCoin changes may still be waiting after the
        // two forced failures.
        store.Flush();
        // Triggers one more attempt with the disk working. The flush after it must be true, so by
        // then nothing may be left waiting.
        store.SetInt("Sound", 0);
        EXPECT_TRUE(store.Flush());
    }
    SqlitePreferenceStore reopened(path);
    // If 2 had been written first and the pending 1 retried after it, this would read 1.
    EXPECT_EQ(reopened.GetInt("UserCoin", 0), 2);
    EXPECT_EQ(reopened.GetInt("Language", 0), 3);
    EXPECT_EQ(reopened.GetInt("Sound", 1), 0);
}

}  // namespace
}  // namespace rf
