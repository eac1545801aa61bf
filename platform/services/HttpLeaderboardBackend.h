/*
 * Declares the backend that sends each leaderboard call as a blocking HTTP request through one
 * client, which all its methods share. Calls are expected one at a time; Abort is the exception,
 * made from another thread while a call is blocked.
 */
#pragma once
// The leaderboard service of a `brawnix-leaderboard` server, over its HTTP/JSON API (server/API.md).
#include <memory>
#include <string>

#include "platform/services/LeaderboardBackend.h"

namespace httplib {
// A forward declaration keeps httplib out of the files that include this header; the destructor is
// therefore defined in the .cpp.
class Client;
}

class HttpLeaderboardBackend : public LeaderboardBackend {
public:
    // Whole seconds; connectSeconds limits sending the request as well as connecting.
    struct Timeouts {
        int connectSeconds = 5;
        int readSeconds = 10;
    };
    // `address`: "http://host:port", optionally with a path the API sits under.
    explicit HttpLeaderboardBackend(std::string address);
    HttpLeaderboardBackend(std::string address, Timeouts timeouts);
    ~HttpLeaderboardBackend() override;

    std::string Describe() const override { return address; }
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
    void Abort() override;

private:
    // Held without trailing slashes, and with the path if one was given.
    std::string address;
    std::string prefix;  // the path before "/v1"
    // Created by the constructor and kept until destruction, so its connection can be reused
    // between calls.
    std::unique_ptr<httplib::Client> client;
};
