/*
 * Serves score submissions and reads, each of which first authenticates the caller and then checks
 * the board against the configured list. A submission is validated and packed with the rise rule's
 * parameters, and the store decides and writes in one step, so no score is compared here. Pages
 * pass through a short-lived cache shared by all callers under cacheMutex, while a player's own
 * entry is read from the store each time.
 */
#include "server/core/LeaderboardService.h"

#include <algorithm>
#include <cmath>

#include "server/core/InputRules.h"
#include "server/core/ServiceError.h"
#include "server/core/StoreGuard.h"

namespace leaderboard {

LeaderboardService::LeaderboardService(Store& store, AccountService& accounts, const ServiceConfig& config,
                                       const Clock& clock, Logger& log)
    : store(store), accounts(accounts), config(config), clock(clock), log(log) {}

void LeaderboardService::CheckBoard(const std::string& board) const {
    if (std::find(config.boards.begin(), config.boards.end(), board) == config.boards.end())
        throw ServiceError(ErrorCode::NotFound, "unknown leaderboard");
}

// Turns the store's outcome into either the new entry or an error. Player id and name come from
// the authenticated account, so a client cannot submit for someone else.
Entry LeaderboardService::AddScore(const Caller& caller, const std::string& board, double score,
                                   const nlohmann::json& metadata) {
    Account account = accounts.Authenticate(caller);
    CheckBoard(board);
    // Must precede the cast to int64_t, which is undefined for NaN, infinity and out-of-range
    // values. A score of 12.5 fails because its floor is 12.
    if (!std::isfinite(score) || score < 0 || std::floor(score) != score ||
        score > static_cast<double>(config.maxScore))
        throw ServiceError(ErrorCode::ScoreRejected,
                           "score must be a whole number from 0 to " + std::to_string(config.maxScore));
    ScoreSubmission submission;
    submission.board = board;
    submission.playerId = account.playerId;
    submission.playerName = account.playerName;
    submission.score = static_cast<int64_t>(score);
    submission.metadata = InputRules::CanonicalMetadata(metadata);
    submission.nowMs = clock.NowMs();
    submission.rise.perMinute = config.maxScoreRisePerMinute;
    // Capacity is given in minutes of rise: 60 a minute over 1440 minutes lets up to 86400 points
    // build up.
    submission.rise.capacity = config.maxScoreRisePerMinute * config.scoreRiseCapacityMinutes;
    submission.rise.accountCreatedAtMs = account.createdAtMs;
    // Both the account's flag and the server's setting are needed, so a test account left in the
    // storage gets no exemption on an ordinary server.
    submission.rise.exempt = account.isTest && config.allowTestAccounts;

    SubmitResult result = Guarded(log, "submit_score", [&] { return store.SubmitScore(submission); });
    // The account can be deleted between Authenticate and the write, so the store reports it
    // again.
    if (result.outcome == SubmitOutcome::NoAccount)
        throw ServiceError(ErrorCode::Unauthorized, "the account no longer exists");
    if (result.outcome == SubmitOutcome::RiseTooFast) {
        log.Warning("score_refused", {{"player", account.playerId},
                                      {"board", board},
                                      {"previous", result.previousScore},
                                      {"score", submission.score},
                                      {"allowance", std::floor(result.allowance)}});
        throw ServiceError(ErrorCode::ScoreRiseTooFast,
                           "score may rise by at most " +
                               std::to_string(static_cast<int64_t>(config.maxScoreRisePerMinute)) +
                               " a minute: refused a rise from " + std::to_string(result.previousScore) +
                               " to " + std::to_string(submission.score));
    }
    return Entry{account.playerId, account.playerName, result.rank, submission.score, submission.metadata};
}

// Authentication and limits apply even when the page then comes from the cache. The range checks
// also keep extreme offsets and sizes away from the store.
Page LeaderboardService::GetScores(const Caller& caller, const std::string& board, int64_t offset,
                                   int64_t limit) {
    accounts.Authenticate(caller);
    CheckBoard(board);
    if (offset < 0 || offset > config.maxOffset)
        throw ServiceError(ErrorCode::InvalidRequest,
                           "offset must be 0 to " + std::to_string(config.maxOffset));
    if (limit < 1 || limit > config.maxPageSize)
        throw ServiceError(ErrorCode::InvalidRequest,
                           "limit must be 1 to " + std::to_string(config.maxPageSize));
    return CachedPage(board, offset, limit);
}

// Returns a page that may be up to pageCacheMilliseconds old, so a score just added can be absent
// from it for that long. A setting of 0 bypasses the cache and its lock.
Page LeaderboardService::CachedPage(const std::string& board, int64_t offset, int64_t limit) {
    if (config.pageCacheMilliseconds <= 0)
        return Guarded(log, "get_page", [&] { return store.GetPage(board, offset, limit); });
    auto key = std::make_tuple(board, offset, limit);
    // Read before the fetch, so time spent in the store counts towards the page's age.
    int64_t now = clock.NowMs();
    {
        // The lock ends with this block and is not held during the store call, so a slow query
        // does not hold up other readers. Two callers missing the same key together both fetch,
        // and the later one overwrites the cached page.
        std::lock_guard lock(cacheMutex);
        auto it = pageCache.find(key);
        if (it != pageCache.end() && now - it->second.fetchedAtMs < config.pageCacheMilliseconds)
            return it->second.page;
    }
    Page page = Guarded(log, "get_page", [&] { return store.GetPage(board, offset, limit); });
    std::lock_guard lock(cacheMutex);
    // Offsets are many: a crawler walking them all must not grow the cache without bound.
    if (pageCache.size() >= 1024) pageCache.clear();
    pageCache[key] = CachedEntry{page, now};
    return page;
}

Entry LeaderboardService::GetPlayerScore(const Caller& caller, const std::string& board) {
    Account account = accounts.Authenticate(caller);
    CheckBoard(board);
    auto entry = Guarded(log, "get_entry", [&] { return store.GetEntry(board, account.playerId); });
    // Having no entry is an ordinary state for a new player, reported as NotFound just as an
    // unknown board is, but with its own message.
    if (!entry) throw ServiceError(ErrorCode::NotFound, "no score on this leaderboard yet");
    return *entry;
}

}  // namespace leaderboard
