// The service core (accounts and leaderboards) against each storage engine: the same cases, the same
// expectations, so the engines cannot drift apart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "server/core/AccountService.h"
#include "server/core/Clock.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/core/ServiceError.h"
#include "tests/server/TempDir.h"
#include "tests/server/TestEngines.h"

using namespace leaderboard;
using nlohmann::json;

namespace {

// Valid metadata: ten keys, all with string values. The scoreIO text is independent of the score a
// test pushes, so the two may differ.
json Metadata(const std::string& customName = "", int scoreIO = 0) {
    return json{{"customName", customName},
                {"Country", "vn"},
                {"idHair", "3"},
                {"idShirt", "1"},
                {"idShoes", "0"},
                {"idPant", "1"},
                {"idHand", "2"},
                {"scoreIO", std::to_string(scoreIO)},
                {"scoreBattleRoyal", "0"},
                {"scoreSlapking", "0"}};
}

// Runs `call` and returns the code it was refused with; fails the test when it was not refused.
template <typename Call>
ErrorCode RefusalOf(Call&& call) {
    // Only ServiceError counts as a refusal; any other exception passes through and fails the test
    // by itself.
    try {
        call();
    } catch (const ServiceError& e) {
        return e.code;
    }
    ADD_FAILURE() << "the call was not refused";
    // Reached only after the failure is recorded; the value just gives the function something to
    // return.
    return ErrorCode::StorageUnavailable;
}

// Runs every case once per engine name. Cases change config in place, and most expect the change
// to hold at once without another Boot, so the services have to read this same object rather than
// a copy made when they were built.
class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string skipReason;
        engine = MakeTestEngine(GetParam(), folder.path.string(), skipReason);
        // Skipping in SetUp also skips the test body, so no case runs with the services still
        // null.
        if (!engine) GTEST_SKIP() << skipReason;
        // Cheap hashing and roomy limits; the cases about limits set their own.
        config.argon2OpsLimit = 1;
        config.argon2MemLimitBytes = 8192;
        config.perAddress = {1e6, 1e6};
        config.perPlayer = {1e6, 1e6};
        config.accountCreationsPerAddress = {1e6, 1e6};
        config.passwordAttemptsPerUser = {1e6, 1e6};
        // Zero lets a case read a page right after a push and see it; the case about page age sets
        // its own value.
        config.pageCacheMilliseconds = 0;
        Boot();
    }

    // (Re)builds the services over the engine's current store, as a server start does.
    void Boot() {
        // The old leaderboard service was built on *accounts, so it goes before the next line
        // destroys that account service.
        leaderboards.reset();
        accounts = std::make_unique<AccountService>(engine->GetStore(), config, clock, log);
        leaderboards =
            std::make_unique<LeaderboardService>(engine->GetStore(), *accounts, config, clock, log);
    }

    // The empty credential makes a new account on each call. Its device credential is kept by
    // player id, so a case can sign the same player in again after the token has expired or the
    // account is gone.
    Caller Anonymous(const std::string& address = "10.0.0.1") {
        SignedIn signedIn = accounts->SignInAnonymously({address, ""}, "");
        credentials[signedIn.playerId] = signedIn.deviceCredential;
        return Caller{address, signedIn.token};
    }
    std::string PlayerOf(const Caller& caller) { return accounts->Authenticate(caller).playerId; }
    Entry Push(const Caller& caller, double score, const std::string& board = "IO",
               const json& metadata = Metadata()) {
        return leaderboards->AddScore(caller, board, score, metadata);
    }
    // Looks for the text within single lines, over everything logged since the fixture was made or
    // since a case cleared `lines`.
    bool LogHas(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the services go first, then the logger, the lines
    // it writes to, the clock and config, the engine, and last the folder holding the engine's
    // files. Keep a member below whatever it uses.
    TempDir folder;
    std::unique_ptr<TestEngine> engine;
    ServiceConfig config;
    ManualClock clock;
    std::vector<std::string> lines;
    Logger log{[this](const std::string& line) { lines.push_back(line); }};
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<LeaderboardService> leaderboards;
    std::map<std::string, std::string> credentials;
};

TEST_P(ServiceTest, AnonymousSignInKeepsOneAccountPerDeviceCredential) {
    SignedIn first = accounts->SignInAnonymously({"10.0.0.1", ""}, "");
    EXPECT_TRUE(first.created);
    EXPECT_FALSE(first.deviceCredential.empty());
    EXPECT_FALSE(first.playerName.empty());
    EXPECT_LE(first.playerName.size(), 32u);

    SignedIn again = accounts->SignInAnonymously({"10.0.0.1", ""}, first.deviceCredential);
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(again.deviceCredential.empty()) << "a credential is handed out once";
    EXPECT_EQ(again.playerId, first.playerId);
    EXPECT_NE(again.token, first.token);
    EXPECT_EQ(PlayerOf({"10.0.0.1", again.token}), first.playerId);
    EXPECT_EQ(PlayerOf({"10.0.0.1", first.token}), first.playerId) << "an earlier session stays valid";

    SignedIn other = accounts->SignInAnonymously({"10.0.0.1", ""}, "");
    EXPECT_NE(other.playerId, first.playerId);

    // A well-formed credential that belongs to nobody is refused as wrong, not answered with a new
    // account; one with characters a credential cannot hold is refused as malformed.
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignInAnonymously({"10.0.0.1", ""}, "AAAAunknownCredential");
              }),
              ErrorCode::InvalidCredentials);
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignInAnonymously({"10.0.0.1", ""}, "bad credential'; --");
              }),
              ErrorCode::InvalidRequest);
}

TEST_P(ServiceTest, PasswordAccountsSignUpSignInAndSignOut) {
    SignedIn made = accounts->SignUp({"10.0.0.1", ""}, "Rin_07", "correct horse", false);
    EXPECT_EQ(made.playerName, "Rin_07");
    SignedIn back = accounts->SignIn({"10.0.0.1", ""}, "rin_07", "correct horse");
    EXPECT_EQ(back.playerId, made.playerId) << "user names match regardless of case";

    struct Case {
        const char* userName;
        const char* password;
        ErrorCode code;
    };
    // A wrong password and an unknown user name get the same code, so the answer does not tell
    // which names exist. The other rows break the rules for names or passwords and are refused as
    // malformed, even where the account exists, as with "short" for Rin_07.
    for (const Case& c :
         std::vector<Case>{{"Rin_07", "wrong horse", ErrorCode::InvalidCredentials},
                           {"Nobody", "correct horse", ErrorCode::InvalidCredentials},
                           {"Rin_07", "short", ErrorCode::InvalidRequest},
                           {"x", "correct horse", ErrorCode::InvalidRequest},
                           {"a name with spaces", "correct horse", ErrorCode::InvalidRequest}}) {
        EXPECT_EQ(RefusalOf([&] {
                      accounts->SignIn({"10.0.0.1", ""}, c.userName, c.password);
                  }),
                  c.code)
            << c.userName << " / " << c.password;
    }
    // RIN_07 collides with Rin_07 because case is ignored. The other rows break one rule each: a
    // name of 2 characters, one of 33, one with punctuation, and a password of 7.
    for (const Case& c :
         std::vector<Case>{{"RIN_07", "another pass", ErrorCode::NameTaken},
                           {"ab", "another pass", ErrorCode::InvalidRequest},
                           {"abcdefghijklmnopqrstuvwxyz0123456", "another pass", ErrorCode::InvalidRequest},
                           {"Robert');DROP", "another pass", ErrorCode::InvalidRequest},
                           {"Fine_Name", "1234567", ErrorCode::InvalidRequest}}) {
        EXPECT_EQ(RefusalOf([&] {
                      accounts->SignUp({"10.0.0.1", ""}, c.userName, c.password, false);
                  }),
                  c.code)
            << c.userName;
    }

    Caller session{"10.0.0.1", back.token};
    accounts->SignOut(session);
    EXPECT_EQ(RefusalOf([&] { accounts->Authenticate(session); }), ErrorCode::Unauthorized);
    EXPECT_EQ(PlayerOf({"10.0.0.1", made.token}), made.playerId) << "sign-out ends only its own session";
    EXPECT_EQ(accounts->SignIn({"10.0.0.1", ""}, "Rin_07", "correct horse").playerId, made.playerId);
}

TEST_P(ServiceTest, MissingForgedAndExpiredTokensAreRefused) {
    Caller player = Anonymous();
    // Taken while the token is valid: after expiry PlayerOf would throw, and the stored credential
    // could not be looked up.
    std::string id = PlayerOf(player);
    // Empty, unknown, badly formed and overlong tokens all get the same code, for a write and for
    // a read alike.
    for (const std::string& token : {std::string(), std::string("forged-token-0123456789"),
                                     std::string("has spaces and ; quotes'"), std::string(200, 'a')}) {
        EXPECT_EQ(RefusalOf([&] { Push({"10.0.0.1", token}, 1); }), ErrorCode::Unauthorized) << token;
        EXPECT_EQ(RefusalOf([&] {
                      leaderboards->GetScores({"10.0.0.1", token}, "IO", 0, 10);
                  }),
                  ErrorCode::Unauthorized)
            << token;
    }
    EXPECT_EQ(Push(player, 1).score, 1);

    // The clock counts milliseconds and the lifetime seconds. The push in the last valid
    // millisecond does not prolong the session: one millisecond later the same token is refused.
    clock.Advance(config.tokenLifetimeSeconds * 1000 - 1);
    EXPECT_EQ(Push(player, 2).score, 2) << "valid up to its last millisecond";
    clock.Advance(1);
    EXPECT_EQ(RefusalOf([&] { Push(player, 3); }), ErrorCode::Unauthorized);
    EXPECT_EQ(RefusalOf([&] { accounts->SignOut(player); }), ErrorCode::Unauthorized);

    // The device credential outlives the session and leads back to the same player.
    SignedIn renewed = accounts->SignInAnonymously({"10.0.0.1", ""}, credentials.at(id));
    EXPECT_EQ(renewed.playerId, id);
    EXPECT_EQ(Push({"10.0.0.1", renewed.token}, 3).score, 3);
}

TEST_P(ServiceTest, SessionsBeyondThePerPlayerCapDropTheOldest) {
    config.maxSessionsPerPlayer = 3;
    SignedIn first = accounts->SignInAnonymously({"10.0.0.1", ""}, "");
    std::vector<std::string> tokens = {first.token};
    for (int i = 0; i < 3; ++i) {
        // Gives each session its own start time, so which one is oldest is never a tie.
        clock.Advance(1000);
        tokens.push_back(accounts->SignInAnonymously({"10.0.0.1", ""}, first.deviceCredential).token);
    }
    // Four sessions were opened under a cap of three: the first is dropped, the other three still
    // work.
    EXPECT_EQ(RefusalOf([&] { accounts->Authenticate({"10.0.0.1", tokens[0]}); }), ErrorCode::Unauthorized);
    for (size_t i = 1; i < tokens.size(); ++i)
        EXPECT_EQ(PlayerOf({"10.0.0.1", tokens[i]}), first.playerId);
}

TEST_P(ServiceTest, APlayerWritesAndDeletesOnlyTheirOwn) {
    Caller a = Anonymous();
    Caller b = Anonymous();
    std::string idA = PlayerOf(a);
    std::string idB = PlayerOf(b);
    Push(a, 40, "IO", Metadata("Alice", 40));
    Push(a, 5, "BattleRoyal", Metadata("Alice", 40));
    Entry written = Push(b, 10, "IO", Metadata("Alice", 40));
    EXPECT_EQ(written.playerId, idB) << "a write lands on the writer's own entry, whatever the metadata says";

    Page page = leaderboards->GetScores(b, "IO", 0, 10);
    ASSERT_EQ(page.total, 2);
    EXPECT_EQ(page.results[0].playerId, idA);
    EXPECT_EQ(page.results[0].score, 40);

    // Deletion ends the session, the entries and the device credential together. The old
    // credential is then refused as unknown rather than opening a new account.
    accounts->DeleteAccount(b);
    EXPECT_EQ(RefusalOf([&] { accounts->Authenticate(b); }), ErrorCode::Unauthorized);
    EXPECT_EQ(RefusalOf([&] { Push(b, 11); }), ErrorCode::Unauthorized);
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignInAnonymously({"10.0.0.1", ""}, credentials.at(idB));
              }),
              ErrorCode::InvalidCredentials);

    page = leaderboards->GetScores(a, "IO", 0, 10);
    ASSERT_EQ(page.total, 1);
    EXPECT_EQ(page.results[0].playerId, idA);
    EXPECT_EQ(leaderboards->GetPlayerScore(a, "BattleRoyal").score, 5);
    EXPECT_EQ(PlayerOf(a), idA);
}

TEST_P(ServiceTest, AWriteAfterTheDeletionDoesNotBringTheEntryBack) {
    // Straight at the engine, as a push that passed its token check just before the deletion would be.
    Store& store = engine->GetStore();
    Account account;
    account.playerId = "p-deleted";
    account.playerName = "Gone";
    account.deviceHash = "device-hash";
    ASSERT_TRUE(store.CreateAccount(account));
    EXPECT_FALSE(store.CreateAccount(account)) << "one account per id";
    ScoreSubmission submission;
    submission.board = "IO";
    submission.playerId = account.playerId;
    submission.playerName = account.playerName;
    submission.score = 5;
    submission.metadata = "{}";
    // Takes the rise limit out of the case, so the outcome depends only on whether the account
    // exists.
    submission.rise.exempt = true;
    ASSERT_EQ(store.SubmitScore(submission).outcome, SubmitOutcome::Stored);

    // The store is told which boards to clear. The checks below look at the entry, the page total,
    // the device lookup and the account separately, since an engine may keep each in its own place
    // and could forget one.
    store.DeleteAccount(account.playerId, config.boards);
    EXPECT_EQ(store.SubmitScore(submission).outcome, SubmitOutcome::NoAccount);
    EXPECT_FALSE(store.GetEntry("IO", account.playerId));
    EXPECT_EQ(store.GetPage("IO", 0, 10).total, 0);
    EXPECT_FALSE(store.FindAccountByDevice("device-hash"));
    EXPECT_FALSE(store.FindAccount(account.playerId));
}

TEST_P(ServiceTest, PagesCoverEveryEntryOnceInRankOrder) {
    // New accounts push scores of up to 999 in one go, which a small rise limit would refuse.
    config.maxScoreRisePerMinute = 1e6;
    for (int players : {0, 250, 600}) {
        SCOPED_TRACE(players);
        // Nothing is emptied between rounds, so each player count gets a board of its own and
        // totals start from zero.
        std::string board = players == 0 ? "Slapking" : players == 250 ? "BattleRoyal" : "IO";
        Caller reader = Anonymous();
        std::vector<Caller> pushed;
        for (int i = 0; i < players; ++i) {
            pushed.push_back(Anonymous());
            // 7919 shares no factor with 1000, so up to 1000 players get different scores in
            // scattered order: 0, 919, 838 and so on. Without ties the rank order follows from the
            // scores alone.
            Push(pushed.back(), (i * 7919) % 1000, board);
        }
        std::map<std::string, int64_t> rankOf;
        std::set<std::string> seen;
        int64_t lastScore = std::numeric_limits<int64_t>::max();
        int64_t expectedRank = 1;
        // Walks on until a page comes back empty: 250 players give pages of 100, 100 and 50, then
        // an empty one at offset 300. The total must be right on the empty page too.
        for (int64_t offset = 0;; offset += 100) {
            Page page = leaderboards->GetScores(reader, board, offset, 100);
            EXPECT_EQ(page.total, players);
            EXPECT_EQ(page.limit, 100);
            if (page.results.empty()) break;
            for (const Entry& entry : page.results) {
                // Ranks start at 1 and run on across pages, so a gap or a repeat at a page border
                // shows here.
                EXPECT_EQ(entry.rank, expectedRank++);
                EXPECT_LE(entry.score, lastScore);
                lastScore = entry.score;
                EXPECT_TRUE(seen.insert(entry.playerId).second) << "entry listed twice";
                rankOf[entry.playerId] = entry.rank;
            }
            // True only for the last page with entries: offset 200 of 250 leaves 50, offset 500 of
            // 600 leaves a full 100.
            if (offset + 100 >= players) {
                EXPECT_EQ(page.results.size(), size_t(players - offset)) << "last page";
            }
        }
        EXPECT_EQ(seen.size(), size_t(players));
        // Offset 700 lies past the end of all three boards; that is an empty page with the true
        // total, not an error.
        Page past = leaderboards->GetScores(reader, board, 700, 100);
        EXPECT_TRUE(past.results.empty());
        EXPECT_EQ(past.total, players);
        // The reader never pushes, so it has no entry even on a full board.
        EXPECT_EQ(RefusalOf([&] { leaderboards->GetPlayerScore(reader, board); }), ErrorCode::NotFound);
        // A sample is enough: with 250 players it checks those at 0, 97 and 194.
        for (size_t i = 0; i < pushed.size(); i += 97) {
            Entry own = leaderboards->GetPlayerScore(pushed[i], board);
            EXPECT_EQ(own.rank, rankOf.at(own.playerId)) << "the own entry's rank is its place in the pages";
        }
    }
}

TEST_P(ServiceTest, PageBoundsAndUnknownBoardsAreRefused) {
    Caller player = Anonymous();
    struct Case {
        const char* board;
        int64_t offset;
        int64_t limit;
        ErrorCode code;
    };
    // Each bad number is just outside its range: limits of 0 and 101, offsets of -1 and 100001.
    // Board names match exactly, including case, and an unknown one is NotFound rather than
    // InvalidRequest.
    for (const Case& c : std::vector<Case>{{"IO", 0, 0, ErrorCode::InvalidRequest},
                                           {"IO", 0, 101, ErrorCode::InvalidRequest},
                                           {"IO", -1, 10, ErrorCode::InvalidRequest},
                                           {"IO", 100001, 10, ErrorCode::InvalidRequest},
                                           {"io", 0, 10, ErrorCode::NotFound},
                                           {"IO' OR '1'='1", 0, 10, ErrorCode::NotFound}}) {
        EXPECT_EQ(RefusalOf([&] { leaderboards->GetScores(player, c.board, c.offset, c.limit); }), c.code)
            << c.board << " " << c.offset << " " << c.limit;
    }
    EXPECT_EQ(RefusalOf([&] { Push(player, 1, "Unknown"); }), ErrorCode::NotFound);
    EXPECT_EQ(RefusalOf([&] { leaderboards->GetPlayerScore(player, "IO"); }), ErrorCode::NotFound)
        << "no entry yet";
    // The largest offset and limit allowed, taken together, are accepted.
    EXPECT_EQ(leaderboards->GetScores(player, "IO", 100000, 100).total, 0);
}

TEST_P(ServiceTest, EqualScoresRankByWhoReachedThemFirst) {
    Caller first = Anonymous(), second = Anonymous(), third = Anonymous();
    Push(first, 10);
    clock.Advance(1000);
    Push(second, 10);
    clock.Advance(1000);
    Push(third, 10);
    std::vector<std::string> order = {PlayerOf(first), PlayerOf(second), PlayerOf(third)};
    auto ranking = [&] {
        std::vector<std::string> ids;
        for (const Entry& entry : leaderboards->GetScores(first, "IO", 0, 10).results)
            ids.push_back(entry.playerId);
        return ids;
    };
    EXPECT_EQ(ranking(), order);

    // Pushing the same score again (a profile change re-pushes every score) keeps one's place.
    clock.Advance(1000);
    // Same score, new metadata: the metadata is replaced, but the time the score was reached
    // stays, so the rank does too.
    Entry again = Push(first, 10, "IO", Metadata("NewName"));
    EXPECT_EQ(again.rank, 1);
    EXPECT_EQ(json::parse(again.metadata)["customName"], "NewName");
    EXPECT_EQ(ranking(), order);

    // Reaching the score anew puts the player behind those who held it all along.
    Push(first, 9);
    Push(first, 10);
    // The drop to 9 gave up the old time. The return to 10 counts from 3000 ms after the start,
    // behind the second player at 1000 and the third at 2000.
    EXPECT_EQ(ranking(), (std::vector<std::string>{order[1], order[2], order[0]}));
    EXPECT_EQ(leaderboards->GetPlayerScore(first, "IO").rank, 3);
    EXPECT_EQ(leaderboards->GetPlayerScore(second, "IO").rank, 1);
}

TEST_P(ServiceTest, PagesMayBeHalfASecondOldButOwnEntriesNever) {
    config.pageCacheMilliseconds = 500;
    Caller a = Anonymous(), b = Anonymous();
    Push(a, 5);
    // This read puts the page for offset 0 and limit 10 in the cache with one entry; the reads
    // below are measured against it.
    EXPECT_EQ(leaderboards->GetScores(a, "IO", 0, 10).total, 1);
    Push(b, 7);
    EXPECT_EQ(Push(a, 9).rank, 1) << "a push answers with the rank as stored";
    EXPECT_EQ(leaderboards->GetPlayerScore(b, "IO").rank, 2);
    // The page was first read by the other player, so the cache is shared between callers.
    EXPECT_EQ(leaderboards->GetScores(b, "IO", 0, 10).total, 1) << "the same page within half a second";
    EXPECT_EQ(leaderboards->GetScores(b, "IO", 0, 5).total, 2) << "another page is read afresh";
    // An age of exactly 500 ms already counts as too old, so the next read goes to the store and
    // sees both pushes.
    clock.Advance(500);
    Page page = leaderboards->GetScores(b, "IO", 0, 10);
    ASSERT_EQ(page.total, 2);
    EXPECT_EQ(page.results[0].score, 9);
}

TEST_P(ServiceTest, AnEntryHoldsTheLatestScorePushed) {
    Caller player = Anonymous();
    EXPECT_EQ(Push(player, 30).score, 30);
    EXPECT_EQ(Push(player, 12).score, 12) << "the latest score stands, as the client pushes it";
    EXPECT_EQ(leaderboards->GetPlayerScore(player, "IO").score, 12);
    // The later push replaced the entry instead of adding a second one.
    EXPECT_EQ(leaderboards->GetScores(player, "IO", 0, 10).total, 1);
    EXPECT_EQ(Push(player, 3, "BattleRoyal").score, 3);
    EXPECT_EQ(leaderboards->GetPlayerScore(player, "IO").score, 12) << "boards are apart";
}

TEST_P(ServiceTest, MetadataIsExactlyTheTenStringKeys) {
    Caller player = Anonymous();
    struct Case {
        const char* what;
        json metadata;
    };
    // Each case but the first starts from valid metadata and breaks one rule. The last matters
    // beyond this check: the JSON library throws when it writes out text that is not UTF-8, so
    // such a name has to be refused before it is serialised.
    std::vector<Case> refused = {
        {"not an object", json::array({"a"})},
        {"a key missing",
         [] {
             json m = Metadata();
             m.erase("idHand");
             return m;
         }()},
        {"an extra key",
         [] {
             json m = Metadata();
             m["admin"] = "1";
             return m;
         }()},
        {"a number value",
         [] {
             json m = Metadata();
             m["idHair"] = 3;
             return m;
         }()},
        {"a null value",
         [] {
             json m = Metadata();
             m["Country"] = nullptr;
             return m;
         }()},
        {"65 characters", Metadata(std::string(65, 'x'))},
        {"65 Chinese characters",
         [] {
             // The limit counts characters, not bytes: this one takes three bytes in UTF-8, so the
             // 64 accepted below are 192 bytes long, and 65 are refused.
             std::string s;
             for (int i = 0; i < 65; ++i)
                 s += "强";
             return Metadata(s);
         }()},
        {"not UTF-8", Metadata(std::string("\xff\xfe"))},
    };
    for (const Case& c : refused)
        EXPECT_EQ(RefusalOf([&] { Push(player, 1, "IO", c.metadata); }), ErrorCode::InvalidRequest) << c.what;

    std::string chinese;
    for (int i = 0; i < 64; ++i)
        chinese += "强";
    for (const std::string& name :
         {chinese, std::string("Robert'); DROP TABLE entries;--"), std::string("<script>alert(1)</script>"),
          std::string("redis.call('FLUSHALL')"), std::string("\"quoted\" \\ back\\slash"), std::string()}) {
        // Each name holds text that SQL, HTML, Lua or JSON would treat as special; an engine that
        // pasted it into a command or script would change it or fail. The score stays at 1, so
        // repeating the push costs no allowance.
        json sent = Metadata(name);
        Entry entry = Push(player, 1, "IO", sent);
        json back = json::parse(entry.metadata);
        EXPECT_EQ(back, sent) << name;
        EXPECT_EQ(back["customName"], name) << "stored and returned verbatim";
        // A page returns the very text the push returned, not merely equal JSON.
        EXPECT_EQ(leaderboards->GetScores(player, "IO", 0, 1).results.at(0).metadata, entry.metadata);
    }
    // Keys come back in the table's order, whatever order they were sent in.
    nlohmann::ordered_json back = nlohmann::ordered_json::parse(Push(player, 1).metadata);
    // The ordered type keeps keys as they stand in the text. The plain json type that Metadata
    // returns sorts them, with Country first, so the order expected here can only come from the
    // service.
    std::vector<std::string> keys;
    for (const auto& [key, value] : back.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"customName", "Country", "idHair", "idShirt", "idShoes", "idPant",
                                        "idHand", "scoreIO", "scoreBattleRoyal", "scoreSlapking"}));
}

TEST_P(ServiceTest, ScoresAreWholeFiniteAndWithinBounds) {
    // High enough that only the score's own bounds decide, up to the largest score in a single
    // push.
    config.maxScoreRisePerMinute = 1e12;
    Caller player = Anonymous();
    for (double bad : {-1.0, 0.5, 2.000001, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), double(config.maxScore) + 1})
        EXPECT_EQ(RefusalOf([&] { Push(player, bad); }), ErrorCode::ScoreRejected) << bad;
    // Both ends of the range are allowed: zero and the maximum itself.
    EXPECT_EQ(Push(player, 0).score, 0);
    EXPECT_EQ(Push(player, double(config.maxScore)).score, config.maxScore);
}

TEST_P(ServiceTest, ScoresRiseAtMostTheConfiguredAmountPerMinute) {
    config.maxScoreRisePerMinute = 60;
    // Ten minutes at 60 a minute: at most 600 points can be saved up.
    config.scoreRiseCapacityMinutes = 10;
    Caller player = Anonymous();

    // A new account may rise one minute's worth at once, one kill at a time or in one push.
    for (int kills = 1; kills <= 60; ++kills)
        ASSERT_EQ(Push(player, kills).score, kills);
    // The 60 single steps used the whole starting allowance, and the clock has not moved since.
    EXPECT_EQ(RefusalOf([&] { Push(player, 61); }), ErrorCode::ScoreRiseTooFast);

    // A forged jump is refused, logged, and leaves the entry as it was.
    lines.clear();
    EXPECT_EQ(RefusalOf([&] { Push(player, 1'000'000); }), ErrorCode::ScoreRiseTooFast);
    EXPECT_TRUE(LogHas("\"event\":\"score_refused\"") && LogHas("1000000"));
    EXPECT_EQ(leaderboards->GetPlayerScore(player, "IO").score, 60);

    // 30 seconds at 60 a minute earn 30 points, just what the rise from 60 to 90 costs; nothing is
    // left for 91.
    clock.Advance(30'000);
    EXPECT_EQ(Push(player, 90).score, 90) << "half a minute refills half a minute's worth";
    EXPECT_EQ(RefusalOf([&] { Push(player, 91); }), ErrorCode::ScoreRiseTooFast);

    // Going down costs nothing; climbing back does.
    EXPECT_EQ(Push(player, 0).score, 0);
    // The fall from 90 to 0 gave nothing back, so with an empty allowance even one point is
    // refused.
    EXPECT_EQ(RefusalOf([&] { Push(player, 1); }), ErrorCode::ScoreRiseTooFast);

    // Allowance saves up to its capacity and no further: after an hour, ten minutes' worth.
    clock.Advance(3'600'000);
    // An hour earns 3600 points, but only 600 are kept. The refused push to 601 must not use any
    // up, or the push to 600 right after it would fail.
    EXPECT_EQ(RefusalOf([&] { Push(player, 601); }), ErrorCode::ScoreRiseTooFast);
    EXPECT_EQ(Push(player, 600).score, 600);

    // Each board has its own allowance.
    EXPECT_EQ(Push(player, 60, "BattleRoyal").score, 60);
}

TEST_P(ServiceTest, TestAccountsNeedAServerStartedForThem) {
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignUp({"10.0.0.1", ""}, "TestAccount0", "test-pass-1", true);
              }),
              ErrorCode::TestAccountsDisabled);

    config.allowTestAccounts = true;
    // The last argument marks a test account; without the server flag it is refused before any
    // account is made, so the name is still free here.
    SignedIn made = accounts->SignUp({"10.0.0.1", ""}, "TestAccount0", "test-pass-1", true);
    Caller tester{"10.0.0.1", made.token};
    EXPECT_EQ(Push(tester, 499).score, 499) << "test accounts fill the boards at once";

    config.allowTestAccounts = false;
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignIn({"10.0.0.1", ""}, "TestAccount0", "test-pass-1");
              }),
              ErrorCode::TestAccountsDisabled);
    // The old token still signs requests, or the code would be Unauthorized. What is lost is the
    // exemption, so the rise from 499 to 1000 is checked like anyone's.
    EXPECT_EQ(RefusalOf([&] { Push(tester, 1000); }), ErrorCode::ScoreRiseTooFast)
        << "without the flag a test account is held to the rise limit";
}

TEST_P(ServiceTest, RateLimitsAnswerWithTheSecondsToWait) {
    // Each pair is tokens per second, then the burst. Boot afterwards builds new services, whose
    // buckets start full under these limits.
    config.perAddress = {2, 4};
    config.perPlayer = {1, 3};
    config.accountCreationsPerAddress = {1.0 / 60, 2};
    config.passwordAttemptsPerUser = {1.0 / 60, 2};
    Boot();
    // Returns the wait of a refused call. When nothing was refused it returns 0, so the callers'
    // lower bounds fail as well.
    auto retryAfter = [](auto&& call) {
        try {
            call();
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.code, ErrorCode::RateLimited) << e.what();
            return e.retryAfterSeconds;
        }
        ADD_FAILURE() << "not limited";
        return 0;
    };

    // Per address: a burst of 4, then 2 a second.
    Caller a = Anonymous("10.0.0.2");
    // Signing in took one of the address's four tokens and these reads take the other three. They
    // also use up the player's burst of three.
    for (int i = 0; i < 3; ++i)
        leaderboards->GetScores(a, "IO", 0, 1);
    EXPECT_GE(retryAfter([&] { leaderboards->GetScores(a, "IO", 0, 1); }), 1);
    // One second returns two tokens to the address and one to the player, enough for a single
    // read.
    clock.Advance(1000);
    leaderboards->GetScores(a, "IO", 0, 1);

    // Per player, whatever address the requests come from.
    Caller p = Anonymous("10.0.0.3");
    Caller sameFromElsewhere{"10.0.0.4", p.token};
    leaderboards->GetScores(p, "IO", 0, 1);
    leaderboards->GetScores(sameFromElsewhere, "IO", 0, 1);
    leaderboards->GetScores(p, "IO", 0, 1);
    // The second address has spent only one of its four tokens, so it must be the player's own
    // limit that refuses.
    EXPECT_GE(retryAfter([&] { leaderboards->GetScores(sameFromElsewhere, "IO", 0, 1); }), 1);

    // New accounts per address: a burst of 2, then one a minute.
    Anonymous("10.0.0.10");
    Anonymous("10.0.0.10");
    // The address still has general tokens left, and a wait for one of those would be about a
    // second. At least 30 shows that the limit on new accounts refused, where one token takes a
    // minute.
    EXPECT_GE(retryAfter([&] { Anonymous("10.0.0.10"); }), 30);
    clock.Advance(60'000);
    Anonymous("10.0.0.10");

    // Password guesses per user name, from any address; a right guess does not use one up.
    accounts->SignUp({"10.0.0.5", ""}, "Target", "the right one", false);
    accounts->SignIn({"10.0.0.9", ""}, "Target", "the right one");
    // Each guess comes from a fresh address, so only the limit per user name can build up; the
    // lower-case spelling below counts against the same user.
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignIn({"10.0.0.6", ""}, "Target", "guess one");
              }),
              ErrorCode::InvalidCredentials);
    EXPECT_EQ(RefusalOf([&] {
                  accounts->SignIn({"10.0.0.7", ""}, "target", "guess two");
              }),
              ErrorCode::InvalidCredentials);
    // Even the right password is refused once the two guesses are spent: the limit decides before
    // the password does.
    EXPECT_GE(retryAfter([&] { accounts->SignIn({"10.0.0.8", ""}, "Target", "the right one"); }), 1);
}

TEST_P(ServiceTest, ARestartKeepsAccountsSessionsAndEntries) {
    SignedIn anonymous = accounts->SignInAnonymously({"10.0.0.1", ""}, "");
    SignedIn named = accounts->SignUp({"10.0.0.1", ""}, "Keeper", "keep this safe", false);
    Caller a{"10.0.0.1", anonymous.token};
    Caller n{"10.0.0.1", named.token};
    // This push uses up the first player's allowance, while the 20 below leaves the second player
    // some. That is why, after the restart, 61 is refused and 21 goes through.
    Push(a, 60, "IO", Metadata("Anon", 60));
    Push(n, 20, "IO", Metadata("Named", 20));
    Push(a, 4, "BattleRoyal");
    // Sets the two equal scores apart in time, so the order after the restart shows whether the
    // time was stored.
    clock.Advance(10);
    Push(n, 4, "BattleRoyal");

    // The services work on the engine's store, so they are gone before Restart replaces it.
    leaderboards.reset();
    accounts.reset();
    engine->Restart();
    Boot();

    EXPECT_EQ(PlayerOf(a), anonymous.playerId) << "sessions survive";
    EXPECT_EQ(accounts->SignInAnonymously({"10.0.0.1", ""}, anonymous.deviceCredential).playerId,
              anonymous.playerId);
    EXPECT_EQ(accounts->SignIn({"10.0.0.1", ""}, "Keeper", "keep this safe").playerId, named.playerId);
    Page page = leaderboards->GetScores(a, "IO", 0, 10);
    ASSERT_EQ(page.total, 2);
    EXPECT_EQ(page.results[0].score, 60);
    EXPECT_EQ(json::parse(page.results[1].metadata)["customName"], "Named");
    page = leaderboards->GetScores(a, "BattleRoyal", 0, 10);
    ASSERT_EQ(page.total, 2);
    EXPECT_EQ(page.results[0].playerId, anonymous.playerId) << "tie order survives";
    EXPECT_EQ(leaderboards->GetPlayerScore(n, "BattleRoyal").rank, 2);
    EXPECT_EQ(RefusalOf([&] { Push(a, 61); }), ErrorCode::ScoreRiseTooFast)
        << "the spent allowance stays spent";
    EXPECT_EQ(Push(n, 21).score, 21);
}

TEST_P(ServiceTest, NoSecretReachesTheLog) {
    SignedIn anonymous = accounts->SignInAnonymously({"10.0.0.1", ""}, "");
    accounts->SignInAnonymously({"10.0.0.1", ""}, anonymous.deviceCredential);
    SignedIn named = accounts->SignUp({"10.0.0.1", ""}, "Quiet", "hush-hush-password", false);
    accounts->SignIn({"10.0.0.1", ""}, "Quiet", "hush-hush-password");
    // The result is not used: the refusal is there for what it may write to the log.
    RefusalOf([&] { accounts->SignIn({"10.0.0.1", ""}, "Quiet", "wrong-guess-password"); });
    Caller n{"10.0.0.1", named.token};
    Push(n, 1);
    RefusalOf([&] { Push(n, 1'000'000); });
    accounts->SignOut(n);
    accounts->DeleteAccount({"10.0.0.1", anonymous.token});
    // Without this, an empty log would pass both checks below and prove nothing.
    ASSERT_FALSE(lines.empty());
    for (const std::string& secret : {anonymous.token, anonymous.deviceCredential, named.token,
                                      std::string("hush-hush-password"), std::string("wrong-guess-password")})
        EXPECT_FALSE(LogHas(secret)) << "a secret was logged";
    // Every line has to be a JSON object with an event; a line that is not JSON throws in parse
    // and fails the test.
    for (const auto& line : lines)
        EXPECT_TRUE(json::parse(line).contains("event")) << line;
}

// Each value is an engine name handed to MakeTestEngine and also the suffix of the test's name,
// where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ServiceTest, ::testing::Values("sqlite", "redis", "redisCluster"),
                         [](const auto& info) { return info.param; });

}  // namespace
