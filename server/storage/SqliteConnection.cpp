/*
 * Wraps SQLite's C calls so that a failed open, bind, step or prepare becomes a StoreError and
 * cleanup follows scope. A connection compiles each SQL text once, keeps the statement and lends
 * it out as a short-lived SqliteStatement to bind, step, read and reset. Statements and
 * transactions only borrow the connection, so it must outlive them.
 */
#include "server/storage/SqliteConnection.h"

#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// Clearing sets the parameters back to NULL, since a reset alone keeps old values; CreateAccount
// relies on this when it leaves a parameter unbound.
SqliteStatement::~SqliteStatement() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) Fail(sqlite3_db_handle(statement), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (sqlite3_bind_double(statement, index, value) != SQLITE_OK) Fail(sqlite3_db_handle(statement), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before Step.
    if (sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        Fail(sqlite3_db_handle(statement), "bind");
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(sqlite3_db_handle(statement), "step");
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement, column);
}
double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement, column);
}
bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count keeps text with embedded zero bytes whole; NULL reads as an empty string, so
    // use IsNull to tell them apart.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

SqliteConnection::SqliteConnection(const std::string& path, bool create, const std::string& synchronous) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, whose message must be copied before the close
        // frees it.
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StoreError("sqlite: cannot open " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    Execute("PRAGMA journal_mode=WAL");
    Execute(synchronous == "FULL" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, and the schema's ON DELETE CASCADE depends on it.
    Execute("PRAGMA foreign_keys=ON");
    // Pages read through a memory map rather than a read call each: every write by another connection
    // empties this connection's page cache, so readers would otherwise re-read the hot pages all the time.
    Execute("PRAGMA mmap_size=268435456");
    // Checkpoints run on the store's own thread, not inside a request's write (see SqliteStore).
    Execute("PRAGMA wal_autocheckpoint=0");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(db);
}

SqliteStatement SqliteConnection::Prepare(const char* sql) {
    // The map compares addresses, not text. Callers must pass literals or strings that live as
    // long as the connection; a reused address would fetch the statement of other SQL.
    auto it = statements.find(sql);
    if (it == statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            Fail(db, std::string("prepare ") + sql);
        it = statements.emplace(sql, statement).first;
    }
    return SqliteStatement(it->second);
}

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string reason = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError(std::string("sqlite: ") + sql + ": " + reason);
    }
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, bool write) : connection(connection) {
    // IMMEDIATE takes the write lock up front, so what the transaction reads cannot change before
    // it writes. Plain BEGIN takes its snapshot at the first read.
    connection.Execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
    // Execute could throw, which must not happen in a destructor during unwinding, so the result
    // is ignored here.
    if (open) sqlite3_exec(connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    connection.Execute("COMMIT");
    // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
    open = false;
}

}  // namespace leaderboard
