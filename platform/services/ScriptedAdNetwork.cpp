/*
 * Plays out advert calls synchronously from flags and per-format counters, telling the listener of
 * each outcome before the call returns. Load makes a format's slot ready, Show uses it up and
 * opens the advert, and Close ends it, either from within Show or later by the caller.
 */
#include "platform/services/ScriptedAdNetwork.h"

void ScriptedAdNetwork::Initialize(const std::string&, const AdUnitIds&) {
    if (initializesAtOnce) CompleteInitialization();
}

void ScriptedAdNetwork::CompleteInitialization() {
    initialized = true;
    if (listener.onInitialized) listener.onInitialized();
}

void ScriptedAdNetwork::Load(AdFormat format) {
    Slot& s = slot(format);
    ++s.loads;
    if (s.failuresLeft > 0) {
        --s.failuresLeft;
        s.ready = false;
        if (listener.onLoadFailed) listener.onLoadFailed(format, -1);
        return;
    }
    s.ready = true;
    if (listener.onLoaded) listener.onLoaded(format);
}

void ScriptedAdNetwork::Show(AdFormat format, const std::string& placement) {
    showRequests.push_back({format, placement});
    // A banner needs no loaded slot and sends no callbacks.
    if (format == AdFormat::Banner) {
        bannerShown = true;
        return;
    }
    Slot& s = slot(format);
    if (failsToDisplay || !s.ready) {
        s.ready = false;
        if (listener.onDisplayFailed) listener.onDisplayFailed(format, -23);
        return;
    }
    // Cleared before the callbacks, so a listener that calls Load from one of them keeps its fresh
    // advert.
    s.ready = false;
    showing = true;
    showingFormat = format;
    showingPlacement = placement;
    if (listener.onDisplayed) listener.onDisplayed(format);
    if (listener.onRevenuePaid)
        listener.onRevenuePaid(AdImpression{format, "scripted-" + std::string(AdFormatName(format)),
                                            "Scripted", placement, revenuePerImpression});
    if (closesAtOnce) Close(earnsReward);
}

void ScriptedAdNetwork::Close(bool earn) {
    // A repeated Close does nothing, so onHidden comes once per advert shown.
    if (!showing) return;
    showing = false;
    if (earn && showingFormat == AdFormat::Rewarded && listener.onRewardEarned) listener.onRewardEarned();
    if (listener.onHidden) listener.onHidden(showingFormat);
}
