// The leaderboard client against both of its backends (the service core in-process, a server over HTTP on
// loopback), the keeping of the device credential, failures and shut-down; and the network probe.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/services/EmbeddedLeaderboardBackend.h"
#include "platform/services/HttpLeaderboardBackend.h"
#include "platform/services/LeaderboardClient.h"
#include "platform/services/NetworkProbe.h"
#include "tests/platform/services/LoopbackLeaderboard.h"
#include "tests/platform/services/MisbehavingServer.h"

namespace {

// A fresh folder for one test, removed with everything in it at scope end. Objects that keep files
// open in it must be declared after it, since C++ destroys locals in reverse order and they then
// let go of the files first.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp replaces the six X characters inside the buffer it is given, so the template has
        // to be a writable string and not a literal. Tests running side by side get different
        // folders.
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-lbclient-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// The ten keys in the order the game writes them; the order must survive the round trip.
const std::string kMetadata =
    R"({"customName":"Rin","Country":"vn","idHair":"3","idShirt":"1","idShoes":"0","idPant":"1","idHand":"2",)"
    R"("scoreIO":"7","scoreBattleRoyal":"0","scoreSlapking":"0"})";

// Blocks until the client has answered. The future is taken by value because get() uses it up;
// callers pass the temporary straight from an Async call.
template <class T>
Online<T> Get(std::future<Online<T>> future) {
    return future.get();
}

// A loopback port nobody listens on while this lives: bound, never listening, so a connection is refused.
// (A port bound and released again could be taken by a server of a test running beside this one.)
class ClosedPort {
public:
    // The zeroed address leaves sin_port at 0, so bind picks a free port and getsockname reads
    // back which one it was. The socket stays open for the object's life, which keeps the port
    // taken.
    ClosedPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot bind a loopback port");
        port = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd); }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another socket.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int fd = -1;
    int port = 0;
};

enum class Kind { Embedded, Http };

// Runs each TEST_P body once per backend, so both must show the same behaviour through
// LeaderboardClient. Tests get their clients from MakeClient and do not touch the backend
// themselves.
class BothBackends : public ::testing::TestWithParam<Kind> {
protected:
    // Only the HTTP kind needs a server. Test accounts are switched on here because one of the
    // shared tests signs up with one, and a server with the default settings refuses that.
    void SetUp() override {
        if (GetParam() == Kind::Http) {
            leaderboard::ServiceConfig config = LoopbackLeaderboard::Defaults();
            config.allowTestAccounts = true;
            server = std::make_unique<LoopbackLeaderboard>(folder.path / "server.db", config);
        }
    }
    // Every call uses the same credentials file and the same database or server. A second client
    // therefore stands for the game being launched again on the same device. The three board names
    // given to the embedded backend are the ones the tests may use; "Nope" is deliberately not
    // among them.
    std::unique_ptr<LeaderboardClient> MakeClient() {
        std::unique_ptr<LeaderboardBackend> backend;
        if (GetParam() == Kind::Http)
            backend = std::make_unique<HttpLeaderboardBackend>(server->Url());
        else
            backend = std::make_unique<EmbeddedLeaderboardBackend>(EmbeddedLeaderboardBackend::Options{
                folder.path / "leaderboard.db", {"IO", "BattleRoyal", "Slapking"}});
        return std::make_unique<LeaderboardClient>(std::move(backend), folder.path / "credentials.json");
    }
    // Declared before the server, so it is destroyed after it: the server stops and closes its
    // database before the folder is deleted.
    TempFolder folder;
    std::unique_ptr<LoopbackLeaderboard> server;
};

TEST_P(BothBackends, SignsInPushesAndReadsBackTheProfileAsWritten) {
    auto client = MakeClient();
    // The client has neither been initialised nor signed in here, and the call must come back as a
    // failed result, not hang or throw out of get().
    EXPECT_FALSE(Get(client->AddScoreAsync("IO", 1, kMetadata)).ok()) << "nothing before signing in";
    ASSERT_TRUE(Get(client->InitializeAsync()).ok());
    Online<> in = Get(client->SignInAnonymouslyAsync());
    ASSERT_TRUE(in.ok()) << in.error->Text();
    ASSERT_TRUE(client->IsSignedIn());
    EXPECT_FALSE(client->PlayerId().empty());
    EXPECT_FALSE(client->PlayerName().empty());

    Online<LeaderboardEntry> pushed = Get(client->AddScoreAsync("IO", 7, kMetadata));
    ASSERT_TRUE(pushed.ok()) << pushed.error->Text();
    // The board was empty, so the first score pushed takes rank 1; ranks count from one while the
    // page offset below counts from zero.
    EXPECT_EQ(pushed.value->rank, 1);

    Online<LeaderboardPage> page = Get(client->GetScoresAsync("IO", 0, 100));
    ASSERT_TRUE(page.ok()) << page.error->Text();
    EXPECT_EQ(page.value->total, 1);
    // ASSERT and not EXPECT, since the next line indexes the first result and must not run on an
    // empty page.
    ASSERT_EQ(page.value->results.size(), 1u);
    const LeaderboardEntry& entry = page.value->results[0];
    EXPECT_EQ(entry.playerId, client->PlayerId());
    EXPECT_EQ(entry.score, 7.0);
    ASSERT_TRUE(entry.metadata);
    // ordered_json keeps the keys as they stand in the text. The plain json type sorts them, which
    // would put "Country" before "customName" and hide or fake a change of order.
    EXPECT_EQ(nlohmann::ordered_json::parse(*entry.metadata).dump(), kMetadata)
        << "keys in the order written";

    Online<std::optional<LeaderboardEntry>> own = Get(client->GetPlayerScoreAsync("IO"));
    ASSERT_TRUE(own.ok());
    // There are two layers here: the outer one says whether the call succeeded, the inner optional
    // whether the player has an entry on that board.
    ASSERT_TRUE(own.value->has_value());
    EXPECT_EQ((*own.value)->score, 7.0);
    // Nothing was pushed to this board, so the call succeeds with an empty inner optional. An
    // unknown board, tried further down, is a failure instead.
    own = Get(client->GetPlayerScoreAsync("BattleRoyal"));
    ASSERT_TRUE(own.ok()) << "no entry is an answer, not a failure";
    EXPECT_FALSE(own.value->has_value());

    Online<LeaderboardPage> unknown = Get(client->GetScoresAsync("Nope", 0, 10));
    EXPECT_FALSE(unknown.ok());
}

// Covers both ways of coming back, signing in again with the same client and with a new one. In
// each case the stored credential must lead to the first player id, and it must stay out of the
// log throughout.
TEST_P(BothBackends, TheDeviceKeepsItsAccountAcrossSignOutAndRelaunchAndTheKeyStaysPrivate) {
    // Starts before the first client exists, so that lines logged while the credential is created
    // and stored are searched as well.
    Log::Capture capture;
    std::string first;
    {
        auto client = MakeClient();
        ASSERT_TRUE(Get(client->SignInAnonymouslyAsync()).ok());
        first = client->PlayerId();
        ASSERT_TRUE(Get(client->SignOutAsync()).ok());
        EXPECT_FALSE(client->IsSignedIn());
        ASSERT_TRUE(Get(client->SignInAnonymouslyAsync()).ok());
        EXPECT_EQ(client->PlayerId(), first) << "signing out keeps the credential";
    }
    // The first client went out of scope with the block above, so this one shares no memory with
    // it and can know the player only from what was stored.
    auto relaunched = MakeClient();
    ASSERT_TRUE(Get(relaunched->SignInAnonymouslyAsync()).ok());
    EXPECT_EQ(relaunched->PlayerId(), first) << "a relaunch is the same player";

    const std::filesystem::path file = folder.path / "credentials.json";
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the nine permission bits; 0600 is read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user may read the key";
    std::ifstream in(file);
    // The file is a JSON object with one credential per backend, keyed by the text Describe()
    // gives, so the lookup needs a client of the same backend.
    const std::string credential = nlohmann::json::parse(in)[relaunched->Describe()].get<std::string>();
    // A very short credential could turn up in a log line by chance, so the length is checked
    // before the search gives a verdict.
    ASSERT_GE(credential.size(), 20u);
    for (const Log::Entry& line : capture.Entries())
        EXPECT_EQ(line.message.find(credential), std::string::npos) << line.message;
}

TEST_P(BothBackends, TestAccountsSignUpPushAtOnceAndDeleteThemselves) {
    auto client = MakeClient();
    // The last argument asks for a test account. The HTTP fixture allows these; a server that does
    // not answers this call with "test_accounts_disabled", as a later test shows.
    ASSERT_TRUE(Get(client->SignUpAsync("TVRTestAccountC0", "TupK7aLiv_", true)).ok());
    const std::string id = client->PlayerId();
    ASSERT_TRUE(Get(client->SignOutAsync()).ok());
    // Tried while signed out and before the right password, so the sign-in that follows also shows
    // that one failed attempt does not lock the account.
    Online<> wrong = Get(client->SignInAsync("TVRTestAccountC0", "not-the-one"));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error->kind, OnlineErrorKind::Authentication);
    ASSERT_TRUE(Get(client->SignInAsync("TVRTestAccountC0", "TupK7aLiv_")).ok());
    EXPECT_EQ(client->PlayerId(), id);
    // This is the account's first score, so it goes from nothing to 499 in one push.
    EXPECT_TRUE(Get(client->AddScoreAsync("IO", 499, kMetadata)).ok()) << "a test account may jump";
    // Deleting also ends the session, which is why the board is read afterwards as a new anonymous
    // player.
    ASSERT_TRUE(Get(client->DeleteAccountAsync()).ok());
    EXPECT_FALSE(client->IsSignedIn());

    ASSERT_TRUE(Get(client->SignInAnonymouslyAsync()).ok());
    Online<LeaderboardPage> page = Get(client->GetScoresAsync("IO", 0, 10));
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.value->total, 0) << "the deleted account took its entry";
}

// The lambda supplies the last part of each test name, such as
// Backends/BothBackends.SignsInPushesAndReadsBackTheProfileAsWritten/Http, so a failure shows its
// backend instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, BothBackends, ::testing::Values(Kind::Embedded, Kind::Http),
                         [](const auto& info) { return info.param == Kind::Http ? "Http" : "Embedded"; });

// Separates two kinds of failure: Request, when the server was reached and said no with a code,
// and Network, when no connection was made at all.
TEST(HttpLeaderboard, ARefusedTestAccountAndAnUnreachableServerAreFailuresOfTheirKind) {
    TempFolder folder;
    LoopbackLeaderboard server(folder.path / "server.db");  // test accounts not allowed
    LeaderboardClient client(std::make_unique<HttpLeaderboardBackend>(server.Url()), folder.path / "c.json");
    Online<> refused = Get(client.SignUpAsync("TVRTestAccountC1", "TupK7aLiv_", true));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->kind, OnlineErrorKind::Request);
    EXPECT_EQ(refused.error->code, "test_accounts_disabled");

    // Has to outlive the call below, because the port stays reserved only while this object holds
    // its socket.
    const ClosedPort closed;
    LeaderboardClient offline(std::make_unique<HttpLeaderboardBackend>(closed.Url()), folder.path / "c.json");
    Online<> none = Get(offline.SignInAnonymouslyAsync());
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error->kind, OnlineErrorKind::Network);
    EXPECT_FALSE(offline.IsSignedIn());
}

// No request is sent: the warning comes from the backend's constructor, judging by the scheme and
// host alone. Plain http to another host warns; loopback and https do not.
TEST(HttpLeaderboard, APlainAddressOffThisMachineIsCalledOutSinceTheTokenWouldTravelInTheClear) {
    struct Case {
        const char* address;
        bool warned;
    };
    for (const Case& c : {Case{"http://203.0.113.5:8080", true}, Case{"http://scores.example.org/api", true},
                          Case{"http://127.0.0.1:8080", false}, Case{"http://localhost:9", false},
                          Case{"https://scores.example.org", false}}) {
        // Made anew for each case and before the backend, so that the constructor's warning is
        // caught and one from an earlier address is not counted.
        Log::Capture capture;
        HttpLeaderboardBackend backend(c.address);
        EXPECT_EQ(capture.Contains("travels unencrypted", LogLevel::Warning), c.warned) << c.address;
    }
}

// Walks one device through two losses. First the session token expires while the account lives on,
// and the player id must stay. Then the account itself is gone, and signing in must still succeed,
// but as a new player.
TEST(HttpLeaderboard, AnExpiredSessionAndAResetServerAreRecoveredWithoutThePlayerNoticing) {
    TempFolder folder;
    leaderboard::ServiceConfig config = LoopbackLeaderboard::Defaults();
    // Short enough to pass with one turn of the server's hand-driven clock; the test does not
    // really wait.
    config.tokenLifetimeSeconds = 60;
    auto server = std::make_unique<LoopbackLeaderboard>(folder.path / "server.db", config);
    LeaderboardClient client(std::make_unique<HttpLeaderboardBackend>(server->Url()), folder.path / "c.json");
    ASSERT_TRUE(Get(client.SignInAnonymouslyAsync()).ok());
    const std::string id = client.PlayerId();

    // 61 000 ms is one second more than the 60 s a token lives, so the server refuses the token
    // the client still holds.
    server->clock.Advance(61'000);
    Online<LeaderboardEntry> late = Get(client.AddScoreAsync("IO", 3, kMetadata));
    ASSERT_TRUE(late.ok()) << late.error->Text();
    EXPECT_EQ(late.value->playerId, id) << "the device credential opened a new session of the same player";

    // The server loses its storage: the stored credential names nobody now.
    const int port = server->Port();
    // The server must be stopped before its files are removed, since it holds the database open
    // until then.
    server.reset();
    // SQLite may keep committed rows in the -wal file until a checkpoint, so the side files go
    // with the database to leave nothing of the old account.
    std::filesystem::remove(folder.path / "server.db");
    std::filesystem::remove(folder.path / "server.db-wal");
    std::filesystem::remove(folder.path / "server.db-shm");
    // Listening on the same port keeps the URL unchanged. To the client this is the server it
    // already knows, one that has forgotten the device.
    server = std::make_unique<LoopbackLeaderboard>(folder.path / "server.db", config, port);
    ASSERT_EQ(server->Port(), port);
    Log::Capture capture;
    LeaderboardClient again(std::make_unique<HttpLeaderboardBackend>(server->Url()), folder.path / "c.json");
    Online<> in = Get(again.SignInAnonymouslyAsync());
    ASSERT_TRUE(in.ok()) << in.error->Text();
    // The old account cannot come back, so success here means a newly created player, and the
    // warning checked next is the trace it leaves.
    EXPECT_NE(again.PlayerId(), id);
    EXPECT_TRUE(capture.Contains("no longer knows this device", LogLevel::Warning));
}

TEST(HttpLeaderboard, ShuttingDownAbandonsQueuedCallsAndEndsTheOneInFlight) {
    // Its answer never completes, so the sign-in below stays in flight until the client's shutdown
    // ends it. It lives outside the block and keeps dripping meanwhile, so the call is not ended
    // from the server's side.
    MisbehavingServer stuck(MisbehavingServer::Mode::DripHeaders);
    std::future<Online<>> inFlight, queued;
    {
        TempFolder folder;
        std::string url = stuck.Url();
        url = url.substr(0, url.find("/config.json"));
        // Declared after the folder, so at the end of the block the client shuts down before its
        // credentials folder is removed.
        LeaderboardClient client(std::make_unique<HttpLeaderboardBackend>(url), folder.path / "c.json");
        inFlight = client.SignInAnonymouslyAsync();
        // Waits behind the stuck sign-in, so it has not begun when the client goes and must be
        // answered as Abandoned.
        queued = client.SignOutAsync();
        EXPECT_GE(client.Pending(), 1);
    }
    // The client is gone; both futures are answered.
    Online<> first = inFlight.get();
    // Both futures outlive the client. If shutdown dropped a call without answering it, get()
    // would throw broken_promise here.
    Online<> second = queued.get();
    EXPECT_FALSE(first.ok());
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error->kind, OnlineErrorKind::Abandoned);
}

// A sign-in that is late to reach its socket: it goes in flight only once the client has begun to shut down,
// so the first abort comes before it and, as with a real socket, is missed. It then ends only on an abort
// that arrives while it runs, or gives up after 10 s.
struct LateCall {
    // Guards the three values below; the condition variable is notified after a change to started
    // or aborts.
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    int aborts = 0;
    bool endedByAnAbort = false;
};

// Stands in for a backend whose call is slow to become abortable. The handshake runs through
// LateCall: the test waits for started, the client's shutdown raises aborts, and the call records
// whether a later abort ended it.
class LateToItsSocket : public EmbeddedLeaderboardBackend {
public:
    // The record is shared with the test, which reads it after the client has destroyed this
    // backend.
    explicit LateToItsSocket(std::shared_ptr<LateCall> c) : EmbeddedLeaderboardBackend(Options{}), call(c) {}
    SignedInPlayer SignInAnonymously(const std::string&) override {
        std::unique_lock lock(call->mutex);
        call->started = true;
        call->changed.notify_all();
        // Holds the call back until shutdown has begun. The wait releases the mutex, so Abort can
        // get in and raise the count.
        call->changed.wait(lock, [this] { return call->aborts > 0; });
        // Aborts up to this point count as missed. If one has come, missed is 1 and only a second
        // one, raising the count to 2, ends the wait below.
        const int missed = call->aborts;
        call->endedByAnAbort =
            call->changed.wait_for(lock, std::chrono::seconds(10), [&] { return call->aborts > missed; });
        // Thrown whether an abort came or the 10 s ran out, so the result of the call looks the
        // same either way; only endedByAnAbort tells them apart.
        throw OnlineFailure({OnlineErrorKind::Network, "", "aborted"});
    }
    void Abort() override {
        std::lock_guard lock(call->mutex);
        ++call->aborts;
        call->changed.notify_all();
    }

private:
    std::shared_ptr<LateCall> call;
};

// Shutdown has to keep aborting until the running call ends. With a single abort the call would
// sit out its 10 s and endedByAnAbort would stay false.
TEST(LeaderboardShutdown, ACallThatGoesInFlightAfterTheFirstAbortIsStillEnded) {
    TempFolder folder;
    auto late = std::make_shared<LateCall>();
    std::future<Online<>> outcome;
    {
        LeaderboardClient client(std::make_unique<LateToItsSocket>(late), folder.path / "c.json");
        outcome = client.SignInAnonymouslyAsync();
        // Declared after the client, so it is released before the client's destructor runs. Held
        // any longer, it would block Abort on the same mutex and the shutdown with it.
        std::unique_lock lock(late->mutex);
        late->changed.wait(lock, [&] { return late->started; });
    }
    EXPECT_TRUE(late->endedByAnAbort);
    // A wait of zero seconds checks that the call had been answered by the time the destructor
    // returned, without giving it extra time.
    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(outcome.get().ok());
}

TEST(NetworkProbe, OnlyATimelyTwoHundredCountsAsNetwork) {
    TempFolder folder;
    LoopbackLeaderboard server(folder.path / "server.db");
    MisbehavingServer stalling(MisbehavingServer::Mode::DripHeaders);
    // Named and kept to the end of the test, as its port must stay closed while the cases run.
    const ClosedPort nobody;
    const std::string closed = nobody.Url() + "/";
    struct Case {
        std::string url;
        bool answered;
        const char* what;
    };
    // The refused page and the closed port differ on purpose: a server that can be reached but
    // does not answer 200 counts as no network too.
    const Case cases[] = {
        {"", true, "nothing to ask: every service is on this machine"},
        {server.Url() + "/v1/health", true, "a page that answers"},
        {server.Url() + "/blocked", false, "a page the network refuses"},
        {closed, false, "nobody listening"},
        {stalling.Url(), false, "an answer that never completes, cut at the deadline"},
    };
    for (const Case& c : cases) {
        NetworkProbe probe(c.url);
        // A loaded machine may take a while to answer; only the stall must be cut at a short deadline.
        EXPECT_EQ(probe.ProbeAsync(c.answered ? 10.0 : 0.5).get(), c.answered) << c.what;
    }
    // Without an address the probe starts out reachable, and SetReachable changes the remembered
    // answer directly, without a request.
    NetworkProbe probe;
    EXPECT_TRUE(probe.IsReachable());
    probe.SetReachable(false);
    EXPECT_FALSE(probe.IsReachable());
}

}  // namespace
