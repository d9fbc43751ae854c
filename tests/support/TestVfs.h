#pragma once
// A SQLite VFS that wraps the default one for the length of a test: it counts the syncs that reach the
// files and can make every write fail as a full disk does, so tests see durability and disk faults
// through SQLite's own paths without touching the machine's devices. Installed as the default VFS while
// the object lives; only databases opened meanwhile go through it.
#include <atomic>

namespace rf::test {

class TestVfs {
  public:
    TestVfs();
    ~TestVfs();
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    /// xSync calls passed on to the real files since the VFS was installed.
    int Syncs() const { return syncs.load(); }
    /// While true, every write fails with SQLITE_FULL and nothing reaches the file.
    void SetDiskFull(bool full) { diskFull.store(full); }
    /// The next `n` writes fail with SQLITE_FULL, the ones after succeed (a disk that frees up).
    void FailNextWrites(int n) { failNext.store(n); }

    static inline std::atomic<int> syncs{0};
    static inline std::atomic<bool> diskFull{false};
    static inline std::atomic<int> failNext{0};
};

}  // namespace rf::test
