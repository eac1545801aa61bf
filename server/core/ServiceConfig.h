#pragma once
// Every setting of the service, with the defaults a public deployment should run with. Loaded from a JSON
// file (--config); command-line flags override it.
#include <cstdint>
#include <string>
#include <vector>

namespace leaderboard {

struct RateLimit {
    double perSecond = 0;  // refill rate
    double burst = 0;      // bucket size
};

struct ServiceConfig {
    // Transport and storage.
    std::string listen = "127.0.0.1:8080";
    std::string db = "brawnix-leaderboard.db";
    std::string redis;  // redis://[:password@]host:port[/db]; when set, Redis is the storage
    int threads = 64;
    int64_t maxBodyBytes = 8192;
    int readTimeoutSeconds = 5;
    bool trustForwardedFor = false;  // take the client address from X-Forwarded-For sent by a loopback proxy
    std::string sqliteSynchronous = "NORMAL";

    // Leaderboards.
    std::vector<std::string> boards = {"IO", "BattleRoyal", "Slapking"};
    int64_t maxPageSize = 100;
    // Pages are served from memory for this long: the rankings screens of every player read the same few
    // pages, and half a second of staleness is not seen. 0 turns it off.
    int64_t pageCacheMilliseconds = 500;
    int64_t maxOffset = 100000;
    int64_t maxScore = 1'000'000'000;
    double maxScoreRisePerMinute = 60;
    double scoreRiseCapacityMinutes = 1440;  // the most allowance a player can save up, in minutes of rise

    // Accounts.
    int64_t tokenLifetimeSeconds = 86400;
    int maxSessionsPerPlayer = 10;
    bool allowTestAccounts = false;
    // Argon2id cost of a password hash; moderate, as one hash runs per sign-up and password sign-in.
    uint64_t argon2OpsLimit = 2;
    uint64_t argon2MemLimitBytes = 19 * 1024 * 1024;
    int maxConcurrentPasswordHashes = 4;

    // Rate limits.
    RateLimit perAddress{100, 200};
    RateLimit perPlayer{20, 40};
    RateLimit accountCreationsPerAddress{10.0 / 60, 20};
    RateLimit passwordAttemptsPerUser{10.0 / 60, 10};

    // Throws std::runtime_error naming the key for an unknown key or a value of the wrong type.
    static ServiceConfig FromJsonText(const std::string& text);
    static ServiceConfig FromFile(const std::string& path);
    // Throws std::runtime_error when a value is out of range.
    void Validate() const;
};

}  // namespace leaderboard
