#pragma once
// The records the services and the storage engines exchange.
#include <cstdint>
#include <string>
#include <vector>

namespace leaderboard {

struct Account {
    std::string playerId;
    std::string playerName;
    std::string userName;      // empty for an anonymous account
    std::string userKey;       // the user name folded to lower case: user names are unique regardless of case
    std::string passwordHash;  // Argon2id string; empty for an anonymous account
    std::string deviceHash;    // hash of the device credential; empty for a user-name account
    int64_t createdAtMs = 0;
    bool isTest = false;
};

struct Session {
    std::string tokenHash;  // only the hash is stored, so a copy of the storage holds no live token
    std::string playerId;
    int64_t expiresAtMs = 0;
};

// One leaderboard entry as the clients read it.
struct Entry {
    std::string playerId;
    std::string playerName;
    int64_t rank = 0;  // 1-based
    int64_t score = 0;
    std::string metadata;  // JSON object text, stored and returned verbatim
};

struct Page {
    int64_t limit = 0;
    int64_t total = 0;  // entries on the board
    std::vector<Entry> results;
};

// How far a score may rise: a bucket of allowance per player and board, refilled at perMinute and holding
// at most capacity. A player's first entry starts with one minute's worth, refilled since the account
// was made. Storage engines apply the rule atomically with the write.
struct RiseRule {
    double perMinute = 60;
    double capacity = 86400;
    int64_t accountCreatedAtMs = 0;
    bool exempt = false;  // test accounts on a server started for them
};

struct ScoreSubmission {
    std::string board;
    std::string playerId;
    std::string playerName;  // copied onto the entry by engines that cannot join on the account
    int64_t score = 0;
    std::string metadata;
    int64_t nowMs = 0;
    RiseRule rise;
};

enum class SubmitOutcome { Stored, RiseTooFast, NoAccount };

struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::Stored;
    int64_t previousScore = 0;  // 0 when the player had no entry
    double allowance = 0;       // what the rise could have been, when refused
    int64_t rank = 0;           // the entry's rank once stored
};

}  // namespace leaderboard
