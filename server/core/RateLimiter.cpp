/*
 * Buckets are refilled lazily, from the time elapsed when a key is next used, so no timer runs.
 * One mutex guards the whole table.
 */
#include "server/core/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace leaderboard {

RateLimiter::RateLimiter(const Clock& clock, RateLimit limit, size_t maxKeys)
    : clock(clock), limit(limit), maxKeys(maxKeys) {}

// If nowMs is behind atMs, nothing is added and atMs stays put, so the same interval is never
// credited twice.
void RateLimiter::Refill(Bucket& bucket, int64_t nowMs) const {
    double elapsed = std::max<int64_t>(0, nowMs - bucket.atMs) / 1000.0;
    bucket.tokens = std::min(limit.burst, bucket.tokens + elapsed * limit.perSecond);
    bucket.atMs = std::max(bucket.atMs, nowMs);
}

void RateLimiter::Prune(int64_t nowMs) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        Refill(it->second, nowMs);
        // A full bucket equals the one Take would create afresh, so erasing it changes no outcome.
        it = it->second.tokens >= limit.burst ? buckets.erase(it) : std::next(it);
    }
    // Every key still busy: forget them all rather than grow without bound.
    if (buckets.size() >= maxKeys) buckets.clear();
}

int RateLimiter::Take(const std::string& key, double cost) {
    int64_t now = clock.NowMs();
    std::lock_guard lock(mutex);
    auto it = buckets.find(key);
    if (it == buckets.end()) {
        if (buckets.size() >= maxKeys) Prune(now);
        it = buckets.emplace(key, Bucket{limit.burst, now}).first;
    }
    Bucket& bucket = it->second;
    Refill(bucket, now);
    if (bucket.tokens >= cost) {
        bucket.tokens -= cost;
        return 0;
    }
    // With 0.2 tokens, a cost of 1 and 0.5 per second, the wait is 1.6 seconds, returned as 2.
    double wait = (cost - bucket.tokens) / limit.perSecond;
    return std::max(1, static_cast<int>(std::ceil(wait)));
}

void RateLimiter::Refund(const std::string& key, double cost) {
    std::lock_guard lock(mutex);
    auto it = buckets.find(key);
    if (it != buckets.end()) it->second.tokens = std::min(limit.burst, it->second.tokens + cost);
}

}  // namespace leaderboard
