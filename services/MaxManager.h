#pragma once
// The adapter between the advert facade and the mediation service: keeps the pending request of each
// kind, retries failed loads after 2^min(6, n) seconds (separate counters for interstitial and rewarded)
// and reports paid impressions.
#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/services/AdMediation.h"

class MaxManager : public Component {
public:
    std::string MaxSdkKey;
    std::string AppOpenAdUnitId, bannerAdUnitId, interId, rewardID;
    bool isTest = false;
    bool isInitComplete = false;
    int retryAttempt = 0;
    int retryAttemptReward = 0;
    std::function<void()> inter_complete, inter_fail;
    std::string inter_placement;
    std::function<void()> reward_complete, reward_fail;
    std::string reward_placement;
    bool isDoneReward = false;

    void Init();
    // Registers for the ready notification again (the connectivity watch uses it when init never finished).
    void RegisterReady();
    void ShowInterstitial(std::function<void()> complete, std::function<void()> fail,
                          const std::string& placement);
    void ShowRewarded(std::function<void()> complete, std::function<void()> fail,
                      const std::string& placement);
    void ShowAppOpen();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpen();
    bool IsReady(AdFormat format) const;

    // Seconds before the next load after n consecutive failures.
    static float RetryDelay(int failures);

    void OnDestroy() override;

private:
    AdMediation* Service() const;
    void Listen();
    void OnReady();
    void OnLoaded(AdFormat format);
    void OnLoadFailed(AdFormat format, int errorCode);
    void OnHidden(AdFormat format);
    void OnDisplayFailed(AdFormat format, int errorCode);
    void OnRevenuePaid(const AdImpression& impression);
    static void Run(std::function<void()>& chain);
};
