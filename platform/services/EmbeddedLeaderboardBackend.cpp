/*
 * Runs the leaderboard services in the game's own process and translates between their types and
 * the game's. A call goes through Open, which builds the shared Core on first use, then into the
 * account or leaderboard service, and the answer is converted by PlayerOf or EntryOf. Service and
 * store exceptions leave as OnlineFailure, so callers handle one failure type whichever backend
 * they use. The Core stays alive until the backend is destroyed, and nothing here takes a lock, so
 * calls must come one at a time.
 */
#include "platform/services/EmbeddedLeaderboardBackend.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "server/core/AccountService.h"
#include "server/core/Clock.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/core/ServiceConfig.h"
#include "server/core/ServiceError.h"
#include "server/storage/SqliteStore.h"

namespace {

// Every call comes from this device; the per-address limits see one address.
const leaderboard::Caller kDevice{"127.0.0.1", ""};

// Builds the settings for a single local user and validates them before any service is constructed
// with them.
leaderboard::ServiceConfig EmbeddedConfig(const std::vector<std::string>& boards) {
    leaderboard::ServiceConfig config;
    config.boards = boards;
    config.allowTestAccounts = true;
    config.pageCacheMilliseconds = 0;  // one reader: a page must show the push just made
    // With the permitted rise equal to the largest score, a jump from 0 straight to
    // config.maxScore stays within this setting.
    config.maxScoreRisePerMinute = static_cast<double>(config.maxScore);
    config.perAddress = {1000, 2000};
    config.accountCreationsPerAddress = {10, 200};
    // Its only passwords are the developer's test accounts, whose one password is a setting beside this
    // file: a costly hash would protect nothing and make filling a board take minutes.
    config.argon2OpsLimit = 1;
    config.argon2MemLimitBytes = 1024 * 1024;
    config.Validate();
    return config;
}

// Pairs the fixed device address with a session token, for calls that act for a signed-in player.
// The sign-in calls pass kDevice itself, whose token is empty.
leaderboard::Caller As(const std::string& token) {
    return {kDevice.address, token};
}

// Only the two credential codes become Authentication, the kind on which LeaderboardClient renews
// an anonymous session; other codes become Request. The code's name travels along because the
// client also compares that text.
[[noreturn]] void Rethrow(const leaderboard::ServiceError& e) {
    using leaderboard::ErrorCode;
    const bool auth = e.code == ErrorCode::Unauthorized || e.code == ErrorCode::InvalidCredentials;
    throw OnlineFailure(OnlineError{auth ? OnlineErrorKind::Authentication : OnlineErrorKind::Request,
                                    leaderboard::ErrorCodeName(e.code), e.what()});
}

// Runs one service call and converts the two exception types the services' callers are expected to
// handle. Other exceptions pass through unchanged, and LeaderboardClient's job wrapper turns those
// derived from std::exception into a Request failure.
template <class F>
auto Call(F&& f) {
    try {
        return f();
    } catch (const leaderboard::ServiceError& e) {
        Rethrow(e);
    } catch (const leaderboard::StoreError& e) {
        throw OnlineFailure(OnlineError{OnlineErrorKind::Request, "storage_unavailable", e.what()});
    }
}

SignedInPlayer PlayerOf(const leaderboard::SignedIn& in) {
    return {in.playerId, in.playerName, in.token, in.deviceCredential};
}

// Narrows the service's rank to 32 bits and widens its score to double, the types the game's
// record uses.
LeaderboardEntry EntryOf(const leaderboard::Entry& entry) {
    LeaderboardEntry out{entry.playerId, entry.playerName, static_cast<int32_t>(entry.rank),
                         static_cast<double>(entry.score), std::nullopt};
    // Empty metadata text becomes no value, so a reader tests the optional and never has to parse
    // an empty string.
    if (!entry.metadata.empty()) out.metadata = entry.metadata;
    return out;
}

}  // namespace

// Members are built in declaration order, and the two services are constructed from the store,
// config, clock and log, so those must stay declared above them. Destruction runs in reverse,
// which ends the services before the store.
struct EmbeddedLeaderboardBackend::Core {
    leaderboard::ServiceConfig config;
    leaderboard::SystemClock clock;
    leaderboard::Logger log{[](const std::string& line) { Log::Debug("[leaderboard] {}", line); }};
    leaderboard::SqliteStore store;
    leaderboard::AccountService accounts{store, config, clock, log};
    leaderboard::LeaderboardService leaderboards{store, accounts, config, clock, log};

    Core(const Options& options)
        : config(EmbeddedConfig(options.boards)),
          store(leaderboard::SqliteStore::Options{options.database.string(), "NORMAL", 2}) {}
};

// Only keeps the options; the database is not touched until a call reaches Open.
EmbeddedLeaderboardBackend::EmbeddedLeaderboardBackend(Options o) : options(std::move(o)) {}
// Defaulted here, where Core is complete, because unique_ptr needs the full type to delete it.
EmbeddedLeaderboardBackend::~EmbeddedLeaderboardBackend() = default;

// Returns the one Core, creating it on the first call. An empty path is refused on each call,
// before any attempt to create a file.
EmbeddedLeaderboardBackend::Core& EmbeddedLeaderboardBackend::Open() {
    if (core) return *core;
    if (options.database.empty())
        throw OnlineFailure(OnlineError{OnlineErrorKind::Request, "storage_unavailable",
                                        "no save folder holds the rankings"});
    try {
        // If the constructor throws, core stays null, so the next call tries to open the file
        // again instead of using a half-built Core.
        core = std::make_unique<Core>(options);
    } catch (const std::exception& e) {
        throw OnlineFailure(OnlineError{OnlineErrorKind::Request, "storage_unavailable",
                                        "cannot open " + options.database.string() + ": " + e.what()});
    }
    return *core;
}

SignedInPlayer EmbeddedLeaderboardBackend::SignInAnonymously(const std::string& deviceCredential) {
    Core& c = Open();
    return Call([&] { return PlayerOf(c.accounts.SignInAnonymously(kDevice, deviceCredential)); });
}

SignedInPlayer EmbeddedLeaderboardBackend::SignUp(const std::string& userName, const std::string& password,
                                                  bool testAccount) {
    Core& c = Open();
    return Call([&] { return PlayerOf(c.accounts.SignUp(kDevice, userName, password, testAccount)); });
}

SignedInPlayer EmbeddedLeaderboardBackend::SignIn(const std::string& userName, const std::string& password) {
    Core& c = Open();
    return Call([&] { return PlayerOf(c.accounts.SignIn(kDevice, userName, password)); });
}

void EmbeddedLeaderboardBackend::SignOut(const std::string& token) {
    Core& c = Open();
    Call([&] {
        c.accounts.SignOut(As(token));
        return 0;
    });
}

void EmbeddedLeaderboardBackend::DeleteAccount(const std::string& token) {
    Core& c = Open();
    Call([&] {
        c.accounts.DeleteAccount(As(token));
        return 0;
    });
}

LeaderboardEntry EmbeddedLeaderboardBackend::AddScore(const std::string& token, const std::string& board,
                                                      double score, const std::string& metadataJson) {
    Core& c = Open();
    // Parsing with exceptions off yields a discarded value for malformed text. That is not an
    // object either, so "{" and "[1]" both end in the same invalid_request failure before the
    // service is called.
    nlohmann::json metadata = nlohmann::json::parse(metadataJson, nullptr, false);
    if (!metadata.is_object())
        throw OnlineFailure(
            OnlineError{OnlineErrorKind::Request, "invalid_request", "the metadata is not a JSON object"});
    return Call([&] { return EntryOf(c.leaderboards.AddScore(As(token), board, score, metadata)); });
}

LeaderboardPage EmbeddedLeaderboardBackend::GetScores(const std::string& token, const std::string& board,
                                                      int offset, int limit) {
    Core& c = Open();
    return Call([&] {
        leaderboard::Page page = c.leaderboards.GetScores(As(token), board, offset, limit);
        // Limit and total are taken from the service's page, not from the arguments, so the caller
        // sees the values the service applied.
        LeaderboardPage out{static_cast<int32_t>(page.limit), static_cast<int32_t>(page.total), {}};
        for (const leaderboard::Entry& entry : page.results)
            out.results.push_back(EntryOf(entry));
        return out;
    });
}

// Has its own handlers in place of Call because NotFound is an ordinary answer here. It must be
// picked out before Rethrow would turn it into a failure; other codes still go that way.
std::optional<LeaderboardEntry> EmbeddedLeaderboardBackend::GetPlayerScore(const std::string& token,
                                                                           const std::string& board) {
    Core& c = Open();
    try {
        return EntryOf(c.leaderboards.GetPlayerScore(As(token), board));
    } catch (const leaderboard::ServiceError& e) {
        if (e.code == leaderboard::ErrorCode::NotFound) return std::nullopt;
        Rethrow(e);
    } catch (const leaderboard::StoreError& e) {
        throw OnlineFailure(OnlineError{OnlineErrorKind::Request, "storage_unavailable", e.what()});
    }
}
