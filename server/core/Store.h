#pragma once
// Storage behind the services: accounts, sessions and leaderboard entries. Engines are thread-safe; each
// operation is atomic on its own. Failures throw StoreError.
#include <optional>
#include <string>
#include <vector>

#include "server/core/Records.h"

namespace leaderboard {

class Store {
public:
    virtual ~Store() = default;
    virtual const char* EngineName() const = 0;
    // True when the engine answers.
    virtual bool Ping() = 0;

    // False when the user name (its userKey) or the device hash is already taken.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& playerId) = 0;
    virtual std::optional<Account> FindAccountByUserKey(const std::string& userKey) = 0;
    virtual std::optional<Account> FindAccountByDevice(const std::string& deviceHash) = 0;
    // Removes the account, its sessions and its entries on the given boards; no later write can bring an
    // entry back.
    virtual void DeleteAccount(const std::string& playerId, const std::vector<std::string>& boards) = 0;

    // Adds a session, dropping the player's expired sessions and, beyond maxPerPlayer, the oldest.
    virtual void CreateSession(const Session& session, int maxPerPlayer, int64_t nowMs) = 0;
    virtual std::optional<Session> FindSession(const std::string& tokenHash) = 0;
    virtual void DeleteSession(const std::string& tokenHash) = 0;

    // Checks the rise rule and writes the player's latest score and metadata in one step. The time an
    // entry reached its score (its place among equal scores) moves only when the score changes. A stored
    // result carries the entry's new rank, read in the same step.
    virtual SubmitResult SubmitScore(const ScoreSubmission& submission) = 0;
    // Entries by score, highest first; equal scores by who reached them first.
    virtual Page GetPage(const std::string& board, int64_t offset, int64_t limit) = 0;
    virtual std::optional<Entry> GetEntry(const std::string& board, const std::string& playerId) = 0;
};

}  // namespace leaderboard
