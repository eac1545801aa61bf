#pragma once
// What the leaderboard and sign-in service hands back, and how a call can fail.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int32_t rank = 0;  // 1-based
    double score = 0.0;
    std::optional<std::string> metadata;  // the JSON object text pushed with the score
};

struct LeaderboardPage {
    int32_t limit = 0;
    int32_t total = 0;  // entries on the board
    std::vector<LeaderboardEntry> results;
};

enum class OnlineErrorKind {
    Network,         // the service could not be reached or did not answer in time
    Authentication,  // signed out, a refused token, wrong credentials
    Request,         // the service refused the request (bad input, a limit, a missing entry)
    Abandoned,       // the client shut down before the call ran
};

struct OnlineError {
    OnlineErrorKind kind = OnlineErrorKind::Network;
    std::string code;     // the service's error code ("score_rise_too_fast"); empty when none
    std::string message;  // for the log; never holds a credential

    std::string Text() const;
};

// The outcome of one call: a value, or why there is none.
template <class T = std::monostate>
struct Online {
    std::optional<T> value;
    std::optional<OnlineError> error;

    bool ok() const { return !error.has_value(); }
    static Online Success(T v) { return Online{std::move(v), std::nullopt}; }
    static Online Failure(OnlineError e) { return Online{std::nullopt, std::move(e)}; }
};

// A session as the service hands it out.
struct SignedInPlayer {
    std::string playerId;
    std::string playerName;
    std::string token;
    std::string deviceCredential;  // only when an anonymous sign-in made a new account
};

// Thrown by backends on the worker thread; the client turns it into an Online failure.
class OnlineFailure : public std::runtime_error {
public:
    explicit OnlineFailure(OnlineError e) : std::runtime_error(e.message), error(std::move(e)) {}
    OnlineError error;
};
