/*
 * Turns each refusal code into fixed text that goes on the wire and into logs, so a client can
 * branch on it: RateLimited gives rate_limited. The results are string literals, so callers may
 * keep the pointer.
 */
#include "server/core/ServiceError.h"

namespace leaderboard {

const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest:
            return "invalid_request";
        case ErrorCode::Unauthorized:
            return "unauthorized";
        case ErrorCode::InvalidCredentials:
            return "invalid_credentials";
        case ErrorCode::NameTaken:
            return "name_taken";
        case ErrorCode::NotFound:
            return "not_found";
        case ErrorCode::ScoreRejected:
            return "score_rejected";
        case ErrorCode::ScoreRiseTooFast:
            return "score_rise_too_fast";
        case ErrorCode::RateLimited:
            return "rate_limited";
        case ErrorCode::TestAccountsDisabled:
            return "test_accounts_disabled";
        case ErrorCode::PayloadTooLarge:
            return "payload_too_large";
        case ErrorCode::StorageUnavailable:
            return "storage_unavailable";
    }
    // Reached only by a value with no case above; the caller still gets a usable string.
    return "error";
}

}  // namespace leaderboard
