/*
 * Runs one game without a window on its own save folder, with scripted or local services, and lets
 * a test move it on by fixed frames. Start builds the services and boots the host. The constructor
 * and Restart both go through it with the same options, so a relaunch differs by what the folder
 * holds. Step and Tap pass time through StepFrames. Restart replaces the host, so references to
 * its world or services taken earlier must not be used afterwards.
 */
#include "tests/harness/GameHarness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/ui/NotiNoAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/services/DeviceInfo.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brawnix-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place with a unique ending, so it needs the string's own
    // writable buffer, and the pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary save folder");
    return pattern;
}
}  // namespace

GameHarness::GameHarness(uint64_t s, std::string startSituation, std::function<void(GameHostOptions&)> setup)
    : GameHarness([&] {
          // Fills in the three arguments and leaves the rest at the defaults of Options, so both
          // constructors share one path.
          Options o;
          o.seed = s;
          o.start = std::move(startSituation);
          o.configure = std::move(setup);
          return o;
      }()) {}

// The folder's initialiser reads options, so options must stay declared before folder in the
// class.
GameHarness::GameHarness(Options o)
    : options(std::move(o)), folder(options.saveFolder.empty() ? MakeTempFolder() : options.saveFolder) {
    // Has to be on disk before Start, which loads the settings from this folder.
    if (!options.servicesJson.empty())
        std::ofstream(folder / ServiceSettings::kFileName) << options.servicesJson;
    Start();
}

GameHarness::~GameHarness() {
    // The game goes first, so that it no longer uses the folder when the files are removed.
    host.reset();
    if (!options.saveFolder.empty()) return;
    // With an error code a failed removal is ignored. An exception leaving a destructor would end
    // the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void GameHarness::Start() {
    DeviceInfo::OverrideRegionCode(options.region);
    GameHostOptions hostOptions;
    hostOptions.dataDir = folder;
    hostOptions.seed = options.seed;
    hostOptions.headless = true;
    hostOptions.start = options.start;
    hostOptions.writeLogFile = false;  // the capture has every line; parallel tests must not share a log file
    auto services = std::make_unique<PlatformServices>();
    // Loaded before the other services, because the leaderboard and the probe below are built from
    // these settings.
    services->settings = ServiceSettings::Load(folder);
    services->mediation = std::make_unique<ScriptedAdNetwork>();
    services->consent = std::make_unique<LocalConsentService>();
    services->analytics = std::make_unique<MemoryAnalyticsSink>();
    services->remoteConfig = std::make_unique<LocalRemoteConfig>();
    services->attribution = std::make_unique<LocalRevenueAttribution>();
    services->appUpdate = std::make_unique<DesktopAppUpdateService>();
    services->billboard = std::make_unique<BillboardService>();
    services->leaderboard = PlatformServices::CreateLeaderboard(services->settings, folder);
    services->probe = std::make_unique<NetworkProbe>(services->settings.probeUrl);
    hostOptions.services = std::move(services);
    // Runs after the defaults are in place and before the host takes them, so a test can replace
    // any service. It runs again on each Restart.
    if (options.configure) options.configure(hostOptions);
    host = std::make_unique<GameHost>(std::move(hostOptions));
    // A failed boot marks the test as failed but does not stop it.
    EXPECT_TRUE(host->Boot()) << host->bootError();
}

void GameHarness::Step(float seconds) {
    // Rounds to the nearest frame, because 1/60 is not exact in a float and cutting off could lose
    // one: 5.5 s gives 330 frames. Less than half a frame gives none.
    StepFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

void GameHarness::StepFrames(int frames) {
    PlatformServices& services = host->services();
    LeaderboardClient* rankings = options.settleRankings && services.settings.leaderboardUrl.empty()
                                      ? services.leaderboard.get()
                                      : nullptr;
    for (int i = 0; i < frames; ++i) {
        // The hold must be in place before the frame runs, or a call made in it could finish
        // within that frame on one run and later on another.
        if (rankings) rankings->HoldCalls();
        host->Step(kFrameSeconds);
        if (rankings) rankings->RunHeldCalls();
    }
}

ScriptedAdNetwork& GameHarness::ads() {
    // The cast relies on the type that Start puts in. A test whose configure installs another kind
    // of network must not call this.
    return static_cast<ScriptedAdNetwork&>(*host->services().mediation);
}
MemoryAnalyticsSink& GameHarness::analytics() {
    return static_cast<MemoryAnalyticsSink&>(*host->services().analytics);
}
LeaderboardClient& GameHarness::leaderboard() {
    return *host->services().leaderboard;
}
NetworkProbe& GameHarness::probe() {
    return *host->services().probe;
}
LocalRemoteConfig& GameHarness::remoteConfig() {
    return static_cast<LocalRemoteConfig&>(*host->services().remoteConfig);
}

void GameHarness::Restart() {
    host->Save();
    // Start builds the new host before the assignment would drop the old one, so without this line
    // two games would be alive on one folder.
    host.reset();
    Start();
}

int GameHarness::SavedInt(std::string_view key, int fallback) const {
    return host->prefs().GetInt(key, fallback);
}
float GameHarness::SavedFloat(std::string_view key, float fallback) const {
    return host->prefs().GetFloat(key, fallback);
}
std::string GameHarness::SavedString(std::string_view key, std::string_view fallback) const {
    return host->prefs().GetString(key, fallback);
}

bool GameHarness::Tap(std::string_view path) {
    GameObject* target = world().Find(path);
    if (!target) return false;
    auto* rect = target->GetComponent<RectTransform>();
    if (!rect) return false;
    // Brings the rectangles up to date first, since the tap is aimed at a position and not at the
    // object.
    UISystem::Of(world())->Layout();
    EventSystem::Of(world())->Tap(rect->WorldRect().center());
    StepFrames(1);
    // True means the element was found and its middle tapped, not that it reacted: something lying
    // over it may have taken the tap.
    return true;
}

std::string GameHarness::TextAt(std::string_view path) {
    GameObject* target = world().Find(path);
    if (!target) return {};
    Text* text = target->GetComponent<Text>();
    if (!text) text = target->GetComponentInChildren<Text>();
    return text ? text->text : std::string{};
}

bool GameHarness::IsVisible(std::string_view path) {
    return world().Find(path) != nullptr;
}

std::vector<std::string> GameHarness::Notifications() {
    std::vector<std::string> texts;
    for (NotiNoAds* popup : world().FindObjectsOfType<NotiNoAds>())
        if (popup->text) texts.push_back(popup->text->text);
    return texts;
}

std::vector<std::string> GameHarness::SoundsHeard() {
    std::vector<std::string> names;
    auto* backend = AudioSystem::Of(world()).nullBackend();
    AudioPlayer* player = GlobalAudioPlayer::audioPlayer.get();
    if (!backend || !player) return names;
    // Traces each played clip back to the items that list it. A clip shared by two items reports
    // both, and the search in names keeps an item from appearing twice.
    for (const PlayedSound& played : backend->Played())
        for (const AudioItem& item : player->AudioList)
            for (const ClipRef& clip : item.clip)
                if (clip && clip->name() == played.clip &&
                    std::find(names.begin(), names.end(), item.name) == names.end())
                    names.push_back(item.name);
    backend->ClearPlayed();
    return names;
}
