#pragma once
// Where the leaderboard client's calls go: the service core run in-process on a file in the save folder,
// or a leaderboard server over HTTP. Calls block and run on the client's worker thread, one at a time;
// failures are thrown as OnlineFailure.
#include <optional>
#include <string>

#include "platform/services/LeaderboardRecords.h"

class LeaderboardBackend {
public:
    virtual ~LeaderboardBackend() = default;

    // Names the service for log lines and for the stored device credential ("embedded", the address).
    virtual std::string Describe() const = 0;

    // An empty credential makes a new anonymous account.
    virtual SignedInPlayer SignInAnonymously(const std::string& deviceCredential) = 0;
    virtual SignedInPlayer SignUp(const std::string& userName, const std::string& password,
                                  bool testAccount) = 0;
    virtual SignedInPlayer SignIn(const std::string& userName, const std::string& password) = 0;
    virtual void SignOut(const std::string& token) = 0;
    virtual void DeleteAccount(const std::string& token) = 0;

    virtual LeaderboardEntry AddScore(const std::string& token, const std::string& board, double score,
                                      const std::string& metadataJson) = 0;
    virtual LeaderboardPage GetScores(const std::string& token, const std::string& board, int offset,
                                      int limit) = 0;
    // None when the player has no entry on the board.
    virtual std::optional<LeaderboardEntry> GetPlayerScore(const std::string& token,
                                                           const std::string& board) = 0;

    // From another thread: ends a call in flight as soon as possible (shutting down).
    virtual void Abort() {}
};
