#pragma once
// The engine for a deployment that outgrows one machine: Redis, a single server or a Cluster. Each board
// is a sorted set for ranks beside hashes of its entries' state, profiles (metadata) and names, all under
// the board's hash tag so one script sees them together; accounts are hashes under the player's hash tag.
// Scores go in through one script that checks the rise rule and writes atomically.
#include <memory>
#include <string>

#include "server/core/Store.h"
#include "server/storage/RedisClient.h"

namespace leaderboard {

class RedisStore : public Store {
public:
    RedisStore(const RedisAddress& address, int connections);

    const char* EngineName() const override { return "redis"; }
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
    std::optional<Account> FindAccountByIndex(const std::string& indexKey);
    void DeleteIndexIfOwned(const std::string& indexKey, const std::string& playerId);

    std::unique_ptr<RedisClient> client;
};

}  // namespace leaderboard
