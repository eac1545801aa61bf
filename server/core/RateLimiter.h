#pragma once
// Token buckets by key (an address, a player, a user name), in memory. Idle buckets are dropped once
// full again, so the table stays as large as the set of recently active keys.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/core/Clock.h"
#include "server/core/ServiceConfig.h"

namespace leaderboard {

class RateLimiter {
public:
    RateLimiter(const Clock& clock, RateLimit limit, size_t maxKeys = 100000);
    // Takes `cost` tokens from the key's bucket. When there are not enough, takes nothing and returns the
    // whole seconds until there will be (at least 1); otherwise 0.
    int Take(const std::string& key, double cost = 1);
    // Returns tokens taken for an attempt that turned out not to count.
    void Refund(const std::string& key, double cost = 1);

private:
    struct Bucket {
        double tokens;
        int64_t atMs;
    };
    void Refill(Bucket& bucket, int64_t nowMs) const;
    void Prune(int64_t nowMs);

    const Clock& clock;
    RateLimit limit;
    size_t maxKeys;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace leaderboard
