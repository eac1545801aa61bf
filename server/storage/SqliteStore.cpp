/*
 * Keeps accounts, sessions and ranked board entries in one SQLite file behind a pool of
 * connections. A method borrows a connection through a Lease; account, session and score writes
 * first lock writeMutex, and those of several statements run in a SqliteTransaction that rolls
 * back unless committed. Locals are declared in the order lock, lease, transaction, statement,
 * because destruction runs backwards: statements are reset, the transaction ends, the connection
 * returns to the pool, and then the next writer may start. A background thread borrows from the
 * same pool to checkpoint the WAL.
 */
#include "server/storage/SqliteStore.h"

#include <chrono>

#include "server/core/ScoreRise.h"
#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

constexpr int kSchemaVersion = 1;

// Runs at every start, so each statement must be harmless when repeated: IF NOT EXISTS skips what
// is there, and OR IGNORE keeps the counter at its current value. A column added here therefore
// does not reach a table that already exists. The entries_rank index has the same order as the
// ranking: higher score first, then lower seq.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    player_id TEXT PRIMARY KEY,
    player_name TEXT NOT NULL,
    user_name TEXT,
    user_key TEXT UNIQUE,
    password_hash TEXT,
    device_hash TEXT UNIQUE,
    created_at INTEGER NOT NULL,
    is_test INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sessions(
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_player ON sessions(player_id, expires_at);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS entries(
    board TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    score INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    metadata TEXT NOT NULL,
    allowance REAL NOT NULL,
    allowance_at INTEGER NOT NULL,
    PRIMARY KEY(board, player_id));
CREATE INDEX IF NOT EXISTS entries_rank ON entries(board, score DESC, seq);
CREATE INDEX IF NOT EXISTS entries_player ON entries(player_id);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT OR IGNORE INTO counters(name, value) VALUES('seq', 0);
)sql";

// Callers append the condition. ReadAccount reads these columns by position, so their order must
// match it.
const char* const kAccountColumns =
    "SELECT player_id, player_name, user_name, user_key, password_hash, device_hash, created_at, is_test "
    "FROM accounts WHERE ";

// Columns that are NULL come back as empty strings, the reverse of CreateAccount, which stores
// empty optional fields as NULL.
Account ReadAccount(const SqliteStatement& row) {
    Account account;
    account.playerId = row.Text(0);
    account.playerName = row.Text(1);
    account.userName = row.Text(2);
    account.userKey = row.Text(3);
    account.passwordHash = row.Text(4);
    account.deviceHash = row.Text(5);
    account.createdAtMs = row.Int(6);
    account.isTest = row.Int(7) != 0;
    return account;
}

}  // namespace

// A pooled connection, handed back when the lease ends.
class SqliteStore::Lease {
public:
    // Acquire may wait for a free connection or throw if opening a new one fails.
    explicit Lease(SqliteStore& store) : store(store), connection(store.Acquire()) {}
    ~Lease() { store.Release(std::move(connection)); }
    SqliteConnection& operator*() { return *connection; }
    SqliteConnection* operator->() { return connection.get(); }

private:
    SqliteStore& store;
    std::unique_ptr<SqliteConnection> connection;
};

SqliteStore::SqliteStore(Options options) : options(std::move(options)) {
    // The parameter has been moved from and hides the member of the same name, hence this->options
    // here and below.
    auto connection = std::make_unique<SqliteConnection>(this->options.path, this->options.create,
                                                         this->options.synchronous);
    auto version = connection->Prepare("PRAGMA user_version");
    // A new file reports version 0 and passes. The check comes before the schema runs, so tables
    // of a newer layout are left alone.
    int64_t found = version.Step() ? version.Int(0) : 0;
    if (found > kSchemaVersion)
        throw StoreError("sqlite: " + this->options.path + " was written by a newer server (schema " +
                         std::to_string(found) + ")");
    {
        // The tables and the version number are committed together, so a failure halfway leaves
        // neither.
        SqliteTransaction transaction(*connection, true);
        connection->Execute(kSchema);
        connection->Execute("PRAGMA user_version=1");
        transaction.Commit();
    }
    // The first connection joins the pool before the thread starts, since the thread borrows from
    // it.
    opened = 1;
    idle.push_back(std::move(connection));
    checkpointer = std::thread([this] {
        std::unique_lock lock(checkpointMutex);
        // Returns false after a second without a stop, which runs one checkpoint, and true once
        // stopping is set. The condition is tested before each wait, so a stop signalled during a
        // checkpoint is not missed.
        while (!checkpointWake.wait_for(lock, std::chrono::seconds(1), [&] { return stopping; })) {
            // Unlocked while the checkpoint runs, so the destructor can set the flag without
            // waiting for it.
            lock.unlock();
            try {
                Lease db(*this);
                // PASSIVE: copies what it can without waiting for readers or blocking writers.
                db->Execute("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (const StoreError&) {
                // Tried again in a second; the WAL only grows meanwhile.
            }
            lock.lock();
        }
    });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(checkpointMutex);
        stopping = true;
    }
    checkpointWake.notify_all();
    // The thread uses the pool's mutex and connections, so it must end before the members are
    // destroyed.
    checkpointer.join();
}

// Prefers an idle connection, then opens another while under the limit, and otherwise waits for a
// Release. With 8 connections all on loan, the ninth caller waits.
std::unique_ptr<SqliteConnection> SqliteStore::Acquire() {
    std::unique_lock lock(poolMutex);
    if (idle.empty() && opened < options.connections) {
        // The slot is counted before the lock is dropped, so callers opening at the same moment
        // cannot exceed the limit together. Opening happens outside the lock because it touches
        // the file and may be slow.
        ++opened;
        lock.unlock();
        try {
            return std::make_unique<SqliteConnection>(options.path, false, options.synchronous);
        } catch (...) {
            std::lock_guard relock(poolMutex);
            // Gives the reserved slot back, or each failed open would shrink the pool for good.
            --opened;
            throw;
        }
    }
    poolReady.wait(lock, [&] { return !idle.empty(); });
    auto connection = std::move(idle.back());
    idle.pop_back();
    return connection;
}

void SqliteStore::Release(std::unique_ptr<SqliteConnection> connection) {
    {
        std::lock_guard lock(poolMutex);
        idle.push_back(std::move(connection));
    }
    // One returned connection can serve one waiter, so one is woken, after the lock is free for it
    // to take.
    poolReady.notify_one();
}

// Takes its turn in the pool like a request, so it also waits while all connections are on loan. A
// StoreError counts as not reachable.
bool SqliteStore::Ping() {
    try {
        Lease db(*this);
        auto statement = db->Prepare("SELECT 1");
        return statement.Step();
    } catch (const StoreError&) {
        return false;
    }
}

// Returns false, with nothing written, if the player id, user key or device hash is already in
// use. Check and insert share one write transaction, so no other writer can take a value in
// between.
bool SqliteStore::CreateAccount(const Account& account) {
    std::lock_guard write(writeMutex);
    Lease db(*this);
    SqliteTransaction transaction(*db, true);
    auto taken =
        db->Prepare("SELECT 1 FROM accounts WHERE player_id = ?1 OR user_key = ?2 OR device_hash = ?3");
    taken.Bind(1, account.playerId);
    // NULL, not empty text, for the unused credential: UNIQUE allows any number of NULLs.
    if (!account.userKey.empty()) taken.Bind(2, account.userKey);
    // A parameter left unbound is NULL, and a comparison with NULL is never true, so an absent
    // credential matches no account.
    if (!account.deviceHash.empty()) taken.Bind(3, account.deviceHash);
    if (taken.Step()) return false;
    auto insert = db->Prepare(
        "INSERT INTO accounts(player_id, player_name, user_name, user_key, password_hash, device_hash, "
        "created_at, "
        "is_test) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.Bind(1, account.playerId).Bind(2, account.playerName);
    if (!account.userName.empty()) insert.Bind(3, account.userName);
    if (!account.userKey.empty()) insert.Bind(4, account.userKey);
    if (!account.passwordHash.empty()) insert.Bind(5, account.passwordHash);
    if (!account.deviceHash.empty()) insert.Bind(6, account.deviceHash);
    insert.Bind(7, account.createdAtMs).Bind(8, int64_t{account.isTest ? 1 : 0});
    insert.Step();
    transaction.Commit();
    return true;
}

// The text behind `sql` must outlive the connections, because Prepare caches by its address. The
// three callers meet this with static strings.
std::optional<Account> SqliteStore::FindAccountWhere(const char* sql, const std::string& value) {
    Lease db(*this);
    auto statement = db->Prepare(sql);
    statement.Bind(1, value);
    if (!statement.Step()) return std::nullopt;
    return ReadAccount(statement);
}

std::optional<Account> SqliteStore::FindAccount(const std::string& playerId) {
    static const std::string sql = std::string(kAccountColumns) + "player_id = ?1";
    return FindAccountWhere(sql.c_str(), playerId);
}

std::optional<Account> SqliteStore::FindAccountByUserKey(const std::string& userKey) {
    static const std::string sql = std::string(kAccountColumns) + "user_key = ?1";
    return FindAccountWhere(sql.c_str(), userKey);
}

std::optional<Account> SqliteStore::FindAccountByDevice(const std::string& deviceHash) {
    static const std::string sql = std::string(kAccountColumns) + "device_hash = ?1";
    return FindAccountWhere(sql.c_str(), deviceHash);
}

// The board list is not needed: entries of all boards sit in one table and go by player id. Rows
// that refer to the account are deleted before it, and an unknown id simply deletes nothing.
void SqliteStore::DeleteAccount(const std::string& playerId, const std::vector<std::string>&) {
    std::lock_guard write(writeMutex);
    Lease db(*this);
    SqliteTransaction transaction(*db, true);
    for (const char* sql :
         {"DELETE FROM entries WHERE player_id = ?1", "DELETE FROM sessions WHERE player_id = ?1",
          "DELETE FROM accounts WHERE player_id = ?1"}) {
        auto statement = db->Prepare(sql);
        statement.Bind(1, playerId).Step();
    }
    transaction.Commit();
}

// Clears expired sessions of all players, adds the new one, then trims this player's to
// maxPerPlayer. The insert throws if the token hash exists or the player has no account.
void SqliteStore::CreateSession(const Session& session, int maxPerPlayer, int64_t nowMs) {
    std::lock_guard write(writeMutex);
    Lease db(*this);
    SqliteTransaction transaction(*db, true);
    {
        auto expired = db->Prepare("DELETE FROM sessions WHERE expires_at <= ?1");
        expired.Bind(1, nowMs).Step();
    }
    {
        auto insert =
            db->Prepare("INSERT INTO sessions(token_hash, player_id, expires_at) VALUES(?1, ?2, ?3)");
        insert.Bind(1, session.tokenHash).Bind(2, session.playerId).Bind(3, session.expiresAtMs).Step();
    }
    {
        // Runs after the insert so that the new session counts too. Those expiring last are kept:
        // with a maximum of 3 and expiries 10, 20, 30 and 40, OFFSET skips 40, 30 and 20, and 10
        // is deleted. LIMIT -1 means no limit; SQLite accepts OFFSET only after a LIMIT.
        auto oldest = db->Prepare(
            "DELETE FROM sessions WHERE token_hash IN (SELECT token_hash FROM sessions WHERE player_id = ?1 "
            "ORDER BY expires_at DESC LIMIT -1 OFFSET ?2)");
        oldest.Bind(1, session.playerId).Bind(2, int64_t{maxPerPlayer}).Step();
    }
    transaction.Commit();
}

// The expiry is returned but not compared with the time, so a session past it is still found until
// CreateSession clears it.
std::optional<Session> SqliteStore::FindSession(const std::string& tokenHash) {
    Lease db(*this);
    auto statement = db->Prepare("SELECT player_id, expires_at FROM sessions WHERE token_hash = ?1");
    statement.Bind(1, tokenHash);
    if (!statement.Step()) return std::nullopt;
    return Session{tokenHash, statement.Text(0), statement.Int(1)};
}

void SqliteStore::DeleteSession(const std::string& tokenHash) {
    std::lock_guard write(writeMutex);
    Lease db(*this);
    // A single statement is its own transaction in SQLite, so none is opened here.
    auto statement = db->Prepare("DELETE FROM sessions WHERE token_hash = ?1");
    statement.Bind(1, tokenHash).Step();
}

// Reads the old entry, checks the rise, then writes the new state and works out the rank, all
// under one write lock, so two submissions cannot both be judged against the same old score. The
// early returns skip Commit and leave the database as it was.
SubmitResult SqliteStore::SubmitScore(const ScoreSubmission& submission) {
    std::lock_guard write(writeMutex);
    Lease db(*this);
    SqliteTransaction transaction(*db, true);
    SubmitResult result;
    {
        auto account = db->Prepare("SELECT 1 FROM accounts WHERE player_id = ?1");
        if (!account.Bind(1, submission.playerId).Step()) {
            result.outcome = SubmitOutcome::NoAccount;
            return result;
        }
    }
    // These stay zero for a first score; hasEntry tells CheckRise that they are not stored values.
    bool hasEntry = false;
    int64_t seq = 0;
    double allowance = 0;
    int64_t allowanceAt = 0;
    {
        auto entry = db->Prepare(
            "SELECT score, seq, allowance, allowance_at FROM entries WHERE board = ?1 AND player_id = ?2");
        if (entry.Bind(1, submission.board).Bind(2, submission.playerId).Step()) {
            hasEntry = true;
            result.previousScore = entry.Int(0);
            seq = entry.Int(1);
            allowance = entry.Real(2);
            allowanceAt = entry.Int(3);
        }
    }
    RiseCheck check = CheckRise(submission.rise, hasEntry, result.previousScore, allowance, allowanceAt,
                                submission.score, submission.nowMs);
    if (!check.allowed) {
        result.outcome = SubmitOutcome::RiseTooFast;
        // A refusal reports what is available but stores nothing, so the saved allowance and its
        // time stay as they were.
        result.allowance = check.available;
        return result;
    }
    // A new seq puts the entry behind others with an equal score. Sending the same score again
    // keeps the old seq: if A has 500 with seq 7 and B has 500 with seq 9, A stays ahead after
    // repeating 500.
    if (!hasEntry || submission.score != result.previousScore) {
        // This block must end before Commit: having returned a row, the UPDATE is still active
        // until its reset, and SQLite refuses to commit while a write statement is in progress.
        auto counter =
            db->Prepare("UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value");
        if (!counter.Step()) throw StoreError("sqlite: the sequence counter is missing");
        seq = counter.Int(0);
    }
    {
        // Metadata and allowance are replaced even when score and seq stay the same.
        auto upsert = db->Prepare(
            "INSERT INTO entries(board, player_id, score, seq, metadata, allowance, allowance_at) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(board, player_id) DO UPDATE SET "
            "score = excluded.score, seq = excluded.seq, metadata = excluded.metadata, "
            "allowance = excluded.allowance, allowance_at = excluded.allowance_at");
        upsert.Bind(1, submission.board)
            .Bind(2, submission.playerId)
            .Bind(3, submission.score)
            .Bind(4, seq)
            .Bind(5, submission.metadata)
            .Bind(6, check.allowanceAfter)
            .Bind(7, submission.nowMs)
            .Step();
    }
    // Counted inside the transaction, so the rank belongs to exactly the state being committed.
    result.rank = RankOf(*db, submission.board, submission.score, seq);
    transaction.Commit();
    return result;
}

Page SqliteStore::GetPage(const std::string& board, int64_t offset, int64_t limit) {
    Lease db(*this);
    // One read transaction, so the total and the rows come from the same snapshot.
    SqliteTransaction transaction(*db, false);
    Page page;
    page.limit = limit;
    {
        auto total = db->Prepare("SELECT COUNT(*) FROM entries WHERE board = ?1");
        page.total = total.Bind(1, board).Step() ? total.Int(0) : 0;
    }
    auto rows = db->Prepare(
        "SELECT e.player_id, a.player_name, e.score, e.metadata FROM entries e JOIN accounts a "
        "ON a.player_id = e.player_id WHERE e.board = ?1 ORDER BY e.score DESC, e.seq ASC LIMIT ?2 OFFSET "
        "?3");
    rows.Bind(1, board).Bind(2, limit).Bind(3, offset);
    // Rows arrive in rank order, so ranks follow from the position: with offset 20 the first row
    // is 21. This agrees with RankOf because both order by score and then seq.
    int64_t rank = offset;
    while (rows.Step())
        page.results.push_back(Entry{rows.Text(0), rows.Text(1), ++rank, rows.Int(2), rows.Text(3)});
    return page;
}

// Counts the entries ahead and adds one, so ties do not share a rank. With 900 (seq 4), 700 (seq
// 2) and 700 (seq 6), the last has two ahead and ranks third. The entry itself is not counted, as
// its seq is not below itself.
int64_t SqliteStore::RankOf(SqliteConnection& connection, const std::string& board, int64_t score,
                            int64_t seq) {
    auto ahead = connection.Prepare(
        "SELECT COUNT(*) FROM entries WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND seq < ?3))");
    ahead.Bind(1, board).Bind(2, score).Bind(3, seq).Step();
    return ahead.Int(0) + 1;
}

// The caller should hold a transaction, or a write between the two queries could give a rank that
// does not fit the score.
std::optional<Entry> SqliteStore::GetEntryOn(SqliteConnection& connection, const std::string& board,
                                             const std::string& playerId) {
    auto row = connection.Prepare(
        "SELECT a.player_name, e.score, e.seq, e.metadata FROM entries e JOIN accounts a "
        "ON a.player_id = e.player_id WHERE e.board = ?1 AND e.player_id = ?2");
    if (!row.Bind(1, board).Bind(2, playerId).Step()) return std::nullopt;
    Entry entry{playerId, row.Text(0), 0, row.Int(1), row.Text(3)};
    entry.rank = RankOf(connection, board, entry.score, row.Int(2));
    return entry;
}

std::optional<Entry> SqliteStore::GetEntry(const std::string& board, const std::string& playerId) {
    Lease db(*this);
    // Joins both queries of GetEntryOn to one snapshot. It is not committed; the rollback at the
    // end has nothing to undo.
    SqliteTransaction transaction(*db, false);
    return GetEntryOn(*db, board, playerId);
}

// Keeps one pooled connection on loan for the whole copy but does not take writeMutex. An existing
// target database is overwritten.
void SqliteStore::Backup(const std::string& toPath) {
    Lease db(*this);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(toPath.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string reason = target ? sqlite3_errmsg(target) : "out of memory";
        sqlite3_close(target);
        throw StoreError("sqlite: cannot open backup target " + toPath + ": " + reason);
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", db->Handle(), "main");
    if (!backup) {
        // SQLite reports a failed backup start on the target connection, so the message is read
        // there before it is closed.
        std::string reason = sqlite3_errmsg(target);
        sqlite3_close(target);
        throw StoreError("sqlite: backup to " + toPath + ": " + reason);
    }
    // All pages in one step: in WAL mode that is one read snapshot, which writers do not wait for, and a
    // step-by-step copy would restart on every write and might never finish under load.
    int rc;
    do {
        rc = sqlite3_backup_step(backup, -1);
        // A busy or locked database is tried again after 5 ms, for as long as it stays so; other
        // errors end the loop.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(5);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // The backup must be finished before the target is closed, since it still holds that
    // connection.
    sqlite3_backup_finish(backup);
    std::string reason = rc == SQLITE_DONE ? "" : sqlite3_errstr(rc);
    sqlite3_close(target);
    if (rc != SQLITE_DONE) throw StoreError("sqlite: backup to " + toPath + " failed: " + reason);
}

void SqliteStore::BackupFile(const std::string& fromPath, const std::string& toPath) {
    // With create false, a missing source throws instead of yielding an empty backup. The usual
    // constructor runs, so the schema is applied to the source too. The pool holds one connection,
    // so the checkpoint thread waits while Backup has it.
    SqliteStore store(Options{fromPath, "NORMAL", 1, false});
    store.Backup(toPath);
}

}  // namespace leaderboard
