/*
 * Queues leaderboard and sign-in calls to one worker thread and answers each through a future.
 * Enqueue wraps the work in a job that fulfils its promise, Work takes the jobs in order, and the
 * job calls the backend there. The session is changed only by jobs on the worker but read by other
 * threads, so both sides take the mutex, which is never held during a backend call. Score calls go
 * through WithSession, which can renew an anonymous session once. The destructor answers the jobs
 * still queued and aborts the running one before it joins the worker.
 */
#include "platform/services/LeaderboardClient.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/runtime/Log.h"
#include "platform/services/CredentialFile.h"

// The code follows the message in brackets, as in "not signed in (unauthorized)"; without a code
// the message stands alone.
std::string OnlineError::Text() const {
    return code.empty() ? message : fmt::format("{} ({})", message, code);
}

namespace {
OnlineError NotSignedIn() {
    return {OnlineErrorKind::Authentication, "unauthorized", "not signed in"};
}
}  // namespace

// The backend must not be null, since its description is read at once. The thread starts in the
// body, when every member it uses has been built.
LeaderboardClient::LeaderboardClient(std::unique_ptr<LeaderboardBackend> b, std::filesystem::path file)
    : backend(std::move(b)), description(backend->Describe()), credentialFile(std::move(file)) {
    worker = std::thread([this] { Work(); });
}

LeaderboardClient::~LeaderboardClient() {
    std::deque<Job> left;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        // Taking the queue under the lock that sets stopping leaves each job with one owner: the
        // worker starts no more of them, and Enqueue adds none.
        left.swap(jobs);
    }
    wake.notify_all();
    for (Job& job : left)
        job.abandon();
    // A call that had not reached its socket yet when Abort ran would not see it (nor would a retry after
    // it), so abort again until the worker has returned.
    {
        std::unique_lock lock(mutex);
        while (!workerDone) {
            // The mutex is released around Abort because the worker needs it to finish its job and
            // set workerDone.
            lock.unlock();
            backend->Abort();
            lock.lock();
            // Wakes as soon as the worker reports its end, or after 20 ms to abort once more.
            idle.wait_for(lock, std::chrono::milliseconds(20), [this] { return workerDone; });
        }
    }
    worker.join();
}

void LeaderboardClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            // Stopping wakes the worker even while calls are held; otherwise destroying a held
            // client would wait forever.
            wake.wait(lock, [this] { return stopping || (!held && !jobs.empty()); });
            if (stopping) {
                // Set under the lock and announced on idle, where the destructor waits for it.
                workerDone = true;
                idle.notify_all();
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
            // Counted under the same lock that removed the job, so Pending and the idle waits
            // never see the call missing from both the queue and the count.
            ++running;
        }
        // Runs without the lock because the job locks the same non-recursive mutex to read or
        // replace the session. The future is answered in here, so Pending may still count a call
        // for a moment after its future is ready.
        job.run();
        std::lock_guard lock(mutex);
        --running;
        if (running == 0 && jobs.empty()) idle.notify_all();
    }
}

// Packs the work into a job with two endings, run and abandon, of which exactly one may be called,
// since a promise takes a value only once. The promise is shared because both endings use it and
// std::function needs copyable captures.
template <class T>
std::future<Online<T>> LeaderboardClient::Enqueue(std::function<T()> work) {
    auto promise = std::make_shared<std::promise<Online<T>>>();
    std::future<Online<T>> future = promise->get_future();
    Job job;
    job.run = [promise, work = std::move(work)] {
        Online<T> outcome;
        try {
            outcome = Online<T>::Success(work());
        } catch (const OnlineFailure& failure) {
            // Failures travel as values inside the outcome, so getting the future's result does
            // not rethrow them and the worker goes on to the next job.
            outcome = Online<T>::Failure(failure.error);
        } catch (const std::exception& e) {
            outcome = Online<T>::Failure({OnlineErrorKind::Request, "", e.what()});
        }
        promise->set_value(std::move(outcome));
    };
    job.abandon = [promise] {
        promise->set_value(Online<T>::Failure({OnlineErrorKind::Abandoned, "", "the game is shutting down"}));
    };
    {
        std::lock_guard lock(mutex);
        if (!stopping) {
            jobs.push_back(std::move(job));
            // A moved-from std::function may still hold something, so it is cleared by hand.
            // Below, a set abandon means the job was not queued because the client is stopping,
            // and its future is answered at once.
            job.abandon = nullptr;
        }
    }
    if (job.abandon)
        job.abandon();
    else
        wake.notify_one();
    return future;
}

bool LeaderboardClient::IsSignedIn() const {
    std::lock_guard lock(mutex);
    return !session.token.empty();
}
std::string LeaderboardClient::PlayerId() const {
    std::lock_guard lock(mutex);
    return session.playerId;
}
std::string LeaderboardClient::PlayerName() const {
    std::lock_guard lock(mutex);
    return session.playerName;
}
// Waiting jobs plus the one the worker has taken, read under one lock so that the two numbers
// belong together.
int LeaderboardClient::Pending() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(jobs.size()) + running;
}

void LeaderboardClient::HoldCalls() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return stopping || (jobs.empty() && running == 0); });
    // The lock is still held from the finished wait, so no job can start between the queue running
    // dry and the hold taking effect.
    held = true;
}

void LeaderboardClient::RunHeldCalls() {
    std::unique_lock lock(mutex);
    held = false;
    wake.notify_all();
    // Waits for the whole queue to empty, which includes calls added by other threads in the
    // meantime.
    idle.wait(lock, [this] { return stopping || (jobs.empty() && running == 0); });
}

// Replaces the session as a whole under the lock, so a reader never sees one player's token with
// another's name.
void LeaderboardClient::Adopt(const SignedInPlayer& player, bool anonymous) {
    std::lock_guard lock(mutex);
    session = {player.token, player.playerId, player.playerName, anonymous};
}

// Returns a copy, so the backend call can use the token after the lock is released.
std::string LeaderboardClient::TokenOrThrow() const {
    std::lock_guard lock(mutex);
    if (session.token.empty()) throw OnlineFailure(NotSignedIn());
    return session.token;
}

// Signs in with the stored credential, or with an empty one, which makes a new account. It throws
// on failure and leaves the earlier session as it was.
void LeaderboardClient::SignInAnonymouslyNow() {
    std::optional<std::string> credential =
        credentialFile.empty() ? memoryCredential : CredentialFile::Read(credentialFile, description);
    SignedInPlayer player;
    try {
        player = backend->SignInAnonymously(credential.value_or(""));
    } catch (const OnlineFailure& failure) {
        // The service no longer knows this device (its storage was reset): the scores live on the device and
        // are pushed again, so a new account loses nothing, while keeping the dead key would lock us out.
        if (!credential || failure.error.code != "invalid_credentials") throw;
        Log::Warning("[leaderboard] {} no longer knows this device; signing in as a new player", description);
        player = backend->SignInAnonymously("");
    }
    // An answer without a credential leaves the stored one in place.
    if (!player.deviceCredential.empty()) {
        // A new account: its credential is its only key, so it is kept before anything else happens.
        memoryCredential = player.deviceCredential;
        if (!credentialFile.empty())
            CredentialFile::Write(credentialFile, description, player.deviceCredential);
    }
    // Adopted last, so a failure while signing in or storing the credential does not leave a new
    // session behind.
    Adopt(player, true);
}

// Runs a call with the current token and, for an anonymous session refused as Authentication,
// signs in again and runs it a second time. A second refusal goes to the caller, so there is no
// loop. Named accounts are not renewed, because their password is not kept.
template <class T>
T LeaderboardClient::WithSession(const std::function<T(const std::string& token)>& call) {
    const std::string token = TokenOrThrow();
    bool anonymous;
    {
        // Token and flag are read under separate locks yet belong together, since only jobs on
        // this thread change the session.
        std::lock_guard lock(mutex);
        anonymous = session.anonymous;
    }
    try {
        return call(token);
    } catch (const OnlineFailure& failure) {
        if (failure.error.kind != OnlineErrorKind::Authentication || !anonymous) throw;
    }
    // The session ran out; the device credential opens a new one.
    SignInAnonymouslyNow();
    // Reads the token again because the sign-in has just replaced it.
    return call(TokenOrThrow());
}

std::future<Online<>> LeaderboardClient::InitializeAsync() {
    // The empty job succeeds when its turn comes, and the queue's order makes that the sign that
    // earlier calls have run.
    return Enqueue<std::monostate>([] { return std::monostate{}; });
}

std::future<Online<>> LeaderboardClient::SignInAnonymouslyAsync() {
    return Enqueue<std::monostate>([this] {
        SignInAnonymouslyNow();
        return std::monostate{};
    });
}

std::future<Online<>> LeaderboardClient::SignUpAsync(std::string userName, std::string password,
                                                     bool testAccount) {
    return Enqueue<std::monostate>(
        [this, userName = std::move(userName), password = std::move(password), testAccount] {
            // Adopted as not anonymous, so WithSession will not swap this account for the device's
            // own when the token expires. The stored device credential is not touched.
            Adopt(backend->SignUp(userName, password, testAccount), false);
            return std::monostate{};
        });
}

std::future<Online<>> LeaderboardClient::SignInAsync(std::string userName, std::string password) {
    return Enqueue<std::monostate>([this, userName = std::move(userName), password = std::move(password)] {
        Adopt(backend->SignIn(userName, password), false);
        return std::monostate{};
    });
}

std::future<Online<>> LeaderboardClient::SignOutAsync() {
    return Enqueue<std::monostate>([this] {
        std::string token;
        {
            std::lock_guard lock(mutex);
            // The token is moved out before the session is cleared, as the backend still needs it.
            // If that call fails, the future reports it but the player stays signed out here; with
            // no token there is no call and the job succeeds.
            token.swap(session.token);
            session = {};
        }
        // Signed out here whatever the service says: a lost network must not keep a dead session.
        if (!token.empty()) backend->SignOut(token);
        return std::monostate{};
    });
}

std::future<Online<>> LeaderboardClient::DeleteAccountAsync() {
    return Enqueue<std::monostate>([this] {
        bool anonymous;
        {
            std::lock_guard lock(mutex);
            anonymous = session.anonymous;
        }
        // Throws when nobody is signed in or the service refuses, and then both the session and
        // the credential are kept.
        backend->DeleteAccount(TokenOrThrow());
        {
            std::lock_guard lock(mutex);
            session = {};
        }
        // Only an anonymous account owns the device credential. Deleting a named one leaves it, so
        // the device can still return to its anonymous account.
        if (anonymous) {
            memoryCredential.reset();
            if (!credentialFile.empty()) CredentialFile::Write(credentialFile, description, std::nullopt);
        }
        return std::monostate{};
    });
}

std::future<Online<LeaderboardEntry>> LeaderboardClient::AddScoreAsync(std::string board, double score,
                                                                       std::string metadataJson) {
    // The outer lambda owns its arguments because it runs after this method has returned. The
    // inner one may refer to them, since it runs within the outer, and a retry sends the same
    // values.
    return Enqueue<LeaderboardEntry>(
        [this, board = std::move(board), score, metadataJson = std::move(metadataJson)] {
            return WithSession<LeaderboardEntry>([&](const std::string& token) {
                return backend->AddScore(token, board, score, metadataJson);
            });
        });
}

std::future<Online<LeaderboardPage>> LeaderboardClient::GetScoresAsync(std::string board, int offset,
                                                                       int limit) {
    return Enqueue<LeaderboardPage>([this, board = std::move(board), offset, limit] {
        return WithSession<LeaderboardPage>(
            [&](const std::string& token) { return backend->GetScores(token, board, offset, limit); });
    });
}

std::future<Online<std::optional<LeaderboardEntry>>> LeaderboardClient::GetPlayerScoreAsync(
    std::string board) {
    // An empty optional is a successful outcome here, so callers must test for failure and for a
    // missing entry separately.
    return Enqueue<std::optional<LeaderboardEntry>>([this, board = std::move(board)] {
        return WithSession<std::optional<LeaderboardEntry>>(
            [&](const std::string& token) { return backend->GetPlayerScore(token, board); });
    });
}
