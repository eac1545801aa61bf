#pragma once
// The SQLite file behind a preference store: opening with recovery, batched writes and the backup copy.
// Every statement that carries a key or a value binds it as a parameter; no SQL text is ever built from
// either. Used from one thread.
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
        // Nothing was written; the same batch can be tried again later (busy, disk full).
        Failed,
        // The file can no longer be written (corrupt, read-only): Rebuild, then write every value again.
        NeedsRebuild,
    };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file and hands every valid row to the sink. A corrupt or unreadable file is moved
    // aside and the backup is used instead; with neither, the store starts empty. False when no file can be
    // used this run (logged): the caller then keeps its values in memory only.
    bool Open(const std::filesystem::path& file, const RowSink& sink);
    bool IsOpen() const { return db != nullptr; }
    void Close();

    // All records in one transaction (a record without a value removes its key); on failure nothing of the
    // batch is kept.
    WriteResult Write(std::span<const PrefRecord> records);
    // Moves the unusable file aside and starts an empty one in its place. False leaves the database closed.
    bool Rebuild();
    // Copies the file to the backup if it passes a quick check; the old backup is replaced atomically.
    bool Backup();

    const std::filesystem::path& File() const { return file; }
    const std::filesystem::path& BackupFile() const { return backupFile; }

private:
    enum class Fault { None, Transient, Corrupt, Unreadable };
    struct Attempt;

    static Fault Classify(int rc);
    Fault TryOpen(Attempt& attempt);
    bool Finish(Attempt& attempt, const RowSink& sink, bool backUp);
    Fault Fail(int rc, Attempt& attempt);
    bool Prepare();
    void Finalize();
    std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag);
    void MoveAsideOrphanWal();
    int Run(sqlite3_stmt* statement);

    std::filesystem::path file;
    std::filesystem::path backupFile;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    Fault lastWriteFault = Fault::None;
};
