#pragma once
// The rise rule of Records.h as arithmetic, shared by the engines that run it in C++. The Redis engine
// runs the same steps in its script; the engine tests hold both to the same results.
#include <algorithm>
#include <cstdint>

#include "server/core/Records.h"

namespace leaderboard {

struct RiseCheck {
    bool allowed = false;
    double available = 0;       // allowance at the time of the submission
    double allowanceAfter = 0;  // what is left once the rise is taken
};

// `hasEntry` false: the player's first score on the board; allowance and atMs are then ignored.
inline RiseCheck CheckRise(const RiseRule& rule, bool hasEntry, int64_t previous, double allowance,
                           int64_t atMs, int64_t score, int64_t nowMs) {
    if (!hasEntry) {
        previous = 0;
        allowance = rule.perMinute;
        atMs = rule.accountCreatedAtMs;
    }
    double elapsedMinutes = static_cast<double>(std::max<int64_t>(0, nowMs - atMs)) / 60000.0;
    RiseCheck check;
    check.available = std::min(rule.capacity, allowance + rule.perMinute * elapsedMinutes);
    double rise = static_cast<double>(std::max<int64_t>(0, score - previous));
    check.allowed = rule.exempt || rise <= check.available;
    check.allowanceAfter = rule.exempt ? check.available : check.available - rise;
    return check;
}

}  // namespace leaderboard
