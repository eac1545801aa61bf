#pragma once
// An advert network whose every outcome a test decides: ready or not, loads failing n times in a row,
// shows that earn or not, fail to display, or stay open until the test closes them.
#include <array>
#include <vector>

#include "platform/services/AdMediation.h"

class ScriptedAdNetwork : public AdMediation {
public:
    struct ShowRequest {
        AdFormat format;
        std::string placement;
    };
    // What the next shows do.
    bool earnsReward = true;
    bool failsToDisplay = false;
    bool closesAtOnce = true;  // else the advert stays up until Close()
    bool initializesAtOnce = true;
    std::string countryCode = "US";
    double revenuePerImpression = 0.001;

    void SetReady(AdFormat f, bool ready) { slot(f).ready = ready; }
    // The next `count` loads of the format fail.
    void FailNextLoads(AdFormat f, int count) { slot(f).failuresLeft = count; }
    int LoadCount(AdFormat f) const { return slot(f).loads; }
    const std::vector<ShowRequest>& shows() const { return showRequests; }
    bool IsShowing() const { return showing; }
    // Ends the advert now showing; a rewarded one earns first when `earn`.
    void Close(bool earn = false);
    // Reports the service ready when initializesAtOnce was false.
    void CompleteInitialization();

    void SetListener(AdMediationListener l) override { listener = std::move(l); }
    void Initialize(const std::string& sdkKey, const AdUnitIds& units) override;
    bool IsInitialized() const override { return initialized; }
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override { return slot(format).ready; }
    void Show(AdFormat format, const std::string& placement) override;
    void HideBanner() override { bannerShown = false; }
    bool IsBannerShown() const override { return bannerShown; }
    std::string CountryCode() const override { return countryCode; }
    std::string NetworkTypeName() const override { return "Scripted"; }

private:
    struct Slot {
        bool ready = false;
        int failuresLeft = 0;
        int loads = 0;
    };
    Slot& slot(AdFormat f) { return slots[static_cast<int>(f)]; }
    const Slot& slot(AdFormat f) const { return slots[static_cast<int>(f)]; }

    AdMediationListener listener;
    std::array<Slot, 4> slots{};
    std::vector<ShowRequest> showRequests;
    bool initialized = false;
    bool bannerShown = false;
    bool showing = false;
    AdFormat showingFormat = AdFormat::Interstitial;
    std::string showingPlacement;
};
