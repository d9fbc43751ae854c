/*
 * Puts a thin layer between SQLite and its default VFS, so that writes can be made to fail and
 * syncs counted on the way to the real files. The constructor finds the real VFS and registers a
 * wrapper as the default. Open then gives each file a method table whose entries unwrap the handle
 * and forward to the real file's methods. Only Write and Sync do more than forward: they use the
 * static atomics of TestVfs, which the test sets and reads from outside SQLite's calls.
 */
#include "support/TestVfs.h"

#include <sqlite3.h>

#include <stdexcept>

namespace rf::test {

namespace {

// The wrapped VFS, set while a TestVfs is installed and null otherwise; it doubles as the mark
// that one already exists.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;

/// Our file handle, followed in the same allocation by the real VFS's handle.
struct File {
    // Must stay the first member: SQLite holds a pointer to this part, and Real casts it back to
    // the whole File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (TestVfs::diskFull.load()) return SQLITE_FULL;
    // The second test settles races between threads. With 1 left and two writers past the load,
    // one takes 1 and fails, the other takes 0 and goes on to write. A full disk returns earlier,
    // so it uses up none of this count.
    if (TestVfs::failNext.load() > 0 && TestVfs::failNext.fetch_sub(1) > 0) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Counted before the real sync runs, so one that then fails is counted too.
    ++TestVfs::syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// In WAL mode SQLite changes the index directly in this mapped memory, so those changes never pass
// through Write and no fault setting touches them.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and the fetch entries are both present.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The real handle starts right behind ours, in the room that szOsFile reserved for it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null
    // unless the real VFS set its own.
    file->base.pMethods = nullptr;
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // Every method above forwards to a version-3 table: the default unix VFS has one.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return gReal->xDlOpen(gReal, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    gReal->xDlError(gReal, n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return gReal->xDlSym(gReal, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    gReal->xDlClose(gReal, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return gReal->xRandomness(gReal, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return gReal->xSleep(gReal, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    // The one entry checked for null before the call; 0 stands for no error code.
    return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReal->xCurrentTimeInt64(gReal, out);
}

}  // namespace

TestVfs::TestVfs() {
    if (gReal) throw std::logic_error("one TestVfs at a time");
    sqlite3_initialize();
    // Must come before the wrapper is registered, or the lookup would return the wrapper and every
    // call would forward to itself.
    gReal = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which CurrentTimeInt64 forwards to without a check.
    if (!gReal || gReal->iVersion < 2) throw std::runtime_error("no default SQLite VFS to wrap");
    syncs = 0;
    diskFull = false;
    failNext = 0;
    // Clears what an earlier registration left in the struct, including SQLite's own list link.
    gVfs = sqlite3_vfs{};
    gVfs.iVersion = 2;
    // SQLite allocates this many bytes per file: with a 16-byte File and a real handle of 120, it
    // is 136.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "ragfight-test";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&gVfs, 1);
}

// Databases opened through the wrapper must be closed first, since its functions use gReal, which
// is null afterwards.
TestVfs::~TestVfs() {
    sqlite3_vfs_unregister(&gVfs);
    sqlite3_vfs_register(gReal, 1);  // the real one is the default again
    gReal = nullptr;
    diskFull = false;
}

}  // namespace rf::test
