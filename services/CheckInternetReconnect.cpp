#include "services/CheckInternetReconnect.h"

#include "platform/runtime/Log.h"
#include "platform/services/PlatformServices.h"
#include "services/AdManager.h"
#include "services/MaxManager.h"

Hook<void()>& CheckInternetReconnect::OnReconnect() {
    static Hook<void()> hook;
    return hook;
}

void CheckInternetReconnect::Start() {
    StartCoroutine(Watch());
}

Routine CheckInternetReconnect::Watch() {
    // Real time: a paused game (settings open, an advert up) still notices the network.
    for (;;) {
        co_await RealSeconds(kTickSeconds);
        PlatformServices* services = PlatformServices::Current();
        NetworkProbe* probe = services ? services->probe.get() : nullptr;
        if (!probe) continue;
        // No network at all (flight mode): nothing to ask, and its return must repair again.
        if (!probe->IsReachable()) {
            isReconnect = false;
            continue;
        }
        if (probing) continue;
        StartCoroutine(Probe());
    }
}

Routine CheckInternetReconnect::Probe() {
    PlatformServices* services = PlatformServices::Current();
    if (!services || !services->probe) co_return;
    probing = true;
    const bool answered = co_await Await(services->probe->ProbeAsync(kProbeSeconds));
    probing = false;
    if (!answered) {
        isReconnect = false;
        co_return;
    }
    if (isReconnect) co_return;
    Log::Warning("[services] Reconnect Internet");
    isReconnect = true;
    RepairAds();
    OnReconnect()();
}

void CheckInternetReconnect::RepairAds() {
    MaxManager* mediation = AdManager::instance ? AdManager::instance->mediation : nullptr;
    if (!mediation) return;
    if (!mediation->isInitComplete) {
        mediation->RegisterReady();
        return;
    }
    if (!mediation->IsReady(AdFormat::AppOpen)) mediation->LoadAppOpen();
    // A banner already up is left alone.
    PlatformServices* services = PlatformServices::Current();
    if (!services || !services->mediation || !services->mediation->IsBannerShown()) mediation->ShowBanner();
    // A failed load already has its retry waiting in the adapter: a second request would only double it.
    if (!mediation->IsReady(AdFormat::Interstitial) && !mediation->IsInvoking(&MaxManager::LoadInterstitial))
        mediation->LoadInterstitial();
    if (!mediation->IsReady(AdFormat::Rewarded) && !mediation->IsInvoking(&MaxManager::LoadRewardedAd))
        mediation->LoadRewardedAd();
}
