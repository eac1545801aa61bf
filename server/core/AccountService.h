#pragma once
// Accounts and sessions: anonymous sign-in by a device credential the client keeps, sign-up and sign-in
// with user name and password, sign-out, deletion of one's own account, and the check of a bearer token
// every other request starts with.
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>

#include "server/core/Caller.h"
#include "server/core/Clock.h"
#include "server/core/Logger.h"
#include "server/core/RateLimiter.h"
#include "server/core/Records.h"
#include "server/core/ServiceConfig.h"
#include "server/core/Store.h"

namespace leaderboard {

struct SignedIn {
    std::string playerId;
    std::string playerName;
    std::string token;
    int64_t expiresInSeconds = 0;
    std::string deviceCredential;  // only when an anonymous sign-in made a new account
    bool created = false;
};

class AccountService {
public:
    AccountService(Store& store, const ServiceConfig& config, const Clock& clock, Logger& log);

    // No credential: a new anonymous account and its credential. A credential: that account.
    SignedIn SignInAnonymously(const Caller& caller, const std::string& deviceCredential);
    SignedIn SignUp(const Caller& caller, const std::string& userName, const std::string& password,
                    bool testAccount);
    SignedIn SignIn(const Caller& caller, const std::string& userName, const std::string& password);
    // Ends the caller's session; the account and its device credential stay.
    void SignOut(const Caller& caller);
    // Deletes the caller's own account with its sessions and entries.
    void DeleteAccount(const Caller& caller);
    // The account behind the caller's token, after the per-address and per-player limits. Throws
    // Unauthorized for a missing, unknown or expired token or a deleted account.
    Account Authenticate(const Caller& caller);
    // The per-address limit alone, for requests that carry no token.
    void AdmitAddress(const Caller& caller);

private:
    SignedIn StartSession(const Account& account);
    std::string HashPasswordBounded(const std::string& password);
    bool VerifyPasswordBounded(const std::string& hash, const std::string& password);
    Session FindLiveSession(const Caller& caller);

    Store& store;
    const ServiceConfig& config;
    const Clock& clock;
    Logger& log;
    RateLimiter perAddress;
    RateLimiter perPlayer;
    RateLimiter accountCreations;
    RateLimiter passwordAttempts;
    // Argon2id takes tens of megabytes a hash: a bounded number run at once.
    std::unique_ptr<std::counting_semaphore<1024>> hashSlots;
    // Checked against when the user name is unknown, so a sign-in takes as long either way.
    std::once_flag dummyOnce;
    std::string dummyHash;
};

}  // namespace leaderboard
