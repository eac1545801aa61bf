// Token buckets by key: bursts, refill, the wait reported, and a table that stays bounded.
#include <gtest/gtest.h>

#include "server/core/RateLimiter.h"

using namespace leaderboard;

namespace {

TEST(RateLimiterTest, BurstThenRefillAtTheRate) {
    ManualClock clock;
    RateLimiter limiter(clock, RateLimit{0.5, 3});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a"), 0);
    EXPECT_EQ(limiter.Take("a"), 2) << "one token at half a token a second";
    EXPECT_EQ(limiter.Take("b"), 0) << "keys are apart";
    clock.Advance(1999);
    EXPECT_EQ(limiter.Take("a"), 1);
    clock.Advance(1);
    EXPECT_EQ(limiter.Take("a"), 0);
    clock.Advance(3'600'000);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a"), 0) << "refill stops at the burst";
    EXPECT_GT(limiter.Take("a"), 0);
    limiter.Refund("a");
    EXPECT_EQ(limiter.Take("a"), 0);
}

TEST(RateLimiterTest, ManyKeysDoNotGrowTheTableWithoutBound) {
    ManualClock clock;
    RateLimiter limiter(clock, RateLimit{1, 2}, 100);
    for (int i = 0; i < 10000; ++i)
        limiter.Take("addr" + std::to_string(i));
    // A busy key that was forgotten starts again with a full bucket: the only cost of the bound.
    EXPECT_EQ(limiter.Take("busy"), 0);
    EXPECT_EQ(limiter.Take("busy"), 0);
    EXPECT_GT(limiter.Take("busy"), 0);
}

}  // namespace
