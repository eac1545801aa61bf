/*
 * Simulates an advert network in-process, with Tick as its clock. Initialize and Load only record
 * a request; later Tick calls answer it through the listener, so no load result arrives inside
 * Load itself. A full-screen advert moves from a ready slot into `current`, where Tick counts it
 * down until CloseShowing removes it and reports it hidden. At most one advert is in `current` at
 * a time, while the banner is just a flag beside it.
 */
#include "platform/services/LocalAdNetwork.h"

#include "platform/runtime/Log.h"
#include "platform/services/DeviceInfo.h"

namespace {
const char* TitleOf(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Rewarded advert";
        case AdFormat::AppOpen:
            return "App-open advert";
        default:
            return "Advert";
    }
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(ServiceSettings s, uint64_t seed) : settings(std::move(s)), random(seed) {}

void LocalAdNetwork::Initialize(const std::string&, const AdUnitIds& u) {
    units = u;
    initPending = true;  // reported on the next tick, as a real service answers later
}

std::string LocalAdNetwork::CountryCode() const {
    return DeviceInfo::RegionCode();
}

void LocalAdNetwork::Load(AdFormat format) {
    Slot& s = slots[static_cast<int>(format)];
    // A repeated request while one is pending is dropped, so it neither restarts the delay nor
    // causes a second answer.
    if (s.loading) return;
    s.loading = true;
    s.loadLeft = settings.adLoadDelaySeconds;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& placement) {
    // The banner needs no loaded slot, never occupies `current` and raises no listener events.
    if (format == AdFormat::Banner) {
        bannerShown = true;
        return;
    }
    Slot& s = slots[static_cast<int>(format)];
    // An advert already up takes precedence over an empty slot when the code is chosen: -24 if one
    // is showing, otherwise -23.
    if (!s.ready || current) {
        if (listener.onDisplayFailed) listener.onDisplayFailed(format, current ? -24 : -23);
        return;
    }
    // Showing uses up the loaded advert, so this format needs another Load before its next Show.
    s.ready = false;
    ShowingAd ad;
    ad.format = format;
    ad.placement = placement;
    ad.title = TitleOf(format);
    ad.secondsLeft = format == AdFormat::Rewarded  ? settings.rewardedSeconds
                     : format == AdFormat::AppOpen ? settings.appOpenSeconds
                                                   : settings.interstitialSeconds;
    // Set before the callbacks, so a listener that reads showing() from onDisplayed finds this
    // advert.
    current = ad;
    Log::Debug("[ads] showing {} at '{}'", AdFormatName(format), placement);
    if (listener.onDisplayed) listener.onDisplayed(format);
    const std::string unit = format == AdFormat::Rewarded  ? units.rewarded
                             : format == AdFormat::AppOpen ? units.appOpen
                                                           : units.interstitial;
    if (listener.onRevenuePaid)
        listener.onRevenuePaid(AdImpression{format, unit, "Local", placement, 0.0005});
}

void LocalAdNetwork::CloseShowing() {
    if (!current || !current->canClose) return;
    // Format and reward state are copied out because reset() destroys them. The reset comes before
    // onHidden so that the listener can show another advert from inside that callback.
    AdFormat f = current->format;
    bool earned = current->rewardEarned;
    current.reset();
    Log::Debug("[ads] closed {}{}", AdFormatName(f),
               f == AdFormat::Rewarded ? (earned ? ", reward earned" : ", closed early: no reward") : "");
    if (listener.onHidden) listener.onHidden(f);
}

void LocalAdNetwork::Tick(float dt) {
    if (initPending) {
        initPending = false;
        initialized = true;
        if (listener.onInitialized) listener.onInitialized();
    }
    for (int i = 0; i < 4; ++i) {
        Slot& s = slots[i];
        if (!s.loading) continue;
        // With a delay of 2.0 and ticks of 0.5, the fourth tick brings this to 0 and answers the
        // load.
        s.loadLeft -= dt;
        if (s.loadLeft > 0.0f) continue;
        // Cleared before the callbacks, so a listener may call Load again from within onLoadFailed
        // without being ignored.
        s.loading = false;
        AdFormat f = static_cast<AdFormat>(i);
        if (random.Value() <= settings.adFillRate) {
            s.ready = true;
            if (listener.onLoaded) listener.onLoaded(f);
        } else if (listener.onLoadFailed) {
            listener.onLoadFailed(f, 204);  // no fill
        }
    }
    // Runs after the loads, so an advert shown from onLoaded already loses this tick's dt.
    if (current) {
        current->shownSeconds += dt;
        current->secondsLeft = std::max(0.0f, current->secondsLeft - dt);
        if (current->format == AdFormat::Rewarded) {
            // Closing is always allowed; only the full watch earns.
            current->canClose = true;
            // The flag makes the reward fire once, although the countdown stays at 0 on later
            // ticks until the player closes the card.
            if (current->secondsLeft <= 0.0f && !current->rewardEarned) {
                current->rewardEarned = true;
                if (listener.onRewardEarned) listener.onRewardEarned();
            }
        } else {
            current->canClose = current->shownSeconds >= settings.interstitialCloseAfterSeconds;
            // The welcome-back advert is a splash: it leaves by itself when its countdown ends.
            if (current->format == AdFormat::AppOpen && current->secondsLeft <= 0.0f) {
                // CloseShowing ignores an advert that may not close yet. If the countdown is 3 s
                // and the close delay 5 s, this advert would otherwise stay up past its end.
                // CloseShowing empties `current`, so nothing after it may use the advert.
                current->canClose = true;
                CloseShowing();
            }
        }
    }
}
