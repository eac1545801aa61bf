/*
 * Assembles the set of services a game runs with and holds the pointer through which game code
 * finds it. CreateLocal loads the settings first, because the adverts, remote configuration,
 * leaderboard and probe are built from them. An empty save folder switches analytics to memory and
 * hands out empty paths in place of files. The result is not bound here: the caller owns it and
 * passes it to Bind.
 */
#include "platform/services/PlatformServices.h"

#include "platform/services/EmbeddedLeaderboardBackend.h"
#include "platform/services/HttpLeaderboardBackend.h"
#include "platform/services/LocalAdNetwork.h"

namespace {
// Does not own the object; null until the first Bind.
PlatformServices* current = nullptr;
}

std::unique_ptr<PlatformServices> PlatformServices::CreateLocal(const std::filesystem::path& saveFolder,
                                                                uint64_t seed) {
    auto s = std::make_unique<PlatformServices>();
    s->settings = ServiceSettings::Load(saveFolder);
    s->mediation = std::make_unique<LocalAdNetwork>(s->settings, seed);
    s->consent = std::make_unique<LocalConsentService>();
    if (saveFolder.empty())
        s->analytics = std::make_unique<MemoryAnalyticsSink>();
    else
        s->analytics = std::make_unique<JsonlAnalyticsSink>(saveFolder / "analytics.jsonl");
    // No direct text is given, so the fetch uses the file when one is set and turns to the URL
    // only without it.
    s->remoteConfig = std::make_unique<LocalRemoteConfig>(
        LocalRemoteConfig::Source{s->settings.remoteConfigFile, s->settings.remoteConfigUrl, std::nullopt});
    s->attribution = std::make_unique<LocalRevenueAttribution>(
        saveFolder.empty() ? std::filesystem::path{} : saveFolder / "attribution.jsonl");
    s->appUpdate = std::make_unique<DesktopAppUpdateService>();
    s->billboard = std::make_unique<BillboardService>();
    s->leaderboard = CreateLeaderboard(s->settings, saveFolder);
    // An empty address here makes every probe succeed at once.
    s->probe = std::make_unique<NetworkProbe>(s->settings.EffectiveProbeUrl());
    return s;
}

std::unique_ptr<LeaderboardClient> PlatformServices::CreateLeaderboard(
    const ServiceSettings& settings, const std::filesystem::path& saveFolder) {
    std::unique_ptr<LeaderboardBackend> backend;
    // The URL alone picks the backend; the database path and board list matter only to the
    // embedded one, while the credentials file goes to the client in both cases.
    if (settings.leaderboardUrl.empty()) {
        EmbeddedLeaderboardBackend::Options options;
        if (!saveFolder.empty()) options.database = saveFolder / "leaderboard.db";
        options.boards.assign(settings.leaderboardIds.begin(), settings.leaderboardIds.end());
        backend = std::make_unique<EmbeddedLeaderboardBackend>(std::move(options));
    } else {
        backend = std::make_unique<HttpLeaderboardBackend>(settings.leaderboardUrl);
    }
    return std::make_unique<LeaderboardClient>(
        std::move(backend),
        saveFolder.empty() ? std::filesystem::path{} : saveFolder / "leaderboard-credentials.json");
}

PlatformServices* PlatformServices::Current() {
    return current;
}
// Stores the bare pointer, so the owner must bind another set or null before destroying this one.
void PlatformServices::Bind(PlatformServices* services) {
    current = services;
}
