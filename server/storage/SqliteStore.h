#pragma once
// The embedded engine: one SQLite file in WAL mode. Readers run side by side on pooled connections;
// writes take turns in-process, so none waits on SQLite's busy timer. A background thread checkpoints the
// WAL every second, so no request's write pays for the copy and its disk flush.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/core/Store.h"
#include "server/storage/SqliteConnection.h"

namespace leaderboard {

class SqliteStore : public Store {
public:
    struct Options {
        std::string path;
        std::string synchronous = "NORMAL";
        int connections = 8;
        bool create = true;  // false: a missing file is an error
    };
    explicit SqliteStore(Options options);
    ~SqliteStore() override;

    // Copies the live database into `toPath` with SQLite's online backup, while requests go on.
    void Backup(const std::string& toPath);
    // The same for a file no server of ours has open: used by the backup command.
    static void BackupFile(const std::string& fromPath, const std::string& toPath);

    const char* EngineName() const override { return "sqlite"; }
    bool Ping() override;
    bool CreateAccount(const Account& account) override;
    std::optional<Account> FindAccount(const std::string& playerId) override;
    std::optional<Account> FindAccountByUserKey(const std::string& userKey) override;
    std::optional<Account> FindAccountByDevice(const std::string& deviceHash) override;
    void DeleteAccount(const std::string& playerId, const std::vector<std::string>& boards) override;
    void CreateSession(const Session& session, int maxPerPlayer, int64_t nowMs) override;
    std::optional<Session> FindSession(const std::string& tokenHash) override;
    void DeleteSession(const std::string& tokenHash) override;
    SubmitResult SubmitScore(const ScoreSubmission& submission) override;
    Page GetPage(const std::string& board, int64_t offset, int64_t limit) override;
    std::optional<Entry> GetEntry(const std::string& board, const std::string& playerId) override;

private:
    class Lease;
    std::unique_ptr<SqliteConnection> Acquire();
    void Release(std::unique_ptr<SqliteConnection> connection);
    std::optional<Account> FindAccountWhere(const char* sql, const std::string& value);
    static int64_t RankOf(SqliteConnection& connection, const std::string& board, int64_t score, int64_t seq);
    std::optional<Entry> GetEntryOn(SqliteConnection& connection, const std::string& board,
                                    const std::string& playerId);

    Options options;
    std::mutex poolMutex;
    std::condition_variable poolReady;
    std::vector<std::unique_ptr<SqliteConnection>> idle;
    int opened = 0;
    std::mutex writeMutex;
    std::mutex checkpointMutex;
    std::condition_variable checkpointWake;
    bool stopping = false;
    std::thread checkpointer;
};

}  // namespace leaderboard
