/*
 * Keeps preferences in a SQLite file with a backup beside it, and decides how to go on when either
 * cannot be used. Open tries the file, then the backup, and hands the rows it finds to the
 * caller's sink; Write stores batches; Reopen and Rebuild bring the file back after a failure.
 * Classify sorts failures into damage, which leads to moving the file aside and replacing it, and
 * trouble with the machine, which does not. A null db means there is no connection, and Write must
 * not be called then; problem holds the text of the current trouble.
 */
#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/runtime/Log.h"

namespace fs = std::filesystem;

namespace {

// How long SQLite waits for another connection's lock before it gives SQLITE_BUSY; the calling
// thread is blocked meanwhile.
constexpr int kBusyTimeoutMs = 2000;
// The value column has no declared type, so SQLite keeps a value in the form it was bound in;
// ReadRows checks that form against the type column.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Keys are arbitrary text: control characters must not break the log line.
std::string Quoted(std::string_view text) {
    // A newline comes out as \x0a. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
    // readable.
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// UTC to the second, in 15 characters. Two calls within one second give the same text, so
// MoveAside adds a number when a name is taken.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// symlink_status looks at the link itself, so a link whose target is gone still counts as
// existing.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Name(const fs::path& path) {
    return path.string();
}

// The side files go with the database, or a new file of the same name would pick up the old log.
// Errors are ignored, and callers close their connection to the path first.
void RemoveDatabaseFiles(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(WithSuffix(path, "-wal"), ec);
    fs::remove(WithSuffix(path, "-shm"), ec);
    fs::remove(WithSuffix(path, "-journal"), ec);
}

// The first column of the first row as text (empty without rows).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        // One step is enough for the single-value queries used here; of a failing integrity check
        // it gives the first message.
        rc = sqlite3_step(statement);
        out.clear();
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text) out.assign(reinterpret_cast<const char*>(text));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    // The length comes from SQLite, so a text with a zero byte inside comes back whole.
    // sqlite3_column_text runs first because it may convert the value, which settles the byte
    // count.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must live until the
// statement has run; Write runs the statement right after binding.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// A file: URI for the path, every byte outside the plain set escaped.
std::string FileUri(const fs::path& path, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Left as they are, a ? or # would end the path early: "a b?" becomes a%20b%3F.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?";
    uri += query;
    return uri;
}

// A write-ahead log with frames in it: reading the file without it would miss committed changes.
bool WalHoldsData(const fs::path& path) {
    std::error_code ec;
    const fs::path wal = WithSuffix(path, "-wal");
    // A size that cannot be read comes back as the largest number, so it counts as data.
    return fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
}

bool Busy(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// What one try at a file produced. TryOpen, LoadReadOnly and Salvage start from a blank one, so
// rows of a failed try do not mix with those of the next. The rows reach the sink after the caller
// has settled which file counts.
struct PrefsDatabase::Attempt {
    std::string error;
    std::vector<std::pair<std::string, PrefValue>> rows;
    // Row problems are reported only once the file is known to be the one in use.
    std::vector<std::string> warnings;
    bool created = false;  // the file did not exist before this attempt
};

PrefsDatabase::~PrefsDatabase() {
    Close();
}

// Damaged lets callers move the file aside, so only codes that speak of the content count; a lock,
// a full disk or missing rights are Environment. SQLITE_IOERR_SHORT_READ is 522, whose low byte is
// 10, plain SQLITE_IOERR, hence the test on the whole code. It shows up only on connections with
// extended result codes switched on.
PrefsDatabase::Fault PrefsDatabase::Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Fault::Damaged;
        default:
            // A file shorter than its own pages say was cut off: its content is at fault, not the machine.
            return rc == SQLITE_IOERR_SHORT_READ ? Fault::Damaged : Fault::Environment;
    }
}

void PrefsDatabase::SetProblem(std::string text) {
    problem = std::move(text);
}

// True means a connection is ready for Write. False means db is null and problem says why, yet
// rows may still have gone to the sink from a file that could be read. An earlier connection and
// its state are dropped first.
bool PrefsDatabase::Open(const fs::path& path, const RowSink& sink) {
    Close();
    file = path;
    backupFile = WithSuffix(path, ".bak");
    stagingFile = WithSuffix(path, ".new");
    problem.clear();
    barred = false;
    lastWriteCode = 0;
    std::error_code ec;
    // A failure is not reported here: without the folder, the open further down fails and gives
    // the reason.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Must come before the file is looked for, since it may put a finished replacement in its
    // place.
    FinishInterruptedReplacement();

    Attempt attempt;
    if (Exists(file)) {
        const Fault fault = TryOpen(file, attempt);
        if (fault == Fault::None) return Finish(attempt, sink, true);
        if (fault == Fault::Environment) return OpenAfterEnvironmentFault(attempt, sink);
        return ReplaceDamaged(attempt, sink);
    }
    // With no database there, a leftover log has to go before a copy or a new file takes the name.
    MoveAsideOrphanWal();

    if (Exists(backupFile)) {
        fs::copy_file(backupFile, file, fs::copy_options::overwrite_existing, ec);
        Fault fault = Fault::Environment;
        if (ec) {
            attempt.error = ec.message();
        } else {
            fault = TryOpen(file, attempt);
            if (fault == Fault::None) {
                Log::Warning("[prefs] restored {} from the last good copy {}", Name(file), Name(backupFile));
                // The file was just copied from the backup, so backing it up again would gain
                // nothing.
                return Finish(attempt, sink, false);
            }
        }
        // Only the copy goes; the backup itself stays.
        RemoveDatabaseFiles(file);
        if (fault == Fault::Environment) {
            // The copy is the progress: play goes on from it, and the new file written later holds it all.
            SetProblem(fmt::format("cannot restore {} from the last good copy {} ({})", Name(file),
                                   Name(backupFile), attempt.error));
            Attempt loaded;
            // With the failed copy gone, a later Reopen creates the file and answers Fresh, which
            // makes the store write everything it holds.
            const bool read = LoadReadOnly(backupFile, loaded);
            Log::Error("[prefs] {}; {}", problem,
                       read ? "playing on from that copy in memory; saving is tried again"
                            : "it cannot be read either; this run's changes stay in memory");
            if (read) {
                for (const auto& [key, value] : loaded.rows)
                    sink(key, value);
            } else {
                barred = true;  // a file written now would hide the backup's progress
            }
            return false;
        }
        // Moved away so that the backup taken once the new file opens does not replace it.
        fs::path aside = MoveAside(backupFile, "corrupt");
        Log::Error("[prefs] the backup {} is unusable too ({}){}; starting with empty preferences",
                   Name(backupFile), attempt.error,
                   aside.empty() ? std::string() : "; moved it to " + Name(aside));
    }

    const Fault fault = TryOpen(file, attempt);
    if (fault == Fault::None) return Finish(attempt, sink, true);
    // An empty file left here would fail the table check on the next run and be treated as
    // damaged.
    if (attempt.created) RemoveDatabaseFiles(file);
    SetProblem(fmt::format("cannot create {} ({})", Name(file), attempt.error));
    Log::Error("[prefs] {}; this run's changes stay in memory and saving is tried again", problem);
    return false;
}

// Loads what can be read so that play goes on in memory; there is no connection, so the result is
// always false. If the file itself was read, memory starts from its rows and a later Reopen needs
// just the changed keys written. If it was not, barred is set even when the backup's rows are
// used, because those may be older than what the file holds.
bool PrefsDatabase::OpenAfterEnvironmentFault(const Attempt& failed, const RowSink& sink) {
    SetProblem(fmt::format("cannot open {} for writing ({})", Name(file), failed.error));
    Attempt loaded;
    if (LoadReadOnly(file, loaded)) {
        Log::Error(
            "[prefs] {}; the file is kept as it is, this run's changes stay in memory and saving is "
            "tried again",
            problem);
        for (const std::string& warning : loaded.warnings)
            Log::Warning(warning);
        for (const auto& [key, value] : loaded.rows)
            sink(key, value);
        return false;
    }
    // Nothing the file holds is known: writing into it later could replace progress nobody saw.
    barred = true;
    const std::string unread = loaded.error;
    Attempt backup;
    if (Exists(backupFile) && LoadReadOnly(backupFile, backup)) {
        Log::Error(
            "[prefs] {}; it cannot be read either ({}); playing on from the last good copy {} in memory, "
            "and nothing is written over {} this run",
            problem, unread, Name(backupFile), Name(file));
        for (const auto& [key, value] : backup.rows)
            sink(key, value);
    } else {
        Log::Error(
            "[prefs] {}; it cannot be read either ({}) and there is no usable backup; playing on in "
            "memory, and nothing is written over {} this run",
            problem, unread, Name(file));
    }
    return false;
}

// Builds a new database from the backup with the salvaged rows written over it, then swaps it in:
// the damaged file is moved aside, and the staging file takes its name. That order lets
// FinishInterruptedReplacement judge a staging file after a sudden stop: with the main file still
// present it may be unfinished, with the main file gone it is complete. The sink is not called
// until it is settled which rows count.
bool PrefsDatabase::ReplaceDamaged(const Attempt& failed, const RowSink& sink) {
    // The damaged file is newer than its backup: whatever rows it still gives up are the latest progress.
    Attempt salvaged;
    Salvage(file, salvaged);
    // A leftover staging database or its log must not mix with the copy made next.
    RemoveDatabaseFiles(stagingFile);
    std::error_code ec;

    // The replacement is built beside the damaged file and takes its place only once it is complete.
    Attempt staged;
    bool fromBackup = false;
    std::string backupTrouble;
    if (Exists(backupFile)) {
        fs::copy_file(backupFile, stagingFile, fs::copy_options::overwrite_existing, ec);
        const Fault fault = ec ? Fault::Environment : TryOpen(stagingFile, staged);
        if (fault == Fault::None) {
            fromBackup = true;
        } else {
            backupTrouble = ec ? ec.message() : staged.error;
            RemoveDatabaseFiles(stagingFile);
            // An environment fault says nothing about the backup's content, so in that case it
            // stays where it is.
            if (fault == Fault::Damaged) {
                fs::path aside = MoveAside(backupFile, "corrupt");
                Log::Error("[prefs] the backup {} is unusable too ({}){}", Name(backupFile), backupTrouble,
                           aside.empty() ? std::string() : "; moved it to " + Name(aside));
            }
        }
    }
    if (!db) staged = Attempt{};
    // When the backup was missing or unusable, db is null here and TryOpen creates an empty
    // staging database for the salvaged rows.
    const Fault staging = db ? Fault::None : TryOpen(stagingFile, staged);
    // The records point into salvaged.rows, which must stay unchanged until Write returns.
    std::vector<PrefRecord> records;
    for (const auto& [key, value] : salvaged.rows)
        records.push_back({key, &value});
    bool built = staging == Fault::None && (records.empty() || Write(records) == WriteResult::Written);
    Close();
    // Closed cleanly, the replacement is one file: a log left beside it would not follow it into place.
    if (WalHoldsData(stagingFile)) built = false;
    fs::path aside;
    if (built) aside = MoveAside(file, "corrupt");
    if (!built || aside.empty()) {
        // The damaged file stays for now; memory holds the best that is known, and the next save rebuilds.
        RemoveDatabaseFiles(stagingFile);
        SetProblem(fmt::format("{} is damaged ({}) and cannot be replaced now", Name(file), failed.error));
        Log::Error("[prefs] {}; playing on in memory from {}{}", problem,
                   fromBackup ? "the last good copy" : "what it still holds",
                   fromBackup && !salvaged.rows.empty() ? " and what the damaged file still holds" : "");
        Attempt backup;
        if (fromBackup && LoadReadOnly(backupFile, backup)) {
            for (const auto& [key, value] : backup.rows)
                sink(key, value);
        }
        // Salvaged rows go last: for a key found in both, the second call to the sink overwrites
        // the backup's older value in the store.
        for (const auto& [key, value] : salvaged.rows)
            sink(key, value);
        return false;
    }
    fs::rename(stagingFile, file, ec);
    Log::Error("[prefs] {} is corrupt ({}); moved it to {}", Name(file), failed.error, Name(aside));
    const std::string kept =
        salvaged.rows.empty()
            ? std::string()
            : fmt::format(", with the {} keys still readable in the damaged file laid over it",
                          salvaged.rows.size());
    if (fromBackup)
        Log::Warning("[prefs] restored {} from the last good copy {}{}", Name(file), Name(backupFile), kept);
    else if (backupTrouble.empty())
        Log::Error("[prefs] there is no backup {}; starting with {}", Name(backupFile),
                   salvaged.rows.empty()
                       ? std::string("empty preferences")
                       : fmt::format("the {} keys still readable in the damaged file", salvaged.rows.size()));
    else
        Log::Error("[prefs] starting with {}",
                   salvaged.rows.empty()
                       ? std::string("empty preferences")
                       : fmt::format("the {} keys still readable in the damaged file", salvaged.rows.size()));
    Attempt attempt;
    const Fault fault = ec ? Fault::Environment : TryOpen(file, attempt);
    // The rows handed on are those read back from disk under the final name. With nothing
    // salvaged, the file holds the backup's content or no keys, so no new backup is taken.
    if (fault == Fault::None) return Finish(attempt, sink, !salvaged.rows.empty());
    // The replacement is in place (or waits as the staging file) but cannot be opened now.
    if (ec) attempt.error = ec.message();
    return OpenAfterEnvironmentFault(attempt, sink);
}

void PrefsDatabase::FinishInterruptedReplacement() {
    if (!Exists(stagingFile)) return;
    if (Exists(file)) {
        // Built from a damaged file by a run that stopped before it was complete: built again if needed.
        RemoveDatabaseFiles(stagingFile);
        return;
    }
    // Complete (the damaged file is moved aside only after), but a stop came before it took its place.
    std::error_code ec;
    fs::rename(stagingFile, file, ec);
    if (!ec) Log::Warning("[prefs] {} replaces the damaged file set aside by an earlier run", Name(file));
}

// Opens path as the member connection, checks it, reads its rows and prepares the statements. It
// returns None with db ready, or goes through Fail, which closes db. The checks come before the
// journal mode is set, so a foreign file is turned away before it is converted.
PrefsDatabase::Fault PrefsDatabase::TryOpen(const fs::path& path, Attempt& attempt) {
    attempt = Attempt{};
    Close();
    // Asked before the open, which creates a missing file.
    const bool existed = Exists(path);
    attempt.created = !existed;
    // NOMUTEX leaves out SQLite's locking between threads, which rests on the store being used
    // from one thread. A failed open can still leave a handle in db; Fail closes it.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, attempt);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    if ((rc = QueryText(db, "PRAGMA integrity_check", text)) != SQLITE_OK) return Fail(rc, attempt);
    if (text != "ok") {
        // Set before Fail, which keeps a text that is already there; the query itself succeeded,
        // so SQLite has no message of its own for this.
        attempt.error = "integrity check: " + text;
        return Fail(SQLITE_CORRUPT, attempt);
    }
    if (existed) {
        // A file that exists must already hold the table: an empty or foreign file is not quietly reused,
        // and its backup is tried instead.
        rc =
            QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", text);
        if (rc != SQLITE_OK) return Fail(rc, attempt);
        if (text != "1") {
            attempt.error = "no preference table";
            return Fail(SQLITE_NOTADB, attempt);
        }
    }
    // A file the system lets us read but not write opens read-only without a word.
    if (sqlite3_db_readonly(db, "main") == 1) {
        attempt.error = "the file is read-only";
        return Fail(SQLITE_READONLY, attempt);
    }
    if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return Fail(rc, attempt);
    if (text != "wal")
        attempt.warnings.push_back(fmt::format("[prefs] {} runs in journal mode {}", Name(path), text));
    // FULL: a committed batch survives a power cut, not only a killed process.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Fail(rc, attempt);
    }
    if (!existed && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Fail(rc, attempt);
    }
    rc = ReadRows(db, path, attempt);
    if (rc != SQLITE_OK) return Fail(rc, attempt);
    // Comes after the table is known to exist, because the insert and delete statements are
    // compiled against it.
    if (!Prepare()) return Fail(sqlite3_extended_errcode(db), attempt);
    return Fault::None;
}

// Rows read before an error stay in attempt.rows, which Salvage relies on. A row whose type and
// stored form disagree is skipped with a warning and does not fail the read.
int PrefsDatabase::ReadRows(sqlite3* connection, const fs::path& path, Attempt& attempt) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(connection, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    // rc has to be back at SQLITE_OK after each row, or the loop would stop there; SQLITE_DONE,
    // the normal end, is turned into success afterwards.
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        // A type that is not stored as an integer becomes -1, which matches no PrefType.
        sqlite3_int64 type =
            sqlite3_column_type(select, 1) == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : -1;
        int storage = sqlite3_column_type(select, 2);
        PrefValue value;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(select, 2);
            // A number outside 32 bits is not cut down to a wrong one: 3000000000 is above
            // 2147483647, so the key is skipped with the warning below.
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                value.type = PrefType::Int;
                value.intValue = static_cast<std::int32_t>(number);
            }
        } else if (type == static_cast<int>(PrefType::Float)) {
            // SQLite stores a NaN as NULL.
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                value.type = PrefType::Float;
                value.floatValue = static_cast<float>(sqlite3_column_double(select, 2));
            } else if (storage == SQLITE_NULL) {
                value.type = PrefType::Float;
                value.floatValue = std::numeric_limits<float>::quiet_NaN();
            }
        } else if (type == static_cast<int>(PrefType::Text) && storage == SQLITE_TEXT) {
            value.type = PrefType::Text;
            value.textValue = ColumnText(select, 2);
        }
        if (value.type == PrefType::None) {
            attempt.warnings.push_back(
                fmt::format("[prefs] {}: key {} holds type {} with a value that does not fit it; left as "
                            "stored, reads give "
                            "the default until it is written again",
                            Name(path), Quoted(key), type));
            rc = SQLITE_OK;
            continue;
        }
        attempt.rows.emplace_back(std::move(key), std::move(value));
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK && attempt.error.empty()) attempt.error = sqlite3_errmsg(connection);
    sqlite3_finalize(select);
    return rc;
}

// Works on a connection of its own and leaves db alone. It needs no table check like the one in
// TryOpen, since ReadRows fails when the table is missing.
bool PrefsDatabase::LoadReadOnly(const fs::path& path, Attempt& attempt) {
    // First as usual; then, when the shared-memory index is what fails (a stale -shm) and no log holds
    // changes the file lacks, straight from the file with no index at all.
    for (const bool immutable : {false, true}) {
        if (immutable && WalHoldsData(path)) break;
        // Rows and error text of a failed first pass must not carry over into the second.
        attempt = Attempt{};
        sqlite3* connection = nullptr;
        // SQLite takes the immutable option as a URI parameter, so the second pass needs the
        // escaped path and SQLITE_OPEN_URI.
        const std::string name = immutable ? FileUri(path, "immutable=1") : path.string();
        int rc = sqlite3_open_v2(
            name.c_str(), &connection,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
        std::string text;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(connection, 1);
            sqlite3_busy_timeout(connection, kBusyTimeoutMs);
            rc = QueryText(connection, "PRAGMA integrity_check", text);
            if (rc == SQLITE_OK && text != "ok") {
                attempt.error = "integrity check: " + text;
                rc = SQLITE_CORRUPT;
            }
        }
        if (rc == SQLITE_OK) rc = ReadRows(connection, path, attempt);
        if (rc != SQLITE_OK && attempt.error.empty())
            attempt.error = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
        // Runs after a failed open too, as SQLite may hand back a handle even then; closing a null
        // one does nothing.
        sqlite3_close(connection);
        if (rc == SQLITE_OK) return true;
    }
    return false;
}

// Skips the integrity check, which would turn away the very files this is for. The result of
// ReadRows is ignored, and ending with no rows is a normal outcome.
void PrefsDatabase::Salvage(const fs::path& path, Attempt& attempt) {
    attempt = Attempt{};
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        // Rows up to the first damaged page are kept; a damaged file rarely gives them all.
        ReadRows(connection, path, attempt);
    }
    sqlite3_close(connection);
}

PrefsDatabase::Fault PrefsDatabase::Fail(int rc, Attempt& attempt) {
    // The message belongs to the connection, so it is copied before Close. A text set by the
    // caller takes precedence.
    if (attempt.error.empty()) attempt.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Close();
    return Classify(rc);
}

// The common end of a successful Open: the file in use is settled, so the warnings held back are
// logged and the rows delivered. A failed backup does not change the result.
bool PrefsDatabase::Finish(Attempt& attempt, const RowSink& sink, bool backUp) {
    for (const std::string& warning : attempt.warnings)
        Log::Warning(warning);
    for (const auto& [key, value] : attempt.rows)
        sink(key, value);
    Log::Debug("[prefs] opened {} with {} keys", Name(file), attempt.rows.size());
    if (backUp) Backup();
    return true;
}

// After a failure partway, the statements already made are released by Close. BEGIN IMMEDIATE
// takes the write lock at the start, so another process's lock shows up before a key is written.
bool PrefsDatabase::Prepare() {
    return sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                              &insert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback, nullptr) == SQLITE_OK;
}

// Must run before sqlite3_close, which refuses a connection that still has statements. The
// pointers are set to null so that Close can be called repeatedly.
void PrefsDatabase::Finalize() {
    for (sqlite3_stmt** statement : {&insert, &remove, &begin, &commit, &rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void PrefsDatabase::Close() {
    Finalize();
    if (db) sqlite3_close(db);
    db = nullptr;
}

// The reset lets the statement run again. It keeps the old bindings, so Write binds every
// parameter of a statement anew for each record.
int PrefsDatabase::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Puts the whole batch into one transaction: the first statement that fails ends the loop, and
// nothing of the batch is kept. A record of type None removes its key, the others insert or
// replace a row. db must be open on entry but may be closed when the result is Failed, so the next
// save may have to go through Reopen.
PrefsDatabase::WriteResult PrefsDatabase::Write(std::span<const PrefRecord> records) {
    assert(db);
    int rc = Run(begin);
    for (size_t i = 0; rc == SQLITE_OK && i < records.size(); ++i) {
        const PrefRecord& record = records[i];
        if (record.value->type == PrefType::None) {
            BindText(remove, 1, record.key);
            rc = Run(remove);
            continue;
        }
        BindText(insert, 1, record.key);
        sqlite3_bind_int(insert, 2, static_cast<int>(record.value->type));
        switch (record.value->type) {
            case PrefType::Int:
                sqlite3_bind_int(insert, 3, record.value->intValue);
                break;
            case PrefType::Float:
                // A float widens to double without loss, so it reads back as the same float. A NaN
                // arrives as NULL, and ReadRows restores it with the help of the type column.
                sqlite3_bind_double(insert, 3, record.value->floatValue);
                break;
            case PrefType::Text:
                BindText(insert, 3, record.value->textValue);
                break;
            case PrefType::None:
                break;
        }
        rc = Run(insert);
    }
    if (rc == SQLITE_OK) rc = Run(commit);
    if (rc == SQLITE_OK) {
        if (!problem.empty()) Log::Warning("[prefs] writing {} works again", Name(file));
        problem.clear();
        lastWriteCode = 0;
        return WriteResult::Written;
    }
    // Copied now, because a rollback would replace the message.
    std::string error = sqlite3_errmsg(db);
    // On some errors, such as a full disk, SQLite may end the transaction itself; autocommit is
    // then on again and a ROLLBACK would fail. The same holds when BEGIN was refused.
    if (!sqlite3_get_autocommit(db)) Run(rollback);
    const int primary = rc & 0xff;
    // One line per change of fault, not one a second while it lasts.
    if (primary != lastWriteCode) {
        Log::Error("[prefs] cannot write {} keys to {} ({}); they stay in memory and are written again",
                   records.size(), Name(file), error);
    }
    // With a try about every second, a lasting full disk is logged once, a change to an I/O error
    // is logged again, and a success sets the code back to 0.
    lastWriteCode = primary;
    // The connection stays open on this path; Rebuild closes it before it moves the file.
    if (Classify(rc) == Fault::Damaged) return WriteResult::NeedsRebuild;
    // Another process's lock passes by itself; anything else is the machine's, and the player should know.
    if (!Busy(rc)) {
        SetProblem(fmt::format("cannot write {} ({})", Name(file), error));
        // A connection that failed this way may stay spoiled: the next attempt opens the file afresh.
        if (primary != SQLITE_FULL) Close();
    }
    return WriteResult::Failed;
}

// On success the new file has an empty table, so the caller must write every value next, not just
// the changed ones. If the move or the creation fails, db is null and later saves go through
// Reopen.
bool PrefsDatabase::Rebuild() {
    Close();
    fs::path aside = MoveAside(file, "corrupt");
    if (aside.empty()) return false;
    Log::Error("[prefs] moved the damaged {} to {}; writing every value to a new file", Name(file),
               Name(aside));
    Attempt attempt;
    if (TryOpen(file, attempt) != Fault::None) {
        SetProblem(fmt::format("cannot create {} ({})", Name(file), attempt.error));
        Log::Error("[prefs] {}; this run's changes stay in memory and saving is tried again", problem);
        return false;
    }
    lastWriteCode = 0;
    return true;
}

// Fresh tells the caller that the file is new and needs every value; Opened, that its rows are
// still there and the changed keys are enough. The rows TryOpen reads are dropped, because the
// store already has its values in memory.
PrefsDatabase::ReopenResult PrefsDatabase::Reopen() {
    if (!MayWrite()) return ReopenResult::Failed;
    if (db) return ReopenResult::Opened;
    Attempt attempt;
    const Fault fault = TryOpen(file, attempt);
    if (fault == Fault::None) return attempt.created ? ReopenResult::Fresh : ReopenResult::Opened;
    std::string now = fmt::format("cannot open {} for writing ({})", Name(file), attempt.error);
    if (fault == Fault::Damaged) {
        // Memory holds everything the file held, so a new file written from it loses nothing.
        now = fmt::format("{} is damaged ({}) and cannot be replaced now", Name(file), attempt.error);
        // Asked to be quiet because this is repeated while the fault lasts; the text built here is
        // logged further down, and only when it differs from the last problem.
        fs::path aside = MoveAside(file, "corrupt", true);
        if (!aside.empty()) {
            Log::Error("[prefs] {} is damaged ({}); moved it to {}; writing every value to a new file",
                       Name(file), attempt.error, Name(aside));
            if (TryOpen(file, attempt) == Fault::None) return ReopenResult::Fresh;
            now = fmt::format("cannot create {} ({})", Name(file), attempt.error);
        }
    }
    if (now != problem)
        Log::Error("[prefs] {}; this run's changes stay in memory and saving is tried again", now);
    SetProblem(std::move(now));
    return ReopenResult::Failed;
}

// Copies with SQLite's backup interface, which reads through the open connection and so takes in
// committed changes still in the log; a plain copy of the file would miss them. The quick check
// comes first, so that a file found damaged does not replace a good backup. A failure at any step
// leaves the old backup in place.
bool PrefsDatabase::Backup() {
    if (!db) return false;
    std::string check;
    int rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK || check != "ok") {
        Log::Warning("[prefs] {} fails its quick check ({}); keeping the backup {}", Name(file),
                     (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : check), Name(backupFile));
        return false;
    }
    // Copied to a side file first, so that an interrupted copy never replaces the good one.
    fs::path staging = WithSuffix(backupFile, ".tmp");
    RemoveDatabaseFiles(staging);
    sqlite3* target = nullptr;
    rc = sqlite3_open_v2(staging.c_str(), &target,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(target, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", db, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    std::string error = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    sqlite3_close(target);
    std::error_code ec;
    if (rc == SQLITE_OK) {
        // A rename within one folder replaces the old backup in a single step, and it comes after
        // the target connection is closed.
        fs::rename(staging, backupFile, ec);
        if (ec) error = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        Log::Warning("[prefs] cannot back up {} to {} ({})", Name(file), Name(backupFile), error);
        RemoveDatabaseFiles(staging);
        return false;
    }
    return true;
}

// Renames a database out of the way and returns its new path, or an empty path when it could not
// be moved. For prefs.db the name is prefs.db.corrupt- plus the timestamp, then -2, -3 and so on
// while a name is taken, as a rename would silently replace the file there. Callers close their
// connection first. Trouble with the log afterwards does not change the result.
fs::path PrefsDatabase::MoveAside(const fs::path& path, std::string_view tag, bool quiet) {
    std::string base = Name(path) + "." + std::string(tag) + "-" + Timestamp();
    fs::path aside = base;
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        if (!quiet) Log::Error("[prefs] cannot move {} to {} ({})", Name(path), Name(aside), ec.message());
        return {};
    }
    // The write-ahead log belongs to the file it came with: left in place it would be replayed into the next
    // file of that name. Beside the moved file it keeps that file whole for whoever opens it.
    fs::path wal = WithSuffix(path, "-wal");
    if (Exists(wal)) {
        fs::rename(wal, WithSuffix(aside, "-wal"), ec);
        if (ec) {
            Log::Error("[prefs] cannot move {} aside ({}); removed it", Name(wal), ec.message());
            fs::remove(wal, ec);
        }
    }
    // SQLite can rebuild this index from the log, so it need not follow the file.
    fs::remove(WithSuffix(path, "-shm"), ec);
    return aside;
}

void PrefsDatabase::MoveAsideOrphanWal() {
    fs::path wal = WithSuffix(file, "-wal");
    if (!Exists(wal)) return;
    fs::path aside = WithSuffix(file, "-wal.orphan-" + Timestamp());
    // Two codes, so that the removals below do not overwrite the outcome of the rename, which
    // decides the log line.
    std::error_code moved;
    std::error_code ec;
    fs::rename(wal, aside, moved);
    if (moved) fs::remove(wal, ec);
    fs::remove(WithSuffix(file, "-shm"), ec);
    if (moved)
        Log::Warning("[prefs] {} has no database file; removed it", Name(wal));
    else
        Log::Warning("[prefs] {} has no database file; moved it to {}", Name(wal), Name(aside));
}
