#include "platform/services/PlatformServices.h"

#include "platform/services/LocalAdNetwork.h"

namespace {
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
    s->remoteConfig = std::make_unique<LocalRemoteConfig>(
        LocalRemoteConfig::Source{s->settings.remoteConfigFile, s->settings.remoteConfigUrl, std::nullopt});
    s->attribution = std::make_unique<LocalRevenueAttribution>(
        saveFolder.empty() ? std::filesystem::path{} : saveFolder / "attribution.jsonl");
    s->appUpdate = std::make_unique<DesktopAppUpdateService>();
    s->billboard = std::make_unique<BillboardService>();
    return s;
}

PlatformServices* PlatformServices::Current() {
    return current;
}
void PlatformServices::Bind(PlatformServices* services) {
    current = services;
}
