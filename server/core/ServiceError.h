#pragma once
// The one way the service refuses a request: a code the client can branch on, a message a person can
// read, and for rate limits the seconds to wait.
#include <stdexcept>
#include <string>

namespace leaderboard {

enum class ErrorCode {
    InvalidRequest,        // malformed or out-of-bounds input
    Unauthorized,          // no token, unknown token, expired token, deleted account
    InvalidCredentials,    // wrong user name, password or device credential
    NameTaken,             // sign-up with a user name already in use
    NotFound,              // no such leaderboard, or no entry for the player
    ScoreRejected,         // not a whole, finite, non-negative score within the maximum
    ScoreRiseTooFast,      // the score rose more than the configured amount per minute allows
    RateLimited,           // too many requests; retryAfterSeconds says when to come back
    TestAccountsDisabled,  // test accounts on a server not started for them
    PayloadTooLarge,       // body over the configured size
    StorageUnavailable,    // the storage engine failed
};

// Stable text for the code, used on the wire and in logs.
const char* ErrorCodeName(ErrorCode code);

class ServiceError : public std::runtime_error {
public:
    ServiceError(ErrorCode code, const std::string& message, int retryAfterSeconds = 0)
        : std::runtime_error(message), code(code), retryAfterSeconds(retryAfterSeconds) {}
    ErrorCode code;
    int retryAfterSeconds;
};

// A failure inside a storage engine (connection lost, disk full, corrupt file). The services turn it into
// StorageUnavailable after logging it.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace leaderboard
