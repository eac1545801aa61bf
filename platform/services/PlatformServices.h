#pragma once
// The outside services one running game uses. The app installs the local ones; the test harness installs
// scripted ones. Game code reaches them through PlatformServices::Current().
#include <filesystem>
#include <memory>

#include "platform/services/AdMediation.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/AppUpdateService.h"
#include "platform/services/BillboardService.h"
#include "platform/services/ConsentService.h"
#include "platform/services/LeaderboardClient.h"
#include "platform/services/NetworkProbe.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RevenueAttribution.h"
#include "platform/services/ServiceSettings.h"

struct PlatformServices {
    ServiceSettings settings;
    std::unique_ptr<AdMediation> mediation;
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<AnalyticsSink> analytics;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<RevenueAttribution> attribution;
    std::unique_ptr<AppUpdateService> appUpdate;
    std::unique_ptr<BillboardService> billboard;
    std::unique_ptr<LeaderboardClient> leaderboard;
    std::unique_ptr<NetworkProbe> probe;

    // The local services of this platform, with their files in the save folder (none when it is empty).
    static std::unique_ptr<PlatformServices> CreateLocal(const std::filesystem::path& saveFolder,
                                                         uint64_t seed);

    // The leaderboard client the settings ask for: HTTP to `leaderboardUrl`, else the service core in-process
    // on "leaderboard.db" in the save folder. Device credentials are kept in the save folder.
    static std::unique_ptr<LeaderboardClient> CreateLeaderboard(const ServiceSettings& settings,
                                                                const std::filesystem::path& saveFolder);

    static PlatformServices* Current();
    static void Bind(PlatformServices* services);
};
