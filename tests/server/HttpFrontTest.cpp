// The HTTP/JSON front on loopback, through a real HTTP client: every endpoint, bad input of every kind,
// tokens, limits, and a stop that lets the request in flight finish.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/core/AccountService.h"
#include "server/core/Clock.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/http/HttpFront.h"
#include "server/storage/SqliteStore.h"
#include "tests/server/TempDir.h"

using namespace leaderboard;
using nlohmann::json;

namespace {

json Metadata(const std::string& customName = "Rin") {
    return json{{"customName", customName}, {"Country", "br"},     {"idHair", "3"}, {"idShirt", "1"},
                {"idShoes", "0"},           {"idPant", "1"},       {"idHand", "2"}, {"scoreIO", "7"},
                {"scoreBattleRoyal", "1"},  {"scoreSlapking", "0"}};
}

// A store whose health check can be held, to keep a request in flight on purpose.
class HoldableStore : public SqliteStore {
public:
    using SqliteStore::SqliteStore;
    bool Ping() override {
        std::unique_lock lock(mutex);
        if (hold) {
            entered = true;
            changed.notify_all();
            changed.wait(lock, [&] { return !hold; });
        }
        return SqliteStore::Ping();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    bool entered = false;
};

class HttpFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.argon2OpsLimit = 1;
        config.argon2MemLimitBytes = 8192;
        config.maxBodyBytes = 4096;
        config.pageCacheMilliseconds = 0;
    }
    void TearDown() override { StopServer(); }

    void StartServer() {
        store = std::make_unique<HoldableStore>(SqliteStore::Options{folder.File("lb.db")});
        accounts = std::make_unique<AccountService>(*store, config, clock, log);
        leaderboards = std::make_unique<LeaderboardService>(*store, *accounts, config, clock, log);
        front = std::make_unique<HttpFront>(*accounts, *leaderboards, *store, config, log);
        port = front->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        runner = std::thread([this] { front->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(10, 0);
    }
    void StopServer() {
        if (!front) return;
        front->Stop();
        runner.join();
        front.reset();
    }

    httplib::Headers Auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
    httplib::Result Post(const std::string& path, const std::string& body,
                         const httplib::Headers& headers = {}) {
        return client->Post(path.c_str(), headers, body, "application/json");
    }
    json Body(const httplib::Result& result) { return json::parse(result->body); }
    // A new anonymous player's token.
    std::string SignIn(const httplib::Headers& headers = {}) {
        auto result = Post("/v1/auth/anonymous", "{}", headers);
        EXPECT_EQ(result->status, 201);
        return Body(result)["token"];
    }
    std::string Code(const httplib::Result& result) { return Body(result)["error"]["code"]; }

    TempDir folder;
    ServiceConfig config;
    SystemClock clock;
    std::mutex logMutex;
    std::vector<std::string> lines;
    Logger log{[this](const std::string& line) {
        std::lock_guard lock(logMutex);
        lines.push_back(line);
    }};
    std::unique_ptr<HoldableStore> store;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<LeaderboardService> leaderboards;
    std::unique_ptr<HttpFront> front;
    std::thread runner;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpFrontTest, EveryEndpointAnswersInItsDocumentedShape) {
    StartServer();
    auto health = client->Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(Body(health), (json{{"status", "ok"}, {"storage", "sqlite"}}));

    auto first = Post("/v1/auth/anonymous", "");
    ASSERT_EQ(first->status, 201);
    json made = Body(first);
    for (const char* key : {"playerId", "playerName", "token", "tokenType", "expiresIn", "deviceCredential"})
        EXPECT_TRUE(made.contains(key)) << key;
    EXPECT_EQ(made["tokenType"], "Bearer");
    auto again = Post("/v1/auth/anonymous", json{{"deviceCredential", made["deviceCredential"]}}.dump());
    ASSERT_EQ(again->status, 200);
    EXPECT_EQ(Body(again)["playerId"], made["playerId"]);
    EXPECT_FALSE(Body(again).contains("deviceCredential"));
    std::string token = made["token"];

    auto signUp = Post("/v1/auth/sign-up", R"({"userName":"Brawler_1","password":"a good password"})");
    ASSERT_EQ(signUp->status, 201);
    EXPECT_EQ(Post("/v1/auth/sign-up", R"({"userName":"brawler_1","password":"a good password"})")->status,
              409);
    auto signIn = Post("/v1/auth/sign-in", R"({"userName":"Brawler_1","password":"a good password"})");
    ASSERT_EQ(signIn->status, 200);
    EXPECT_EQ(Body(signIn)["playerId"], Body(signUp)["playerId"]);
    auto wrong = Post("/v1/auth/sign-in", R"({"userName":"Brawler_1","password":"not the password"})");
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(Code(wrong), "invalid_credentials");

    auto me = client->Get("/v1/players/me", Auth(token));
    ASSERT_EQ(me->status, 200);
    EXPECT_EQ(Body(me), (json{{"playerId", made["playerId"]}, {"playerName", made["playerName"]}}));

    auto added =
        Post("/v1/leaderboards/IO/scores", json{{"score", 7}, {"metadata", Metadata()}}.dump(), Auth(token));
    ASSERT_EQ(added->status, 200) << added->body;
    json entry = Body(added);
    EXPECT_EQ(entry, (json{{"playerId", made["playerId"]},
                           {"playerName", made["playerName"]},
                           {"rank", 1},
                           {"score", 7},
                           {"metadata", Metadata()}}));

    auto page = client->Get("/v1/leaderboards/IO/scores?offset=0&limit=100", Auth(token));
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(Body(page), (json{{"limit", 100}, {"total", 1}, {"results", json::array({entry})}}));
    auto own = client->Get("/v1/leaderboards/IO/scores/me", Auth(token));
    ASSERT_EQ(own->status, 200);
    EXPECT_EQ(Body(own), entry);
    auto none = client->Get("/v1/leaderboards/BattleRoyal/scores/me", Auth(token));
    EXPECT_EQ(none->status, 404);
    EXPECT_EQ(client->Get("/v1/leaderboards/Nope/scores", Auth(token))->status, 404);

    EXPECT_EQ(client->Post("/v1/auth/sign-out", Auth(token), "", "application/json")->status, 204);
    EXPECT_EQ(client->Get("/v1/players/me", Auth(token))->status, 401);

    std::string other = Body(signIn)["token"];
    EXPECT_EQ(client->Delete("/v1/players/me", Auth(other))->status, 204);
    EXPECT_EQ(Post("/v1/auth/sign-in", R"({"userName":"Brawler_1","password":"a good password"})")->status,
              401);
    auto unknown = client->Get("/v1/elsewhere");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(Code(unknown), "not_found");
}

TEST_F(HttpFrontTest, MalformedBodiesAndQueriesAreRefusedAndTheServerGoesOn) {
    StartServer();
    std::string token = SignIn();
    struct Case {
        const char* path;
        std::string body;
    };
    std::string scores = "/v1/leaderboards/IO/scores";
    for (const Case& c : std::vector<Case>{
             {"/v1/auth/anonymous", "{"},
             {"/v1/auth/anonymous", "[]"},
             {"/v1/auth/anonymous", R"({"deviceCredential": 42})"},
             {"/v1/auth/sign-up", "null"},
             {"/v1/auth/sign-up", R"({"userName":"Someone"})"},
             {"/v1/auth/sign-up", R"({"userName":"Someone","password":"long enough","testAccount":"yes"})"},
             {"/v1/auth/sign-in", "\xff\xfe not text"},
             {scores.c_str(), ""},
             {scores.c_str(), R"({"metadata":{}})"},
             {scores.c_str(), json{{"score", "7"}, {"metadata", Metadata()}}.dump()},
             {scores.c_str(), json{{"score", 7}}.dump()},
             {scores.c_str(), json{{"score", 7}, {"metadata", "customName=x"}}.dump()},
             {scores.c_str(), R"({"score": 7, "metadata": )" + Metadata().dump()},
         }) {
        auto result = Post(c.path, c.body, Auth(token));
        ASSERT_TRUE(result) << c.body;
        EXPECT_EQ(result->status, 400) << c.path << " " << c.body;
        EXPECT_EQ(Code(result), "invalid_request") << c.body;
    }
    for (const char* query :
         {"?limit=abc", "?limit=101", "?limit=0", "?offset=-1", "?offset=1e3", "?limit=99999999999"}) {
        auto result = client->Get((scores + query).c_str(), Auth(token));
        EXPECT_EQ(result->status, 400) << query;
    }
    auto score = Post(scores, json{{"score", 1.5}, {"metadata", Metadata()}}.dump(), Auth(token));
    EXPECT_EQ(score->status, 422);
    EXPECT_EQ(Code(score), "score_rejected");
    EXPECT_EQ(client->Get("/v1/health")->status, 200);
}

TEST_F(HttpFrontTest, OversizeBodiesAreRefusedWithoutBeingRead) {
    StartServer();
    std::string token = SignIn();
    json metadata = Metadata(std::string(64, 'x'));
    auto fits =
        Post("/v1/leaderboards/IO/scores", json{{"score", 1}, {"metadata", metadata}}.dump(), Auth(token));
    EXPECT_EQ(fits->status, 200) << "the largest valid push fits the body limit";

    for (const char* path : {"/v1/auth/anonymous", "/v1/auth/sign-in", "/v1/leaderboards/IO/scores"}) {
        auto result = Post(path, std::string(config.maxBodyBytes + 1, ' '), Auth(token));
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 413) << path;
        EXPECT_EQ(Code(result), "payload_too_large");
    }
    EXPECT_EQ(client->Get("/v1/health")->status, 200);
}

TEST_F(HttpFrontTest, MissingOrForgedTokensGetUnauthorized) {
    StartServer();
    std::string token = SignIn();
    std::vector<httplib::Headers> refused = {
        {},
        {{"Authorization", "Bearer"}},
        {{"Authorization", "Bearer "}},
        {{"Authorization", "Bearer forged0123456789forged0123456789forged01"}},
        {{"Authorization", "Bearer " + token + "x"}},
        {{"Authorization", "Basic " + token}},
        {{"Authorization", token}},
        {{"Authorization", "Bearer ' OR '1'='1"}},
    };
    for (const auto& headers : refused) {
        std::string shown = headers.empty() ? "(none)" : headers.begin()->second;
        auto page = client->Get("/v1/leaderboards/IO/scores", headers);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 401) << shown;
        EXPECT_EQ(page->get_header_value("WWW-Authenticate"), "Bearer") << shown;
        EXPECT_EQ(
            Post("/v1/leaderboards/IO/scores", json{{"score", 1}, {"metadata", Metadata()}}.dump(), headers)
                ->status,
            401)
            << shown;
        EXPECT_EQ(client->Delete("/v1/players/me", headers)->status, 401) << shown;
    }
    EXPECT_EQ(client->Get("/v1/players/me", Auth(token))->status, 200) << "the real token still works";
    EXPECT_EQ(client->Get("/v1/leaderboards/IO/scores", {{"Authorization", "bearer " + token}})->status, 200);
}

TEST_F(HttpFrontTest, HostileLookingTextIsStoredAndReturnedVerbatim) {
    StartServer();
    std::string token = SignIn();
    for (const std::string& name :
         {std::string("'; DROP TABLE entries; --"),
          std::string("Robert\"); DELETE FROM accounts WHERE (\"1\"=\"1"),
          std::string("<script>alert('x')</script>"), std::string("redis.call('FLUSHALL') --[["),
          std::string("{\"customName\":\"nested\"}"), std::string("nul\0byte", 8), std::string("%s%n%x"),
          std::string("玩家 ✓ 🥊"), std::string("\\u0000 \\\" \\\\")}) {
        json sent = Metadata(name);
        auto added =
            Post("/v1/leaderboards/IO/scores", json{{"score", 3}, {"metadata", sent}}.dump(), Auth(token));
        ASSERT_EQ(added->status, 200) << name;
        EXPECT_EQ(Body(added)["metadata"]["customName"], name);
        auto page = client->Get("/v1/leaderboards/IO/scores?limit=1", Auth(token));
        EXPECT_EQ(Body(page)["results"][0]["metadata"], sent) << name;
    }
    EXPECT_EQ(Body(client->Get("/v1/leaderboards/IO/scores", Auth(token)))["total"], 1);
    EXPECT_EQ(client->Get("/v1/health")->status, 200);
}

TEST_F(HttpFrontTest, LimitsAnswerWithRetryAfterAndForgedJumpsWithAClearError) {
    config.perAddress = {1, 3};
    StartServer();
    std::string token = SignIn();
    EXPECT_EQ(client->Get("/v1/players/me", Auth(token))->status, 200);
    EXPECT_EQ(client->Get("/v1/players/me", Auth(token))->status, 200);
    auto limited = client->Get("/v1/players/me", Auth(token));
    ASSERT_EQ(limited->status, 429);
    EXPECT_EQ(Code(limited), "rate_limited");
    EXPECT_GE(std::stoi(limited->get_header_value("Retry-After")), 1);

    // A forwarded address is believed only when the server is told it sits behind a proxy.
    auto spoofed = client->Get("/v1/players/me",
                               {{"Authorization", "Bearer " + token}, {"X-Forwarded-For", "203.0.113.9"}});
    EXPECT_EQ(spoofed->status, 429) << "a client cannot escape its limit by naming another address";

    StopServer();
    config.perAddress = {1, 3};
    config.trustForwardedFor = true;
    StartServer();
    std::string a = SignIn({{"X-Forwarded-For", "198.51.100.1"}});
    for (const char* header : {"198.51.100.1", "198.51.100.1"})
        EXPECT_EQ(
            client->Get("/v1/players/me", {{"Authorization", "Bearer " + a}, {"X-Forwarded-For", header}})
                ->status,
            200);
    EXPECT_EQ(
        client->Get("/v1/players/me", {{"Authorization", "Bearer " + a}, {"X-Forwarded-For", "198.51.100.1"}})
            ->status,
        429);
    EXPECT_EQ(client
                  ->Get("/v1/players/me",
                        {{"Authorization", "Bearer " + a}, {"X-Forwarded-For", "203.0.113.9, 198.51.100.2"}})
                  ->status,
              200)
        << "the proxy's own (last) entry names the client";

    auto jump = Post("/v1/leaderboards/IO/scores", json{{"score", 1000000}, {"metadata", Metadata()}}.dump(),
                     {{"Authorization", "Bearer " + a}, {"X-Forwarded-For", "192.0.2.7"}});
    ASSERT_EQ(jump->status, 422);
    EXPECT_EQ(Code(jump), "score_rise_too_fast");
    EXPECT_NE(Body(jump)["error"]["message"].get<std::string>().find("1000000"), std::string::npos);
}

TEST_F(HttpFrontTest, LogLinesNameTheRequestButNoSecret) {
    StartServer();
    auto made = Body(Post("/v1/auth/anonymous", "{}"));
    Post("/v1/auth/anonymous", json{{"deviceCredential", made["deviceCredential"]}}.dump());
    Post("/v1/auth/sign-up", R"({"userName":"Quiet_One","password":"p4ssw0rd-secret"})");
    Post("/v1/auth/sign-in", R"({"userName":"Quiet_One","password":"wrong-p4ssw0rd"})");
    client->Get("/v1/leaderboards/IO/scores", Auth(made["token"]));
    std::lock_guard lock(logMutex);
    ASSERT_GE(lines.size(), 5u);
    for (const auto& line : lines) {
        for (const std::string& secret :
             {made["token"].get<std::string>(), made["deviceCredential"].get<std::string>(),
              std::string("p4ssw0rd-secret"), std::string("wrong-p4ssw0rd")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    json last = json::parse(lines.back());
    EXPECT_EQ(last["event"], "request");
    EXPECT_EQ(last["route"], "scores.page");
    EXPECT_EQ(last["status"], 200);
    EXPECT_TRUE(last.contains("ms") && last.contains("address") && last.contains("ts"));
}

TEST_F(HttpFrontTest, StoppingFinishesTheRequestInFlight) {
    StartServer();
    {
        std::lock_guard lock(store->mutex);
        store->hold = true;
    }
    int status = 0;
    std::thread request([&] {
        if (auto answer = client->Get("/v1/health")) status = answer->status;
    });
    {
        std::unique_lock lock(store->mutex);
        store->changed.wait(lock, [&] { return store->entered; });
    }
    // The request is inside its handler: stop (as the signal thread does), then let the request go on.
    front->Stop();
    EXPECT_FALSE(httplib::Client("127.0.0.1", port).Get("/v1/health")) << "no new request after the stop";
    {
        std::lock_guard lock(store->mutex);
        store->hold = false;
    }
    store->changed.notify_all();
    request.join();
    runner.join();
    front.reset();
    EXPECT_EQ(status, 200) << "the request in flight got its answer";
}

}  // namespace
