#pragma once
// A SQLite file system over the real one that can play the machine's faults: a full disk, a read-only
// folder, a stale shared-memory file it may not write. While it lives it is the default file system, so
// the code under test meets the faults without knowing.
#include <atomic>

struct sqlite3_vfs;

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every write fails with SQLITE_FULL.
    std::atomic<bool> diskFull{false};
    // Files open read-only and none can be created or deleted, as in a folder the player may not write.
    std::atomic<bool> readOnly{false};
    // The shared-memory index cannot be set up (SQLITE_READONLY_CANTINIT), as with a stale -shm file
    // another account left behind.
    std::atomic<bool> staleShm{false};

    void Clear() { diskFull = readOnly = staleShm = false; }

private:
    sqlite3_vfs* vfs;
    sqlite3_vfs* previous;
};
