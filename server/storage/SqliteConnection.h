#pragma once
// One SQLite connection with its prepared statements, used by one thread at a time. All SQL is constant
// text; every value goes in through a bound parameter.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

namespace leaderboard {

class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : statement(statement) {}
    ~SqliteStatement();  // resets, so the next use starts clean
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, const std::string& value);
    // True while there is a row; throws StoreError on failure.
    bool Step();
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3_stmt* statement;
};

class SqliteConnection {
public:
    // Opens (creating when asked) the file, in WAL mode with a busy timeout.
    SqliteConnection(const std::string& path, bool create, const std::string& synchronous);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The cached statement for this SQL text, ready to bind.
    SqliteStatement Prepare(const char* sql);
    // Runs constant SQL with no parameters (schema, pragmas, transactions).
    void Execute(const char* sql);
    sqlite3* Handle() { return db; }

private:
    sqlite3* db = nullptr;
    std::map<const char*, sqlite3_stmt*> statements;
};

// BEGIN IMMEDIATE … COMMIT, rolled back when left by an exception.
class SqliteTransaction {
public:
    SqliteTransaction(SqliteConnection& connection, bool write);
    ~SqliteTransaction();
    void Commit();

private:
    SqliteConnection& connection;
    bool open = true;
};

}  // namespace leaderboard
