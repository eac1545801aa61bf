#pragma once
// Leaderboards: the signed-in player's score with its metadata, pages of scores, the player's own entry.
// An entry holds the latest score pushed; ranks are 1, 2, 3 … with equal scores by who reached them first.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "server/core/AccountService.h"
#include "server/core/Caller.h"
#include "server/core/Clock.h"
#include "server/core/Logger.h"
#include "server/core/Records.h"
#include "server/core/ServiceConfig.h"
#include "server/core/Store.h"

namespace leaderboard {

class LeaderboardService {
public:
    LeaderboardService(Store& store, AccountService& accounts, const ServiceConfig& config,
                       const Clock& clock, Logger& log);

    // Returns the player's entry as stored, with its rank.
    Entry AddScore(const Caller& caller, const std::string& board, double score,
                   const nlohmann::json& metadata);
    Page GetScores(const Caller& caller, const std::string& board, int64_t offset, int64_t limit);
    Entry GetPlayerScore(const Caller& caller, const std::string& board);

private:
    void CheckBoard(const std::string& board) const;
    Page CachedPage(const std::string& board, int64_t offset, int64_t limit);

    Store& store;
    AccountService& accounts;
    const ServiceConfig& config;
    const Clock& clock;
    Logger& log;
    struct CachedEntry {
        Page page;
        int64_t fetchedAtMs;
    };
    std::mutex cacheMutex;
    std::map<std::tuple<std::string, int64_t, int64_t>, CachedEntry> pageCache;
};

}  // namespace leaderboard
