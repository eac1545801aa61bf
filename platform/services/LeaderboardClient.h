#pragma once
// The game's one way to the leaderboard and sign-in service, whichever backend serves it. Every call is
// queued to one worker thread and answers with a future the main thread polls (a routine awaits it once a
// frame); nothing here ever blocks the caller. Calls run in the order they were made.
//
// The anonymous account's device credential is the only key to it: it is kept in a file only the user can
// read, by the service it belongs to, and never logged. An anonymous session whose token the service no
// longer takes (expired) is signed in again with that credential and the call retried once.
//
// Destroying the client abandons the queued calls (their futures answer Abandoned), ends the call in
// flight and joins the worker.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/LeaderboardBackend.h"
#include "platform/services/LeaderboardRecords.h"

class LeaderboardClient {
public:
    // `credentialFile`: where device credentials are kept; empty keeps them for this run only.
    LeaderboardClient(std::unique_ptr<LeaderboardBackend> backend, std::filesystem::path credentialFile);
    ~LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    std::string Describe() const { return description; }

    // Ready once every call queued before it has run.
    std::future<Online<>> InitializeAsync();

    // The session as of the last call that finished (main thread view).
    bool IsSignedIn() const;
    std::string PlayerId() const;
    std::string PlayerName() const;

    // Signs in with this device's credential (a new anonymous account the first time).
    std::future<Online<>> SignInAnonymouslyAsync();
    std::future<Online<>> SignUpAsync(std::string userName, std::string password, bool testAccount);
    std::future<Online<>> SignInAsync(std::string userName, std::string password);
    // Ends the session here and at the service; stored credentials stay.
    std::future<Online<>> SignOutAsync();
    // Deletes the signed-in account with its entries, and forgets its credential.
    std::future<Online<>> DeleteAccountAsync();

    std::future<Online<LeaderboardEntry>> AddScoreAsync(std::string board, double score,
                                                        std::string metadataJson);
    std::future<Online<LeaderboardPage>> GetScoresAsync(std::string board, int offset, int limit);
    // A value of none: the player has no entry on the board.
    std::future<Online<std::optional<LeaderboardEntry>>> GetPlayerScoreAsync(std::string board);

    // Calls queued or running now.
    int Pending() const;

    // For runs replayed frame by frame (tests): HoldCalls waits for every call queued so far to answer,
    // then keeps new ones queued; RunHeldCalls lets them run and returns once every one has answered. A
    // frame between the two never sees an answer to a call it made, however busy the machine is.
    void HoldCalls();
    void RunHeldCalls();

private:
    struct Session {
        std::string token;
        std::string playerId;
        std::string playerName;
        bool anonymous = false;
    };
    struct Job {
        std::function<void()> run;
        std::function<void()> abandon;
    };

    template <class T>
    std::future<Online<T>> Enqueue(std::function<T()> work);
    void Work();
    // Worker thread only.
    void SignInAnonymouslyNow();
    void Adopt(const SignedInPlayer& player, bool anonymous);
    std::string TokenOrThrow() const;
    template <class T>
    T WithSession(const std::function<T(const std::string& token)>& call);

    std::unique_ptr<LeaderboardBackend> backend;
    std::string description;
    std::filesystem::path credentialFile;
    std::optional<std::string> memoryCredential;  // when there is no file

    mutable std::mutex mutex;  // guards everything below
    std::condition_variable wake;
    std::condition_variable idle;
    bool held = false;
    std::deque<Job> jobs;
    int running = 0;
    bool stopping = false;
    bool workerDone = false;
    Session session;

    std::thread worker;
};
