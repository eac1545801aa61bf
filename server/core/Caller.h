#pragma once
// Who is asking: the client's address (for per-address limits) and the bearer token it sent, if any.
#include <string>

namespace leaderboard {

struct Caller {
    std::string address;
    std::string token;
};

}  // namespace leaderboard
