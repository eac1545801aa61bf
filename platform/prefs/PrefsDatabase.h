#pragma once
// The SQLite file behind a preference store: opening with recovery, batched writes and the backup copy.
// Every statement that carries a key or a value binds it as a parameter; no SQL text is ever built from
// either. Used from one thread.
//
// Two kinds of trouble are told apart. A damaged file (its integrity check fails, or it is not a
// preference database) is moved aside and replaced by the backup, with the rows the damaged file still
// yields laid over it: those are newer than any backup. An environment fault (the file cannot be opened or
// written: a read-only folder, a full disk, a stale -shm file, another process's lock) leaves every file
// where it is: the caller keeps its changes in memory and tries again, and Problem() says why.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

struct PrefRecord {
    std::string_view key;
    const PrefValue* value;
};

class PrefsDatabase {
public:
    using RowSink = std::function<void(std::string_view key, const PrefValue& value)>;

    enum class WriteResult {
        Written,
        // Nothing was written; the same batch can be tried again later (busy, disk full, read-only).
        Failed,
        // The file is damaged: Rebuild, then write every value again.
        NeedsRebuild,
    };
    enum class ReopenResult {
        Opened,
        // The file is new (it was missing or damaged): write every value, not only the changed ones.
        Fresh,
        Failed,
    };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file and hands every valid row to the sink. True when the file is open for
    // writing. False after an environment fault: the rows were read without writing where that was
    // possible, and Reopen tries again later.
    bool Open(const std::filesystem::path& file, const RowSink& sink);
    bool IsOpen() const { return db != nullptr; }
    void Close();

    // All records in one transaction (a record without a value removes its key); on failure nothing of the
    // batch is kept.
    WriteResult Write(std::span<const PrefRecord> records);
    // Moves the damaged file aside and starts an empty one in its place. False leaves the database closed.
    bool Rebuild();
    // After an environment fault: opens the file for writing again. Its rows are not read again, since the
    // caller's memory is newer.
    ReopenResult Reopen();
    // False when nothing may be written this run: no file, or the file could not be read at all, so a write
    // could replace progress the caller never saw.
    bool MayWrite() const { return !file.empty() && !barred; }
    // Why changes do not reach the file now; empty while they do.
    const std::string& Problem() const { return problem; }
    // Copies the file to the backup if it passes a quick check; the old backup is replaced atomically.
    bool Backup();

    const std::filesystem::path& File() const { return file; }
    const std::filesystem::path& BackupFile() const { return backupFile; }

private:
    enum class Fault { None, Damaged, Environment };
    struct Attempt;

    static Fault Classify(int rc);
    Fault TryOpen(const std::filesystem::path& path, Attempt& attempt);
    static bool LoadReadOnly(const std::filesystem::path& path, Attempt& attempt);
    static int ReadRows(sqlite3* connection, const std::filesystem::path& path, Attempt& attempt);
    static void Salvage(const std::filesystem::path& path, Attempt& attempt);
    bool OpenAfterEnvironmentFault(const Attempt& failed, const RowSink& sink);
    bool ReplaceDamaged(const Attempt& failed, const RowSink& sink);
    bool Finish(Attempt& attempt, const RowSink& sink, bool backUp);
    Fault Fail(int rc, Attempt& attempt);
    void SetProblem(std::string text);
    bool Prepare();
    void Finalize();
    // The new name, or empty when it cannot be moved (logged unless quiet).
    std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag,
                                    bool quiet = false);
    void MoveAsideOrphanWal();
    void FinishInterruptedReplacement();
    int Run(sqlite3_stmt* statement);

    std::filesystem::path file;
    std::filesystem::path backupFile;
    std::filesystem::path stagingFile;  // a replacement for a damaged file, built before it takes its place
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string problem;
    bool barred = false;
    int lastWriteCode = 0;  // primary result code of the last failed write, 0 after a good one
};
