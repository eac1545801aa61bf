/*
 * Tests the services the game runs on: the local and scripted advert networks, remote config, the
 * settings file, the analytics log and device information. Advert tests drive time by hand through
 * Tick and read what happened from an Events recorder. Remote config tests run real fetches
 * against MisbehavingServer or files and bound each wait, so a hang becomes a failure. Settings
 * tests write a file, load it, and compare both the values and the captured log.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/runtime/Log.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "tests/platform/services/MisbehavingServer.h"

namespace {

// A private folder for one test, deleted at scope end, so that files written by one test cannot be
// seen by another.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp fills in the X characters in place, hence the local writable string.
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-services-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Records advert callbacks as short texts in the order they arrive, for example "loadFailed INTER"
// or "revenue rv_money".
struct Events {
    std::vector<std::string> seen;
    // The callbacks capture this object by pointer, so it must neither move nor go away while the
    // network can still call them. The numeric codes of the two failure callbacks are dropped.
    AdMediationListener Listener() {
        AdMediationListener l;
        l.onInitialized = [this] { seen.push_back("init"); };
        l.onLoaded = [this](AdFormat f) { seen.push_back(std::string("loaded ") + AdFormatName(f)); };
        l.onLoadFailed = [this](AdFormat f, int) {
            seen.push_back(std::string("loadFailed ") + AdFormatName(f));
        };
        l.onDisplayed = [this](AdFormat f) { seen.push_back(std::string("displayed ") + AdFormatName(f)); };
        l.onHidden = [this](AdFormat f) { seen.push_back(std::string("hidden ") + AdFormatName(f)); };
        l.onDisplayFailed = [this](AdFormat f, int) {
            seen.push_back(std::string("displayFailed ") + AdFormatName(f));
        };
        l.onRewardEarned = [this] { seen.push_back("earned"); };
        l.onRevenuePaid = [this](const AdImpression& i) { seen.push_back("revenue " + i.placement); };
        return l;
    }
    bool Has(const std::string& e) const { return std::find(seen.begin(), seen.end(), e) != seen.end(); }
};

// Advances the network in steps of 0.1 s without real waiting. Adding 0.1f repeatedly is not
// exact, so the number of steps may be off by one; callers stay clear of a threshold, for example
// 0.6 s for a delay of 0.5 s.
void TickFor(AdMediation& m, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f)
        m.Tick(0.1f);
}

TEST(LocalAdNetwork, RewardedEarnsOnlyWhenWatchedToTheEnd) {
    ServiceSettings s;
    s.rewardedSeconds = 3.0f;
    s.adLoadDelaySeconds = 0.5f;
    // The same advert is watched once past its 3 s and once for only 1 s. A new network and
    // recorder in each turn keep the events apart.
    for (bool watchToEnd : {true, false}) {
        LocalAdNetwork net(s);
        Events ev;
        net.SetListener(ev.Listener());
        net.Initialize("", s.adUnits);
        net.Load(AdFormat::Rewarded);
        EXPECT_FALSE(net.IsReady(AdFormat::Rewarded)) << "a load takes its delay";
        TickFor(net, 0.6f);
        ASSERT_TRUE(net.IsReady(AdFormat::Rewarded));
        net.Show(AdFormat::Rewarded, "rv_money");
        ASSERT_TRUE(net.showing());
        TickFor(net, watchToEnd ? 3.2f : 1.0f);
        // Holds in both runs: a rewarded advert may be closed after 1 s, and what is lost is the
        // reward.
        EXPECT_TRUE(net.showing()->canClose);
        net.CloseShowing();
        EXPECT_FALSE(net.showing());
        EXPECT_EQ(ev.Has("earned"), watchToEnd);
        EXPECT_TRUE(ev.Has("hidden REWARDED"));
        // Revenue is reported for the showing itself, so it is there even when the reward was not
        // earned.
        EXPECT_TRUE(ev.Has("revenue rv_money"));
    }
}

// The first half covers an empty network, the second the close button. With a close time of 2 s,
// an attempt after 1 s must do nothing, and one after about 2.2 s must close the advert.
TEST(LocalAdNetwork, NoFillFailsTheLoadAndAnInterstitialClosesOnlyWhenAllowed) {
    ServiceSettings s;
    s.adFillRate = 0.0f;
    s.adLoadDelaySeconds = 0.1f;
    LocalAdNetwork empty(s);
    Events ev;
    empty.SetListener(ev.Listener());
    empty.Load(AdFormat::Interstitial);
    TickFor(empty, 0.3f);
    EXPECT_TRUE(ev.Has("loadFailed INTER"));
    // Nothing was loaded, so showing must report a display failure; a caller waiting for onHidden
    // alone would wait for ever.
    empty.Show(AdFormat::Interstitial, "inter_io");
    EXPECT_TRUE(ev.Has("displayFailed INTER"));

    s.adFillRate = 1.0f;
    s.interstitialCloseAfterSeconds = 2.0f;
    // Gets no listener and no Initialize call: loading, showing and closing have to work without
    // either.
    LocalAdNetwork full(s);
    full.Load(AdFormat::Interstitial);
    TickFor(full, 0.3f);
    full.Show(AdFormat::Interstitial, "inter_io");
    TickFor(full, 1.0f);
    full.CloseShowing();
    EXPECT_TRUE(full.showing()) << "the close button is not there yet";
    TickFor(full, 1.2f);
    full.CloseShowing();
    EXPECT_FALSE(full.showing());
}

TEST(ScriptedAdNetwork, LoadFailuresInARowThenSuccess) {
    ScriptedAdNetwork net;
    Events ev;
    net.SetListener(ev.Listener());
    // Each failing load uses up one of the two, so the third succeeds. Loads settle inside the
    // call here, with no Tick needed.
    net.FailNextLoads(AdFormat::Interstitial, 2);
    net.Load(AdFormat::Interstitial);
    net.Load(AdFormat::Interstitial);
    EXPECT_FALSE(net.IsReady(AdFormat::Interstitial));
    net.Load(AdFormat::Interstitial);
    EXPECT_TRUE(net.IsReady(AdFormat::Interstitial));
    // Failed loads count as well: two failures and one success make 3.
    EXPECT_EQ(net.LoadCount(AdFormat::Interstitial), 3);
    // Keeps the advert on screen until Close() is called, so that the state in between can be
    // checked.
    net.closesAtOnce = false;
    net.Show(AdFormat::Interstitial, "inter_back");
    EXPECT_TRUE(net.IsShowing());
    net.Close();
    EXPECT_EQ(ev.seen.back(), "hidden INTER");
}

TEST(RemoteConfig, FetchActivateAndFallBackToDefaults) {
    // The three parts of a Source are a file, an address and a text given directly; this one uses
    // the text. The value of Config_Time is itself JSON wrapped in a string, while n is a plain
    // number.
    LocalRemoteConfig rc(LocalRemoteConfig::Source{"", "", R"({"Config_Time":"{\"time_inter\":30}","n":5})"});
    rc.SetDefaults({{"Config_Time", "default"}, {"other", "x"}});
    EXPECT_EQ(rc.GetString("Config_Time"), "default");
    // Fetching only stores the values aside. GetString must go on giving the defaults until
    // ActivateAsync has finished, so values do not change under a running game.
    rc.FetchAsync(0).wait();
    EXPECT_EQ(rc.LastFetchStatus(), RemoteFetchStatus::Success);
    EXPECT_EQ(rc.GetString("Config_Time"), "default") << "fetched values wait for activation";
    EXPECT_TRUE(rc.ActivateAsync().get());
    // The escaping of the outer JSON is gone and the inner text comes out as written. Numbers are
    // handed out as text too, 5 as "5", and a key the fetch did not bring keeps its default.
    EXPECT_EQ(rc.GetString("Config_Time"), R"({"time_inter":30})");
    EXPECT_EQ(rc.GetString("n"), "5");
    EXPECT_EQ(rc.GetString("other"), "x");

    LocalRemoteConfig broken(LocalRemoteConfig::Source{"", "", "not json"});
    broken.SetDefaults({{"Config_Time", "default"}});
    broken.FetchAsync(0).wait();
    EXPECT_EQ(broken.LastFetchStatus(), RemoteFetchStatus::Failure);
    // Activating after a failed fetch must leave the defaults in place.
    broken.ActivateAsync().get();
    EXPECT_EQ(broken.GetString("Config_Time"), "default");

    // With no source at all a fetch still completes, as a failure, so a caller that waits for it
    // is not left hanging.
    LocalRemoteConfig none;
    EXPECT_FALSE(none.HasSource());
    none.FetchAsync(0).wait();
    EXPECT_EQ(none.LastFetchStatus(), RemoteFetchStatus::Failure);
}

// Generous bounds that only a hung fetch reaches; nothing here measures speed.
constexpr auto kHung = std::chrono::seconds(60);

// The dripping modes send a byte every second, so a limit of 1.5 s on each read would not trip;
// only a deadline on the whole answer ends them. The flood passes 65536 bytes with its second
// chunk, and the cap must stop it before the deadline does.
TEST(RemoteConfig, AnAnswerThatNeverEndsFailsAtTheDeadlineOrTheSizeCapAndSaysWhy) {
    struct Case {
        MisbehavingServer::Mode mode;
        const char* why;
    };
    for (Case c : {Case{MisbehavingServer::Mode::DripHeaders, "no complete answer within 1.5 s"},
                   Case{MisbehavingServer::Mode::DripBody, "no complete answer within 1.5 s"},
                   Case{MisbehavingServer::Mode::Flood, "larger than 65536 bytes"}}) {
        MisbehavingServer server(c.mode);
        // The limits are the seconds allowed for the whole answer and the largest size in bytes.
        LocalRemoteConfig rc(LocalRemoteConfig::Source{"", server.Url(), std::nullopt},
                             LocalRemoteConfig::Limits{1.5, 64 * 1024});
        rc.SetDefaults({{"Config_Time", "default"}});
        std::future<void> fetch = rc.FetchAsync(0);
        // The wait is bounded, so a fetch that ignores its limits is reported here.
        ASSERT_EQ(fetch.wait_for(kHung), std::future_status::ready) << c.why;
        EXPECT_EQ(rc.LastFetchStatus(), RemoteFetchStatus::Failure) << c.why;
        EXPECT_NE(rc.LastFetchError().find(c.why), std::string::npos) << rc.LastFetchError();
        rc.ActivateAsync().get();
        EXPECT_EQ(rc.GetString("Config_Time"), "default");
    }
}

TEST(RemoteConfig, DestroyingTheServiceNeverWaitsForAFetchInFlight) {
    // Dripping a body with a deadline of 3600 s means that neither the server nor the time limit
    // can end the fetch during this test.
    MisbehavingServer server(MisbehavingServer::Mode::DripBody);
    auto rc = std::make_unique<LocalRemoteConfig>(LocalRemoteConfig::Source{"", server.Url(), std::nullopt},
                                                  LocalRemoteConfig::Limits{3600.0, 64 * 1024});
    std::future<void> fetch = rc->FetchAsync(0);
    // Waits up to 1200 times 50 ms, which is 60 s, for the connection. Without it the service
    // could be destroyed before the fetch had reached the network, and the test would prove
    // nothing.
    for (int k = 0; k < 1200 && !server.Accepted(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(server.Accepted());
    // Destroyed on a helper thread, so that a destructor that waits fails the test instead of hanging it.
    std::promise<void> destroyed;
    std::future<void> gone = destroyed.get_future();
    // The lambda takes over the service and is mutable because reset() changes that captured
    // pointer. The promise is set only after the destructor has returned.
    std::thread([&destroyed, service = std::move(rc)]() mutable {
        service.reset();
        destroyed.set_value();
    }).detach();
    ASSERT_EQ(gone.wait_for(kHung), std::future_status::ready) << "shutdown waited on the network";
    // The service is gone but its future must still become ready, while the server is still
    // dripping.
    EXPECT_EQ(fetch.wait_for(kHung), std::future_status::ready) << "the abandoned fetch still ends";
}

// Reading /dev/zero would never end, so the kind of file has to be checked before its content. A
// directory is refused for the same reason given in the message.
TEST(RemoteConfig, AFileSourceThatIsNotARegularFileOrTooLargeIsRefused) {
    TempFolder dir;
    const std::filesystem::path big = dir.path / "big.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the fetch reads it. It holds 2057 bytes, against a limit of 1024.
    std::ofstream(big) << "{\"k\": \"" << std::string(2048, 'x') << "\"}";
    for (auto [file, why] : {std::pair{std::string("/dev/zero"), "not a regular file"},
                             std::pair{dir.path.string(), "not a regular file"},
                             std::pair{big.string(), "larger than 1024 bytes"}}) {
        LocalRemoteConfig rc(LocalRemoteConfig::Source{file, "", std::nullopt},
                             LocalRemoteConfig::Limits{10.0, 1024});
        ASSERT_EQ(rc.FetchAsync(0).wait_for(kHung), std::future_status::ready) << file;
        EXPECT_EQ(rc.LastFetchStatus(), RemoteFetchStatus::Failure) << file;
        EXPECT_NE(rc.LastFetchError().find(why), std::string::npos) << rc.LastFetchError();
    }
}

// Follows one settings file through three states: missing, partly wrong and unreadable. A missing
// file is written with the defaults; one bad value costs only itself; broken JSON costs the whole
// file.
TEST(ServiceSettings, WrittenOnFirstRunAndBadValuesLogged) {
    TempFolder dir;
    ServiceSettings first = ServiceSettings::Load(dir.path);
    ASSERT_TRUE(std::filesystem::exists(dir.path / ServiceSettings::kFileName));
    EXPECT_EQ(first.adFillRate, 1.0f);
    {
        std::ofstream out(dir.path / ServiceSettings::kFileName);
        // The fill rate is valid and must be taken, while the text in rewardedSeconds is refused
        // and leaves the default of 10.
        out << R"({"ads":{"fillRate":0.25,"rewardedSeconds":"long"},"remoteConfig":{"file":"/tmp/rc.json"}})";
    }
    Log::Capture capture;
    ServiceSettings s = ServiceSettings::Load(dir.path);
    EXPECT_EQ(s.adFillRate, 0.25f);
    EXPECT_EQ(s.rewardedSeconds, 10.0f);
    EXPECT_EQ(s.remoteConfigFile, "/tmp/rc.json");
    EXPECT_TRUE(capture.Contains("ads.rewardedSeconds is not a number"));
    {
        std::ofstream out(dir.path / ServiceSettings::kFileName);
        out << "{broken";
    }
    // Back to 1.0, not the 0.25 of the previous load: an unreadable file gives the defaults, not
    // the last good values.
    EXPECT_EQ(ServiceSettings::Load(dir.path).adFillRate, 1.0f);
    EXPECT_TRUE(capture.Contains("cannot be read as JSON"));
}

// Each row is a settings file with one fault. Loading must leave the default in place and log a
// warning containing the given text, so that whoever edits the file learns which setting was
// refused.
TEST(ServiceSettings, EveryBadValueIsLoggedAndReplacedByItsDefault) {
    // The reference for the comparisons. The checks capture it by reference, so it has to outlive
    // the table.
    const ServiceSettings d;
    struct Case {
        const char* text;
        std::function<bool(const ServiceSettings&)> keptDefault;
        const char* logged;
    };
    // In the first row 1e9 lies outside 0..30, so appOpenSeconds stays at 3.0 and the message
    // names both. The row with 1e400 differs: the number is too large for a double, so the whole
    // file fails as JSON and not just one value. Misspelt keys are ignored with a warning, so a
    // typing error does not pass in silence.
    const Case cases[] = {
        // An advert that never ends, or can never be closed, blocks play.
        {R"({"ads":{"appOpenSeconds":1e9}})", [&](auto& s) { return s.appOpenSeconds == d.appOpenSeconds; },
         "ads.appOpenSeconds 1000000000.0 is outside 0..30; using 3.0"},
        {R"({"ads":{"interstitialCloseAfterSeconds":1e9}})",
         [&](auto& s) { return s.interstitialCloseAfterSeconds == d.interstitialCloseAfterSeconds; },
         "ads.interstitialCloseAfterSeconds"},
        {R"({"ads":{"rewardedSeconds":-5}})", [&](auto& s) { return s.rewardedSeconds == d.rewardedSeconds; },
         "ads.rewardedSeconds -5 is outside"},
        {R"({"ads":{"loadDelaySeconds":true}})",
         [&](auto& s) { return s.adLoadDelaySeconds == d.adLoadDelaySeconds; }, "is not a number"},
        {R"({"ads":{"fillRate":1.5}})", [&](auto& s) { return s.adFillRate == d.adFillRate; }, "fillRate"},
        {R"({"ads":[]})", [&](auto& s) { return s.adFillRate == d.adFillRate; }, "\"ads\" must be an object"},
        {R"({"ads":{"interId":""}})",
         [&](auto& s) { return s.adUnits.interstitial == d.adUnits.interstitial; },
         "ads.interId \"\" is empty"},
        {R"({"ads":{"rewardID":42}})", [&](auto& s) { return s.adUnits.rewarded == d.adUnits.rewarded; },
         "ads.rewardID is not a text"},
        {R"({"remoteConfig":{"url":"file:///etc/passwd"}})",
         [](auto& s) { return s.remoteConfigUrl.empty(); }, "is not an http or https address"},
        {R"({"remoteConfig":"http://x"})", [](auto& s) { return s.remoteConfigUrl.empty(); },
         "\"remoteConfig\" must be an object"},
        {R"({"probeUrl":"http://a b"})", [](auto& s) { return s.probeUrl.empty(); }, "holds spaces"},
        {R"({"ads":{"fillRate":1e400}})", [&](auto& s) { return s.adFillRate == d.adFillRate; },
         "cannot be read as JSON"},
        {R"({"ads":{"fillRat":0.5}})", [&](auto& s) { return s.adFillRate == d.adFillRate; },
         "unknown setting ads.fillRat ignored"},
        // A board id becomes part of a request path.
        {R"({"leaderboard":{"idIO":"IO/../players/me"}})",
         [&](auto& s) { return s.leaderboardIds[0] == d.leaderboardIds[0]; }, "leaderboard.idIO"},
        {R"({"leaderboard":{"idSlapking":""}})",
         [&](auto& s) { return s.leaderboardIds[2] == d.leaderboardIds[2]; }, "is not 1..64 characters long"},
        {R"({"leaderboard":{"url":"ftp://scores"}})", [](auto& s) { return s.leaderboardUrl.empty(); },
         "leaderboard.url \"ftp://scores\" is not an http or https address"},
        {R"({"leaderboard":{"testAccounts":2.5}})", [&](auto& s) { return s.testAccounts == d.testAccounts; },
         "leaderboard.testAccounts is not a whole number"},
        {R"({"leaderboard":{"testAccounts":100000}})",
         [&](auto& s) { return s.testAccounts == d.testAccounts; }, "outside 0..1000"},
        {R"({"leaderboard":{"testAccountPassword":"short"}})",
         [&](auto& s) { return s.testAccountPassword == d.testAccountPassword; }, "is not 8..128 bytes long"},
        {R"({"leaderboard":{"testAccountTool":"yes"}})", [](auto& s) { return !s.testAccountTool; },
         "leaderboard.testAccountTool is not true or false"},
        {R"({"leaderboard":{"ids":["IO"]}})", [&](auto& s) { return s.leaderboardIds == d.leaderboardIds; },
         "unknown setting leaderboard.ids ignored"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        // Opening the stream empties the previous row's file, and the temporary closes it before
        // Load reads.
        std::ofstream(dir.path / ServiceSettings::kFileName) << c.text;
        // One capture per row, so that a warning from an earlier row cannot satisfy this one.
        Log::Capture capture;
        ServiceSettings s = ServiceSettings::Load(dir.path);
        EXPECT_TRUE(c.keptDefault(s)) << c.text;
        EXPECT_TRUE(capture.Contains(c.logged, LogLevel::Warning)) << c.text;
    }
}

// Mixes good and bad values in one file to show that they are judged one by one. The refused key
// holds a space; its warning names the setting but must leave out the value, unlike the warnings
// for ordinary settings.
TEST(ServiceSettings, GoodValuesBesideABadOneAreKeptAndASecretIsNeverLogged) {
    TempFolder dir;
    std::ofstream(dir.path / ServiceSettings::kFileName)
        << R"({"ads":{"fillRate":0.25,"appOpenSeconds":-1,"rewardedSeconds":0,"mediationSdkKey":"s3cr3t key"},)"
        << R"("remoteConfig":{"url":"https://example.org/rc.json"}})";
    Log::Capture capture;
    ServiceSettings s = ServiceSettings::Load(dir.path);
    EXPECT_EQ(s.adFillRate, 0.25f);
    // Zero is the lower bound and is accepted, while -1 for appOpenSeconds is below it and falls
    // back to the default.
    EXPECT_EQ(s.rewardedSeconds, 0.0f) << "the bounds are inclusive";
    EXPECT_EQ(s.appOpenSeconds, ServiceSettings{}.appOpenSeconds);
    EXPECT_EQ(s.remoteConfigUrl, "https://example.org/rc.json");
    EXPECT_EQ(s.mediationSdkKey, "");
    EXPECT_TRUE(capture.Contains("ads.mediationSdkKey holds spaces"));
    EXPECT_FALSE(capture.Contains("s3cr3t"));
}

// The password can be set by hand in the file, but the file written on first run must not reveal
// that the setting has a default, nor what it is.
TEST(ServiceSettings, TheTestAccountPasswordIsReadButNeverWrittenOrLogged) {
    TempFolder dir;
    ServiceSettings::Load(dir.path);  // writes the defaults
    std::ifstream generated(dir.path / ServiceSettings::kFileName);
    // The extra parentheses around the first iterator are needed; without them C++ would read the
    // line as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(generated)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"leaderboard\""), std::string::npos);
    EXPECT_EQ(text.find(ServiceSettings{}.testAccountPassword), std::string::npos);

    std::ofstream(dir.path / ServiceSettings::kFileName)
        << R"({"leaderboard":{"url":"http://127.0.0.1:9/","testAccountPassword":"n3w secret!"}})";
    Log::Capture capture;
    ServiceSettings s = ServiceSettings::Load(dir.path);
    EXPECT_EQ(s.testAccountPassword, ServiceSettings{}.testAccountPassword) << "a space is refused";
    EXPECT_FALSE(capture.Contains("n3w")) << "a refused secret is not shown either";
    // The slash at the end of the configured address is not doubled when the health path is added.
    EXPECT_EQ(s.EffectiveProbeUrl(), "http://127.0.0.1:9/v1/health") << "no probe page: the server's health";

    std::ofstream(dir.path / ServiceSettings::kFileName)
        << R"({"probeUrl":"http://example.org/ok","leaderboard":{"testAccountPassword":"0therPass"}})";
    s = ServiceSettings::Load(dir.path);
    EXPECT_EQ(s.testAccountPassword, "0therPass");
    // A probe address in the settings wins over the one derived from the leaderboard server; with
    // neither, the result is empty and NetworkProbe answers without asking anyone.
    EXPECT_EQ(s.EffectiveProbeUrl(), "http://example.org/ok");
    EXPECT_EQ(ServiceSettings{}.EffectiveProbeUrl(), "") << "all services local: nothing to ask";
}

// Parameters are written as an array of name and value pairs, not as an object, so their order
// survives a parser that sorts object keys.
TEST(Analytics, JsonLinesKeepParameterOrderAndTypes) {
    TempFolder dir;
    {
        // The inner scope destroys the sink before the file is read, so that both lines are
        // complete on disk.
        JsonlAnalyticsSink sink(dir.path / "analytics.jsonl");
        sink.LogEvent("start_level", {{"total_join", int64_t{0}}});
        sink.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.5}});
    }
    std::ifstream in(dir.path / "analytics.jsonl");
    std::string line1, line2;
    std::getline(in, line1);
    std::getline(in, line2);
    auto a = nlohmann::json::parse(line1);
    auto b = nlohmann::json::parse(line2);
    EXPECT_EQ(a["name"], "start_level");
    // An integer 0 must stay an integer and not turn into 0.0, while 0.5 in the second event stays
    // a fraction.
    EXPECT_TRUE(a["parameters"][0]["value"].is_number_integer());
    EXPECT_EQ(b["parameters"][0]["name"], "ad_platform");
    EXPECT_EQ(b["parameters"][1]["value"], 0.5);
    EXPECT_GT(b["time"].get<double>(), 0.0);
}

// The override is static and would carry over to other tests in the same process, so passing
// nullopt to remove it is part of the test and also its clean-up.
TEST(DeviceInfo, OverridesWinAndDefaultsAreSane) {
    DeviceInfo::OverrideSystemMemoryMB(3071);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 3071);
    DeviceInfo::OverrideSystemMemoryMB(std::nullopt);
    EXPECT_GT(DeviceInfo::SystemMemoryMB(), 0);
    EXPECT_EQ(DeviceInfo::RegionCode().size(), 2u);
}

}  // namespace

namespace {
// Nobody calls CloseShowing here. With a countdown of 1 s the advert must still be up after 0.5 s
// and be gone after about 1.2 s, with onHidden called so that the game can go on.
TEST(LocalAdNetwork, TheWelcomeBackAdvertLeavesByItselfWhenItsCountdownEnds) {
    ServiceSettings s;
    s.adLoadDelaySeconds = 0.1f;
    s.appOpenSeconds = 1.0f;
    LocalAdNetwork net(s);
    bool hidden = false;
    AdMediationListener l;
    // Checks the format as well: hiding an advert of another kind would leave the flag false.
    l.onHidden = [&](AdFormat f) { hidden = f == AdFormat::AppOpen; };
    net.SetListener(l);
    net.Load(AdFormat::AppOpen);
    TickFor(net, 0.3f);
    net.Show(AdFormat::AppOpen, "");
    TickFor(net, 0.5f);
    EXPECT_TRUE(net.showing());
    TickFor(net, 0.7f);
    EXPECT_FALSE(net.showing());
    EXPECT_TRUE(hidden);
}
}  // namespace
