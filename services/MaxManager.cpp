/*
 * Drives adverts through a single listener on the mediation service. Init copies the keys,
 * installs the listener and initialises the service; OnReady then requests the first loads, and
 * later notifications request replacements. A show request stores its two continuations in the
 * fields of its format. OnHidden runs the complete one, for a rewarded advert only if the reward
 * was earned, while OnDisplayFailed and the not-ready branch run the fail one.
 */
#include "services/MaxManager.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/services/PlatformServices.h"
#include "services/AnalyticsRevenueAds.h"

AdMediation* MaxManager::Service() const {
    PlatformServices* s = PlatformServices::Current();
    return s ? s->mediation.get() : nullptr;
}

// The count is capped at 6, so the delay doubles from 2 s after the first failure to 64 s from the
// sixth on; three failures give 8 s.
float MaxManager::RetryDelay(int failures) {
    return std::pow(2.0f, static_cast<float>(std::min(6, failures)));
}

void MaxManager::Listen() {
    AdMediation* m = Service();
    if (!m) return;
    Ref<MaxManager> self(this);
    // The service outlives this component; every notification checks that it is still here.
    AdMediationListener l;
    l.onInitialized = [self] {
        if (self) self->OnReady();
    };
    l.onLoaded = [self](AdFormat f) {
        if (self) self->OnLoaded(f);
    };
    l.onLoadFailed = [self](AdFormat f, int code) {
        if (self) self->OnLoadFailed(f, code);
    };
    l.onHidden = [self](AdFormat f) {
        if (self) self->OnHidden(f);
    };
    l.onDisplayFailed = [self](AdFormat f, int code) {
        if (self) self->OnDisplayFailed(f, code);
    };
    // Only sets a flag; the reward continuation waits until OnHidden sees that the advert has
    // closed.
    l.onRewardEarned = [self] {
        if (self) self->isDoneReward = true;
    };
    l.onRevenuePaid = [self](const AdImpression& imp) {
        if (self) self->OnRevenuePaid(imp);
    };
    m->SetListener(std::move(l));
}

void MaxManager::Init() {
    AdMediation* m = Service();
    if (!m) {
        Log::Warning("[ads] no mediation service; adverts are unavailable");
        return;
    }
    // Needs no null check: Service() has just found its mediation object through this same
    // pointer.
    PlatformServices* s = PlatformServices::Current();
    MaxSdkKey = s->settings.mediationSdkKey;
    AppOpenAdUnitId = s->settings.adUnits.appOpen;
    bannerAdUnitId = s->settings.adUnits.banner;
    interId = s->settings.adUnits.interstitial;
    rewardID = s->settings.adUnits.rewarded;
    // The listener goes in before Initialize, so a ready notification raised during that call
    // still reaches OnReady.
    Listen();
    m->Initialize(MaxSdkKey, AdUnitIds{AppOpenAdUnitId, bannerAdUnitId, interId, rewardID});
    if (isTest) m->ShowDebugger();
    m->SetVerboseLogging(true);
    m->SetHasUserConsent(true);
}

void MaxManager::RegisterReady() {
    Listen();
    // Covers a service that became ready before this listener was set: OnReady runs directly
    // instead of waiting for a notification.
    if (AdMediation* m = Service(); m && m->IsInitialized()) OnReady();
}

// Reached from the notification and from RegisterReady, so it can run more than once; each run
// requests the loads of all four formats again.
void MaxManager::OnReady() {
    LoadAppOpen();
    if (AdMediation* m = Service()) m->Load(AdFormat::Banner);
    LoadInterstitial();
    LoadRewardedAd();
    // Means that the service is ready and the loads are requested, not that an advert has arrived.
    isInitComplete = true;
}

void MaxManager::LoadInterstitial() {
    if (AdMediation* m = Service()) m->Load(AdFormat::Interstitial);
}
void MaxManager::LoadRewardedAd() {
    if (AdMediation* m = Service()) m->Load(AdFormat::Rewarded);
}
void MaxManager::LoadAppOpen() {
    if (AdMediation* m = Service()) m->Load(AdFormat::AppOpen);
}
bool MaxManager::IsReady(AdFormat format) const {
    AdMediation* m = Service();
    return m && m->IsReady(format);
}

void MaxManager::Run(std::function<void()>& chain) {
    // Taken out first: a chain runs once, and may itself start the next request.
    auto c = std::move(chain);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    chain = nullptr;
    if (c) c();
}

void MaxManager::ShowInterstitial(std::function<void()> complete, std::function<void()> fail,
                                  const std::string& placement) {
    // Stored before Show, so a notification raised inside that call finds them. A pair still held
    // from an earlier request is replaced without being run.
    inter_complete = std::move(complete);
    inter_fail = std::move(fail);
    inter_placement = placement;
    AdMediation* m = Service();
    if (m && m->IsReady(AdFormat::Interstitial)) {
        m->Show(AdFormat::Interstitial, placement);
    } else {
        Run(inter_fail);
        LoadInterstitial();
    }
}

void MaxManager::ShowRewarded(std::function<void()> complete, std::function<void()> fail,
                              const std::string& placement) {
    reward_complete = std::move(complete);
    reward_fail = std::move(fail);
    reward_placement = placement;
    // Cleared for each request, so a reward earned by an earlier advert cannot complete this one.
    isDoneReward = false;
    AdMediation* m = Service();
    if (m && m->IsReady(AdFormat::Rewarded)) {
        m->Show(AdFormat::Rewarded, placement);
    } else {
        Run(reward_fail);
        LoadRewardedAd();
    }
}

// Takes no continuations: when no advert is ready the call has no effect and the caller is not
// told.
void MaxManager::ShowAppOpen() {
    AdMediation* m = Service();
    if (m && m->IsReady(AdFormat::AppOpen)) m->Show(AdFormat::AppOpen, "");
}

void MaxManager::ShowBanner() {
    if (AdMediation* m = Service()) m->Show(AdFormat::Banner, "");
}
void MaxManager::HideBanner() {
    if (AdMediation* m = Service()) m->HideBanner();
}

// A successful load ends the streak of failures, so the next failure waits 2 s again.
void MaxManager::OnLoaded(AdFormat format) {
    if (format == AdFormat::Interstitial) retryAttempt = 0;
    if (format == AdFormat::Rewarded) retryAttemptReward = 0;
}

// The counter goes up before the delay is computed, so the first failure waits 2^1 = 2 s, not 1 s.
// Failed banner and app-open loads schedule nothing here.
void MaxManager::OnLoadFailed(AdFormat format, int errorCode) {
    if (format == AdFormat::Interstitial) {
        ++retryAttempt;
        float delay = RetryDelay(retryAttempt);
        Log::Debug("[ads] interstitial failed to load ({}); retry in {} s", errorCode,
                   static_cast<int>(delay));
        Invoke(&MaxManager::LoadInterstitial, delay);
    } else if (format == AdFormat::Rewarded) {
        ++retryAttemptReward;
        float delay = RetryDelay(retryAttemptReward);
        Log::Debug("[ads] rewarded advert failed to load ({}); retry in {} s", errorCode,
                   static_cast<int>(delay));
        Invoke(&MaxManager::LoadRewardedAd, delay);
    }
}

void MaxManager::OnHidden(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            LoadInterstitial();
            Run(inter_complete);
            inter_fail = nullptr;
            break;
        case AdFormat::Rewarded:
            LoadRewardedAd();
            if (isDoneReward) {
                Run(reward_complete);
                reward_fail = nullptr;
            }
            break;
        case AdFormat::AppOpen:
            LoadAppOpen();
            break;
        case AdFormat::Banner:
            break;
    }
}

// The replacement is requested at once; the growing delay applies only to loads that fail. A
// banner failure is just logged.
void MaxManager::OnDisplayFailed(AdFormat format, int errorCode) {
    Log::Debug("[ads] {} failed to display ({})", AdFormatName(format), errorCode);
    if (format == AdFormat::Interstitial) {
        LoadInterstitial();
        Run(inter_fail);
        inter_complete = nullptr;
    } else if (format == AdFormat::Rewarded) {
        LoadRewardedAd();
        Run(reward_fail);
        reward_complete = nullptr;
    } else if (format == AdFormat::AppOpen) {
        LoadAppOpen();
    }
}

void MaxManager::OnRevenuePaid(const AdImpression& imp) {
    Log::Debug("[ads]  revenue paid");
    AdMediation* m = Service();
    ImpressionData data;
    data.AdFormat = AdFormatName(imp.format);
    data.AdUnitIdentifier = imp.adUnitIdentifier;
    // The country comes from the service, not from the impression, and is empty when there is no
    // service.
    data.CountryCode = m ? m->CountryCode() : "";
    data.NetworkName = imp.networkName;
    data.Placement = imp.placement;
    data.Revenue = imp.revenue;
    AnalyticsRevenueAds::SendEvent(data);
}

void MaxManager::OnDestroy() {
    // Drop the listener that points here.
    if (AdMediation* m = Service()) m->SetListener({});
}
