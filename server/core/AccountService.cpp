/*
 * Creates accounts and sessions and checks the tokens that callers present. Public calls pass the
 * per-address limit first, then input checks and narrower limits, and only then reach the store or
 * a costly password hash. Each successful sign-in or sign-up ends in StartSession. Later requests
 * go through FindLiveSession, and Authenticate adds the player's limit and the account lookup.
 * Secrets are stored as hashes, so a token or device credential is looked up by hashing it again.
 */
#include "server/core/AccountService.h"

#include <algorithm>

#include "server/core/InputRules.h"
#include "server/core/Secrets.h"
#include "server/core/ServiceError.h"
#include "server/core/StoreGuard.h"

namespace leaderboard {

namespace {

// A positive result from Take is the wait, which goes into the error for the client; zero lets the
// call continue.
void Limit(RateLimiter& limiter, const std::string& key, const char* what) {
    if (int wait = limiter.Take(key); wait > 0)
        throw ServiceError(ErrorCode::RateLimited, std::string("too many ") + what + "; retry later", wait);
}

}  // namespace

// The slot count is capped at 1024 because that is the semaphore's declared maximum, and a larger
// start value would break its precondition. A setting of 5000 gives 1024 slots.
AccountService::AccountService(Store& store, const ServiceConfig& config, const Clock& clock, Logger& log)
    : store(store),
      config(config),
      clock(clock),
      log(log),
      perAddress(clock, config.perAddress),
      perPlayer(clock, config.perPlayer),
      accountCreations(clock, config.accountCreationsPerAddress),
      passwordAttempts(clock, config.passwordAttemptsPerUser),
      hashSlots(std::make_unique<std::counting_semaphore<1024>>(
          std::min(config.maxConcurrentPasswordHashes, 1024))) {
    Secrets::Init();
}

void AccountService::AdmitAddress(const Caller& caller) {
    Limit(perAddress, caller.address, "requests");
}

// Waits for a free slot, which bounds how many of these memory-heavy hashes run at once. The slot
// is returned on failure too, or each exception would lower the limit for good.
std::string AccountService::HashPasswordBounded(const std::string& password) {
    hashSlots->acquire();
    try {
        std::string hash = Secrets::HashPassword(password, config.argon2OpsLimit, config.argon2MemLimitBytes);
        hashSlots->release();
        return hash;
    } catch (...) {
        hashSlots->release();
        throw;
    }
}

// Draws on the same slots as HashPasswordBounded, so sign-ups and sign-ins share one limit.
bool AccountService::VerifyPasswordBounded(const std::string& hash, const std::string& password) {
    hashSlots->acquire();
    bool ok = Secrets::VerifyPassword(hash, password);
    hashSlots->release();
    return ok;
}

// The plain token exists only in the result; the session keeps its hash. Expiry is held in
// milliseconds, so a lifetime of 3600 seconds adds 3600000 to now.
SignedIn AccountService::StartSession(const Account& account) {
    SignedIn result;
    result.playerId = account.playerId;
    result.playerName = account.playerName;
    result.token = Secrets::RandomToken();
    result.expiresInSeconds = config.tokenLifetimeSeconds;
    int64_t now = clock.NowMs();
    Session session{Secrets::HashSecret(result.token), account.playerId,
                    now + config.tokenLifetimeSeconds * 1000};
    Guarded(log, "create_session", [&] { store.CreateSession(session, config.maxSessionsPerPlayer, now); });
    return result;
}

// A credential signs in to an existing account, and an unknown one is an error, not a reason to
// create an account. An empty one asks for a new account, which also counts against the address's
// creation limit.
SignedIn AccountService::SignInAnonymously(const Caller& caller, const std::string& deviceCredential) {
    AdmitAddress(caller);
    if (!deviceCredential.empty()) {
        InputRules::CheckSecret(deviceCredential, "deviceCredential");
        std::string hash = Secrets::HashSecret(deviceCredential);
        auto account = Guarded(log, "find_device", [&] { return store.FindAccountByDevice(hash); });
        if (!account) {
            log.Warning("sign_in_failed", {{"kind", "anonymous"}, {"address", caller.address}});
            throw ServiceError(ErrorCode::InvalidCredentials, "unknown device credential");
        }
        log.Info("signed_in", {{"kind", "anonymous"}, {"player", account->playerId}});
        return StartSession(*account);
    }
    Limit(accountCreations, caller.address, "new accounts");
    Account account;
    account.playerId = Secrets::RandomHex(16);
    // Draws from 0 to 899999 give six digits, Player100000 to Player999999. The name is for
    // display; playerId identifies the account.
    account.playerName = "Player" + std::to_string(100000 + Secrets::RandomBelow(900000));
    std::string credential = Secrets::RandomToken();
    account.deviceHash = Secrets::HashSecret(credential);
    account.createdAtMs = clock.NowMs();
    if (!Guarded(log, "create_account", [&] { return store.CreateAccount(account); }))
        throw ServiceError(ErrorCode::StorageUnavailable, "could not create an account; try again", 1);
    log.Info("account_created", {{"kind", "anonymous"}, {"player", account.playerId}});
    SignedIn result = StartSession(account);
    // The only time the plain credential is handed out. The account holds just its hash, so the
    // client must keep it to sign in again.
    result.deviceCredential = credential;
    result.created = true;
    return result;
}

SignedIn AccountService::SignUp(const Caller& caller, const std::string& userName,
                                const std::string& password, bool testAccount) {
    AdmitAddress(caller);
    InputRules::CheckUserName(userName);
    InputRules::CheckPassword(password);
    // Checked before the next step because permitted test accounts skip the creation limit.
    if (testAccount && !config.allowTestAccounts)
        throw ServiceError(ErrorCode::TestAccountsDisabled,
                           "this server was not started with --allow-test-accounts");
    if (!testAccount) Limit(accountCreations, caller.address, "new accounts");
    Account account;
    account.userName = userName;
    account.userKey = InputRules::UserKey(userName);
    // Looking the name up first spares a password hash for a name already in use.
    if (Guarded(log, "find_user", [&] { return store.FindAccountByUserKey(account.userKey); }))
        throw ServiceError(ErrorCode::NameTaken, "that user name is taken");
    account.playerId = Secrets::RandomHex(16);
    account.playerName = userName;
    account.passwordHash = HashPasswordBounded(password);
    account.createdAtMs = clock.NowMs();
    account.isTest = testAccount;
    // Another sign-up can take the name while the password is being hashed, so the result of the
    // create decides, not the earlier lookup.
    if (!Guarded(log, "create_account", [&] { return store.CreateAccount(account); }))
        throw ServiceError(ErrorCode::NameTaken, "that user name is taken");
    log.Info("account_created", {{"kind", "password"}, {"player", account.playerId}, {"test", testAccount}});
    SignedIn result = StartSession(account);
    result.created = true;
    return result;
}

SignedIn AccountService::SignIn(const Caller& caller, const std::string& userName,
                                const std::string& password) {
    AdmitAddress(caller);
    InputRules::CheckUserName(userName);
    InputRules::CheckPassword(password);
    std::string userKey = InputRules::UserKey(userName);
    // Counted per user key before the lookup, so guesses at one name add up across addresses, and
    // unknown names are limited as well.
    Limit(passwordAttempts, userKey, "sign-in attempts for this user");
    auto account = Guarded(log, "find_user", [&] { return store.FindAccountByUserKey(userKey); });
    // Built once, by the first sign-in to get here, from a random password that is not kept. It
    // uses the same cost settings as real hashes.
    std::call_once(dummyOnce, [&] {
        dummyHash =
            Secrets::HashPassword(Secrets::RandomToken(), config.argon2OpsLimit, config.argon2MemLimitBytes);
    });
    // An unknown user still costs a full verification, so the response time says little about
    // whether the name exists. The final test on account makes that case fail whatever the hash
    // check returns.
    bool ok = VerifyPasswordBounded(account ? account->passwordHash : dummyHash, password) && account;
    if (!ok) {
        log.Warning("sign_in_failed", {{"kind", "password"}, {"user", userKey}, {"address", caller.address}});
        throw ServiceError(ErrorCode::InvalidCredentials, "wrong user name or password");
    }
    // A correct password gives the attempt back, so only failures use up the allowance. This comes
    // before the test-account refusal, which is not a wrong guess.
    passwordAttempts.Refund(userKey);
    if (account->isTest && !config.allowTestAccounts)
        throw ServiceError(ErrorCode::TestAccountsDisabled,
                           "this server was not started with --allow-test-accounts");
    log.Info("signed_in", {{"kind", "password"}, {"player", account->playerId}});
    return StartSession(*account);
}

Session AccountService::FindLiveSession(const Caller& caller) {
    AdmitAddress(caller);
    if (caller.token.empty()) throw ServiceError(ErrorCode::Unauthorized, "sign in first: no bearer token");
    try {
        InputRules::CheckSecret(caller.token, "token");
    } catch (const ServiceError&) {
        // Any format error in the token is reported as Unauthorized, so clients handle it like a
        // missing or revoked one.
        throw ServiceError(ErrorCode::Unauthorized, "malformed bearer token");
    }
    std::string hash = Secrets::HashSecret(caller.token);
    auto session = Guarded(log, "find_session", [&] { return store.FindSession(hash); });
    if (!session) throw ServiceError(ErrorCode::Unauthorized, "unknown or revoked token");
    // A session is already over at its exact expiry time: with expiry 5000 and now 5000 it is
    // refused. Expired sessions are deleted when someone presents them.
    if (session->expiresAtMs <= clock.NowMs()) {
        Guarded(log, "delete_session", [&] { store.DeleteSession(hash); });
        throw ServiceError(ErrorCode::Unauthorized, "token expired; sign in again");
    }
    return *session;
}

Account AccountService::Authenticate(const Caller& caller) {
    Session session = FindLiveSession(caller);
    // The player is known only once the session is found, so this limit cannot be applied earlier.
    Limit(perPlayer, session.playerId, "requests from this player");
    auto account = Guarded(log, "find_account", [&] { return store.FindAccount(session.playerId); });
    if (!account) throw ServiceError(ErrorCode::Unauthorized, "the account no longer exists");
    return *account;
}

void AccountService::SignOut(const Caller& caller) {
    // Skips Authenticate on purpose of need: ending a session requires neither the account record
    // nor room in the player's request limit.
    Session session = FindLiveSession(caller);
    Guarded(log, "delete_session", [&] { store.DeleteSession(session.tokenHash); });
    log.Info("signed_out", {{"player", session.playerId}});
}

void AccountService::DeleteAccount(const Caller& caller) {
    // The id comes from the caller's own session, so a caller can delete only the account they are
    // signed in to.
    Account account = Authenticate(caller);
    Guarded(log, "delete_account", [&] { store.DeleteAccount(account.playerId, config.boards); });
    log.Info("account_deleted", {{"player", account.playerId}});
}

}  // namespace leaderboard
