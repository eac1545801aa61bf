#pragma once
// What the game needs of an advert mediation service: four formats, loads that may fail, shows that end in
// closed / reward-earned / display-failed, and paid impressions. Notifications arrive on the main thread,
// from Tick or from a call into the service.
#include <functional>
#include <string>

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

struct AdImpression {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

struct AdMediationListener {
    std::function<void()> onInitialized;
    std::function<void(AdFormat)> onLoaded;
    std::function<void(AdFormat, int errorCode)> onLoadFailed;
    std::function<void(AdFormat)> onDisplayed;
    // The advert left the screen (closed by the player or finished).
    std::function<void(AdFormat)> onHidden;
    std::function<void(AdFormat, int errorCode)> onDisplayFailed;
    std::function<void()> onRewardEarned;
    std::function<void(const AdImpression&)> onRevenuePaid;
};

struct AdUnitIds {
    std::string appOpen, banner, interstitial, rewarded;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;
    virtual void SetListener(AdMediationListener listener) = 0;
    // The key is a setting, never a constant in code.
    virtual void Initialize(const std::string& sdkKey, const AdUnitIds& units) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowDebugger() {}
    virtual void SetVerboseLogging(bool) {}
    virtual void SetHasUserConsent(bool) {}

    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    virtual void Show(AdFormat format, const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;
    virtual std::string CountryCode() const = 0;
    virtual std::string NetworkTypeName() const = 0;

    // Advances timed work (load delays, advert countdowns) on real seconds.
    virtual void Tick(float /*unscaledSeconds*/) {}
};
