#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "platform/runtime/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Keys are arbitrary text: control characters must not break the log line.
std::string Quoted(std::string_view text) {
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

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Name(const fs::path& path) {
    return path.string();
}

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
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

}  // namespace

struct PrefsDatabase::Attempt {
    std::string error;
    std::vector<std::pair<std::string, PrefValue>> rows;
    // Row problems are reported only once the file is known to be the one in use.
    std::vector<std::string> warnings;
};

PrefsDatabase::~PrefsDatabase() {
    Close();
}

PrefsDatabase::Fault PrefsDatabase::Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return Fault::Transient;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Fault::Corrupt;
        default:
            return Fault::Unreadable;
    }
}

bool PrefsDatabase::Open(const fs::path& path, const RowSink& sink) {
    Close();
    file = path;
    backupFile = WithSuffix(path, ".bak");
    lastWriteFault = Fault::None;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    Attempt attempt;
    bool setAside = false;
    if (Exists(file)) {
        Fault fault = TryOpen(attempt);
        if (fault == Fault::None) return Finish(attempt, sink, true);
        if (fault == Fault::Transient) {
            Log::Error("[prefs] cannot use " + Name(file) + " now (" + attempt.error +
                       "); this run's changes stay in memory");
            return false;
        }
        fs::path aside = MoveAside(file, fault == Fault::Corrupt ? "corrupt" : "unreadable");
        if (aside.empty()) {
            Log::Error("[prefs] " + Name(file) + " is unusable (" + attempt.error +
                       ") and cannot be moved aside; this run's changes stay in memory");
            return false;
        }
        Log::Error("[prefs] " + Name(file) + " is " + (fault == Fault::Corrupt ? "corrupt" : "unreadable") +
                   " (" + attempt.error + "); moved it to " + Name(aside));
        setAside = true;
    } else {
        MoveAsideOrphanWal();
    }

    if (Exists(backupFile)) {
        fs::copy_file(backupFile, file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Log::Error("[prefs] cannot restore the last good copy " + Name(backupFile) + " to " + Name(file) +
                       " (" + ec.message() + "); this run's changes stay in memory");
            RemoveDatabaseFiles(file);
            return false;
        }
        Fault fault = TryOpen(attempt);
        if (fault == Fault::None) {
            Log::Warning("[prefs] restored " + Name(file) + " from the last good copy " + Name(backupFile));
            return Finish(attempt, sink, false);
        }
        // Only the copy goes; the backup itself is kept, aside, for whoever looks into it.
        RemoveDatabaseFiles(file);
        if (fault == Fault::Transient) {
            Log::Error("[prefs] cannot use the last good copy " + Name(backupFile) + " now (" +
                       attempt.error + "); this run's changes stay in memory");
            return false;
        }
        fs::path aside = MoveAside(backupFile, "corrupt");
        if (aside.empty()) {
            Log::Error("[prefs] the backup " + Name(backupFile) + " is unusable (" + attempt.error +
                       ") and cannot be moved aside; this run's changes stay in memory");
            return false;
        }
        Log::Error("[prefs] the backup " + Name(backupFile) + " is unusable too (" + attempt.error +
                   "); moved it to " + Name(aside) + "; starting with empty preferences");
    } else if (setAside) {
        Log::Error("[prefs] there is no backup " + Name(backupFile) + "; starting with empty preferences");
    }

    Fault fault = TryOpen(attempt);
    if (fault == Fault::None) return Finish(attempt, sink, true);
    Log::Error("[prefs] cannot create " + Name(file) + " (" + attempt.error +
               "); this run's changes stay in memory");
    return false;
}

PrefsDatabase::Fault PrefsDatabase::TryOpen(Attempt& attempt) {
    attempt = Attempt{};
    bool existed = Exists(file);
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, attempt);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    if ((rc = QueryText(db, "PRAGMA integrity_check", text)) != SQLITE_OK) return Fail(rc, attempt);
    if (text != "ok") {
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
            return Fail(SQLITE_CANTOPEN, attempt);
        }
    }
    if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return Fail(rc, attempt);
    if (text != "wal") attempt.warnings.push_back("[prefs] " + Name(file) + " runs in journal mode " + text);
    // FULL: a committed batch survives a power cut, not only a killed process.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Fail(rc, attempt);
    }
    if (!existed && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Fail(rc, attempt);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        sqlite3_int64 type =
            sqlite3_column_type(select, 1) == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : -1;
        int storage = sqlite3_column_type(select, 2);
        PrefValue value;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(select, 2);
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
            attempt.warnings.push_back("[prefs] " + Name(file) + ": key " + Quoted(key) + " holds type " +
                                       std::to_string(type) + " with a value that does not fit it; left as " +
                                       "stored, reads give the default until it is written again");
            rc = SQLITE_OK;
            continue;
        }
        attempt.rows.emplace_back(std::move(key), std::move(value));
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) attempt.error = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK) return Fail(rc, attempt);
    if (!Prepare()) return Fail(sqlite3_extended_errcode(db), attempt);
    return Fault::None;
}

PrefsDatabase::Fault PrefsDatabase::Fail(int rc, Attempt& attempt) {
    if (attempt.error.empty()) attempt.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Close();
    return Classify(rc);
}

bool PrefsDatabase::Finish(Attempt& attempt, const RowSink& sink, bool backUp) {
    for (const std::string& warning : attempt.warnings)
        Log::Warning(warning);
    for (const auto& [key, value] : attempt.rows)
        sink(key, value);
    Log::Debug("[prefs] opened " + Name(file) + " with " + std::to_string(attempt.rows.size()) + " keys");
    if (backUp) Backup();
    return true;
}

bool PrefsDatabase::Prepare() {
    return sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                              &insert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback, nullptr) == SQLITE_OK;
}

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

int PrefsDatabase::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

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
        if (lastWriteFault != Fault::None) Log::Warning("[prefs] writing " + Name(file) + " works again");
        lastWriteFault = Fault::None;
        return WriteResult::Written;
    }
    std::string error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) Run(rollback);
    int primary = rc & 0xff;
    Fault fault = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_READONLY
                      ? (primary == SQLITE_READONLY ? Fault::Unreadable : Fault::Corrupt)
                      : Fault::Transient;
    // One line per change of fault, not one a second while it lasts.
    if (fault != lastWriteFault) {
        Log::Error("[prefs] cannot write " + std::to_string(records.size()) + " keys to " + Name(file) +
                   " (" + error + "); they stay in memory and are written again");
    }
    lastWriteFault = fault;
    return fault == Fault::Transient ? WriteResult::Failed : WriteResult::NeedsRebuild;
}

bool PrefsDatabase::Rebuild() {
    Close();
    fs::path aside = MoveAside(file, lastWriteFault == Fault::Corrupt ? "corrupt" : "unreadable");
    if (aside.empty()) return false;
    Log::Error("[prefs] moved the unusable " + Name(file) + " to " + Name(aside) +
               "; writing every value to a new file");
    Attempt attempt;
    if (TryOpen(attempt) != Fault::None) {
        Log::Error("[prefs] cannot create " + Name(file) + " (" + attempt.error +
                   "); this run's changes stay in memory");
        return false;
    }
    lastWriteFault = Fault::None;
    return true;
}

bool PrefsDatabase::Backup() {
    if (!db) return false;
    std::string check;
    int rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK || check != "ok") {
        Log::Warning("[prefs] " + Name(file) + " fails its quick check (" +
                     (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : check) + "); keeping the backup " +
                     Name(backupFile));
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
        fs::rename(staging, backupFile, ec);
        if (ec) error = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        Log::Warning("[prefs] cannot back up " + Name(file) + " to " + Name(backupFile) + " (" + error + ")");
        RemoveDatabaseFiles(staging);
        return false;
    }
    return true;
}

fs::path PrefsDatabase::MoveAside(const fs::path& path, std::string_view tag) {
    std::string base = Name(path) + "." + std::string(tag) + "-" + Timestamp();
    fs::path aside = base;
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("[prefs] cannot move " + Name(path) + " to " + Name(aside) + " (" + ec.message() + ")");
        return {};
    }
    // The write-ahead log belongs to the file it came with: left in place it would be replayed into the next
    // file of that name. Beside the moved file it keeps that file whole for whoever opens it.
    fs::path wal = WithSuffix(path, "-wal");
    if (Exists(wal)) {
        fs::rename(wal, WithSuffix(aside, "-wal"), ec);
        if (ec) {
            Log::Error("[prefs] cannot move " + Name(wal) + " aside (" + ec.message() + "); removed it");
            fs::remove(wal, ec);
        }
    }
    fs::remove(WithSuffix(path, "-shm"), ec);
    return aside;
}

void PrefsDatabase::MoveAsideOrphanWal() {
    fs::path wal = WithSuffix(file, "-wal");
    if (!Exists(wal)) return;
    fs::path aside = WithSuffix(file, "-wal.orphan-" + Timestamp());
    std::error_code moved;
    std::error_code ec;
    fs::rename(wal, aside, moved);
    if (moved) fs::remove(wal, ec);
    fs::remove(WithSuffix(file, "-shm"), ec);
    Log::Warning("[prefs] " + Name(wal) + " has no database file; " +
                 (moved ? std::string("removed it") : "moved it to " + Name(aside)));
}
