#pragma once
// The leaderboard service core of server/ run inside the game on a SQLite file: rankings work with no
// server at all, holding this device's player and any test accounts. The file is opened on first use, on
// the client's worker thread, so start-up never waits on it.
//
// It serves one device, so the limits that protect a shared board from forged scores and floods are
// lifted: a score kept on the device must always go through (a new file would otherwise refuse a saved
// high score), the developer's test accounts are allowed, and their password hash is cheap.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/LeaderboardBackend.h"

class EmbeddedLeaderboardBackend : public LeaderboardBackend {
public:
    struct Options {
        std::filesystem::path database;  // empty: no storage, every call fails saying so
        std::vector<std::string> boards{"IO", "BattleRoyal", "Slapking"};
    };
    explicit EmbeddedLeaderboardBackend(Options options);
    ~EmbeddedLeaderboardBackend() override;

    std::string Describe() const override { return "embedded"; }
    SignedInPlayer SignInAnonymously(const std::string& deviceCredential) override;
    SignedInPlayer SignUp(const std::string& userName, const std::string& password,
                          bool testAccount) override;
    SignedInPlayer SignIn(const std::string& userName, const std::string& password) override;
    void SignOut(const std::string& token) override;
    void DeleteAccount(const std::string& token) override;
    LeaderboardEntry AddScore(const std::string& token, const std::string& board, double score,
                              const std::string& metadataJson) override;
    LeaderboardPage GetScores(const std::string& token, const std::string& board, int offset,
                              int limit) override;
    std::optional<LeaderboardEntry> GetPlayerScore(const std::string& token,
                                                   const std::string& board) override;

    struct Core;

private:
    Core& Open();
    Options options;
    std::unique_ptr<Core> core;
};
