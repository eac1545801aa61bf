/*
 * Wraps SQLite's default file system and forwards calls to it, except where one of the owner's
 * fault flags makes a call fail. SQLite reaches the shim through the vfs record, whose pAppData
 * leads to the owner and the real file system; opened files carry the owner themselves. The flags
 * are read at each affected call, so a test can switch a fault on or off while a database is open.
 * Connections opened through it must be closed before the FaultyVfs object is destroyed.
 */
#include "tests/platform/prefs/FaultyVfs.h"

#include <sqlite3.h>

#include <cassert>
#include <cstring>
#include <memory>

namespace {

struct Shim {
    FaultyVfs* owner;
    sqlite3_vfs* real;
};

// The file handed to SQLite: ours, with the real file's handle right behind it.
struct File {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file pointer, and Of
    // casts that pointer straight back to File.
    sqlite3_file base;
    FaultyVfs* owner;
    // The real handle has no member of its own. It lives in the bytes after this struct, which
    // exist because the constructor adds the real szOsFile to sizeof(File).
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Of(f)->real();
}
const sqlite3_io_methods* M(sqlite3_file* f) {
    return Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
    return M(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return M(f)->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Only writes fail. Reads, truncation, syncing and locking still go through, so existing data
    // can be read on a full disk.
    if (Of(f)->owner->diskFull) return SQLITE_FULL;
    return M(f)->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return M(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return M(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f)->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return M(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return M(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f)->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return M(f)->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // Write-ahead logging maps its shared index through this call, so the failure hits that index
    // while ordinary file access goes on.
    if (Of(f)->owner->staleShm) return SQLITE_READONLY_CANTINIT;
    return M(f)->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return M(f)->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return M(f)->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return M(f)->xUnfetch(Real(f), offset, p);
}

// Version 3 of the method table tells SQLite that the shared-memory calls and Fetch and Unfetch
// are present. The entries are positional and must keep this order.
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

Shim& ShimOf(sqlite3_vfs* vfs) {
    return *static_cast<Shim*>(vfs->pAppData);
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    Shim& shim = ShimOf(vfs);
    File* ours = Of(file);
    // SQLite calls xClose after a failed open if pMethods is set. Clearing it first means the
    // early return below leaves no half-opened file to close.
    ours->base.pMethods = nullptr;
    ours->owner = shim.owner;
    // SQLite passes a null name for temporary files, and those still open as asked.
    if (shim.owner->readOnly && name) {
        int exists = 0;
        shim.real->xAccess(shim.real, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return SQLITE_CANTOPEN;
        // A request for read-write plus create goes on as plain read-only. The create flag has to
        // go as well, since SQLite allows it only together with read-write.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) |
                SQLITE_OPEN_READONLY;
    }
    int rc = shim.real->xOpen(shim.real, name, ours->real(), flags, outFlags);
    // Our methods are installed only when the real file has some, because each of them forwards
    // through that table.
    if (rc == SQLITE_OK) ours->base.pMethods = ours->real()->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    Shim& shim = ShimOf(vfs);
    if (shim.owner->readOnly) return SQLITE_IOERR_DELETE;
    return shim.real->xDelete(shim.real, name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return ShimOf(vfs).real->xAccess(ShimOf(vfs).real, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return ShimOf(vfs).real->xFullPathname(ShimOf(vfs).real, name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return ShimOf(vfs).real->xRandomness(ShimOf(vfs).real, size, out);
}
int Sleep(sqlite3_vfs* vfs, int micro) {
    return ShimOf(vfs).real->xSleep(ShimOf(vfs).real, micro);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return ShimOf(vfs).real->xCurrentTime(ShimOf(vfs).real, out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return ShimOf(vfs).real->xGetLastError(ShimOf(vfs).real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return ShimOf(vfs).real->xCurrentTimeInt64(ShimOf(vfs).real, out);
}

}  // namespace

FaultyVfs::FaultyVfs() : vfs(new sqlite3_vfs{}), previous(sqlite3_vfs_find(nullptr)) {
    // Version 2 is needed because xCurrentTimeInt64, which came with it, is forwarded to the real
    // file system.
    assert(previous && previous->iVersion >= 2);
    vfs->iVersion = 2;
    vfs->szOsFile = static_cast<int>(sizeof(File)) + previous->szOsFile;
    vfs->mxPathname = previous->mxPathname;
    vfs->zName = "brawnix-faulty";
    vfs->pAppData = new Shim{this, previous};
    vfs->xOpen = Open;
    vfs->xDelete = Delete;
    vfs->xAccess = Access;
    vfs->xFullPathname = FullPathname;
    vfs->xRandomness = Randomness;
    vfs->xSleep = Sleep;
    vfs->xCurrentTime = CurrentTime;
    vfs->xGetLastError = GetLastError;
    vfs->xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default, so connections that name no file system use it from here on.
    sqlite3_vfs_register(vfs, 1);
}

FaultyVfs::~FaultyVfs() {
    // The previous default is put back before the Shim is freed, so no new connection can reach
    // freed memory through the default.
    sqlite3_vfs_unregister(vfs);
    sqlite3_vfs_register(previous, 1);
    delete static_cast<Shim*>(vfs->pAppData);
    delete vfs;
}
