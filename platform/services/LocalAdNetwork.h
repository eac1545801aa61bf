#pragma once
// The advert network of this platform: no outside service, the game shows its own advert card. Loads take
// a configurable delay and succeed with the configured fill rate; a shown advert counts down on real time.
// A rewarded advert earns only when its countdown ends; closing it early earns nothing. The app-open advert
// closes by itself when its countdown ends. The card itself is
// drawn by whoever reads showing() (the game's advert card view).
#include <array>
#include <optional>

#include "platform/runtime/Random.h"
#include "platform/services/AdMediation.h"
#include "platform/services/ServiceSettings.h"

class LocalAdNetwork : public AdMediation {
public:
    struct ShowingAd {
        AdFormat format;
        std::string placement;
        std::string title;
        float secondsLeft = 0.0f;   // countdown shown on the card
        float shownSeconds = 0.0f;  // how long it has been up
        bool canClose = false;
        bool rewardEarned = false;
    };

    explicit LocalAdNetwork(ServiceSettings settings, uint64_t seed = 1);

    const std::optional<ShowingAd>& showing() const { return current; }
    // The player pressed the card's close button; ignored until it may close.
    void CloseShowing();

    void SetListener(AdMediationListener l) override { listener = std::move(l); }
    void Initialize(const std::string& sdkKey, const AdUnitIds& units) override;
    bool IsInitialized() const override { return initialized; }
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override { return slots[static_cast<int>(format)].ready; }
    void Show(AdFormat format, const std::string& placement) override;
    void HideBanner() override { bannerShown = false; }
    bool IsBannerShown() const override { return bannerShown; }
    std::string CountryCode() const override;
    std::string NetworkTypeName() const override { return "Local"; }
    void Tick(float unscaledSeconds) override;

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        float loadLeft = 0.0f;
    };
    ServiceSettings settings;
    AdUnitIds units;
    Random random;
    AdMediationListener listener;
    std::array<Slot, 4> slots{};
    std::optional<ShowingAd> current;
    bool initialized = false;
    bool initPending = false;
    bool bannerShown = false;
};
