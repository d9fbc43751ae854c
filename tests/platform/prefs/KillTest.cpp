// Killing the game at any moment of a burst of writes leaves a whole database with every committed write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "RawDatabase.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

constexpr int kKeys = 40;

// Write number i: the key cycles through kKeys keys and, since 3 and kKeys share no factor, each key is
// rewritten with every kind in turn.
std::string KeyOf(int i) {
    return "key" + std::to_string(i % kKeys);
}
int KindOf(int i) {
    return i % 3;
}
std::string TextOf(int i) {
    return "v" + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '#');
}

bool DoWrite(SqlitePreferenceStore& store, int i) {
    switch (KindOf(i)) {
        case 0:
            return store.SetInt(KeyOf(i), i);
        case 1:
            return store.SetFloat(KeyOf(i), static_cast<float>(i) + 0.25f);
        default:
            return store.SetString(KeyOf(i), TextOf(i));
    }
}

bool Holds(SqlitePreferenceStore& store, int i) {
    switch (KindOf(i)) {
        case 0:
            return store.GetInt(KeyOf(i), INT_MIN) == i;
        case 1:
            return store.GetFloat(KeyOf(i), -1.0f) == static_cast<float>(i) + 0.25f;
        default:
            return store.GetString(KeyOf(i), "") == TextOf(i);
    }
}

/// In the child: writes from `first` on in bursts of `burst` (committed together), checkpointing now and
/// then, and reports each write once Flush says it is committed. Never returns.
[[noreturn]] void WriteForever(const std::string& path, int first, int burst, int reportFd) {
    SqlitePreferenceStore store(path);
    if (!store.IsPersistent()) _exit(2);
    for (int i = first;; i += burst) {
        for (int j = i; j < i + burst; ++j) {
            if (!DoWrite(store, j)) _exit(3);
            if (j % 97 == 0) store.Checkpoint();  // so some kills land inside a checkpoint
        }
        if (!store.Flush()) _exit(3);
        for (int j = i; j < i + burst; ++j) {
            int32_t done = j;
            if (write(reportFd, &done, sizeof done) != sizeof done) _exit(4);
        }
    }
}

TEST(PrefsKillTest, EveryCommittedWriteSurvivesSigkillAndTheFileStaysWhole) {
    test::TempFolder folder;
    const std::string path = SqlitePreferenceStore::PathIn(folder.path());
    std::mt19937 rng(20240307);
    int next = 0;  // first write of the next round

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int burst = round % 2 == 0 ? 1 : 7;  // single commits, then batches of several writes
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(path, next, burst, fds[1]);
        }
        close(fds[1]);

        // Let the child run for a random number of committed writes, then kill it without warning.
        const int killAfter = std::uniform_int_distribution<int>(30, 400)(rng);
        int reported = 0, lastCommitted = next - 1;
        int32_t value;
        bool killed = false;
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            EXPECT_EQ(value, lastCommitted + 1) << "reports arrive in order";
            lastCommitted = value;
            if (++reported == killAfter && !killed) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed) << "the child stopped by itself with status " << status << " after " << reported
                            << " writes";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        {
            test::RawDatabase raw(path);
            ASSERT_TRUE(raw.ok()) << raw.Error();
            EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        }

        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.MovedAsidePath().empty()) << "a killed session must never look damaged";
        // The newest committed write of each key is there, unless a write of the batch in flight overwrote
        // it.
        const int inFlight = lastCommitted + 1;
        for (int k = 0; k < kKeys; ++k) {
            int newest = lastCommitted - ((lastCommitted - k) % kKeys + kKeys) % kKeys;
            if (newest < 0) continue;
            bool ok = Holds(store, newest);
            for (int j = inFlight; j < inFlight + burst && !ok; ++j) ok = j % kKeys == k && Holds(store, j);
            EXPECT_TRUE(ok) << "key" << k << " lost write " << newest << " (last committed " << lastCommitted
                            << ")";
        }
        next = inFlight;  // written again, so the next round starts from a known state
    }
}

}  // namespace
}  // namespace rf
