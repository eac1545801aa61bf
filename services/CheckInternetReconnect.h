#pragma once
// The connectivity watch: every 5 s, while the device reports a network, asks for a page that proves it
// works (4 s at most). The first answer after a loss repairs what gives up silently without a network:
// adverts that failed to load, or the mediation's start, and the leaderboard sign-in. A failed probe arms
// it again. A probe in flight is never doubled.
#include "core/Hook.h"
#include "platform/runtime/Component.h"

class CheckInternetReconnect : public Component {
public:
    static constexpr float kTickSeconds = 5.0f;
    static constexpr double kProbeSeconds = 4.0;

    // The last probe succeeded and this connected period has been repaired.
    bool isReconnect = false;

    // What repairs itself when the network comes back, beyond the adverts (the leaderboard sign-in).
    static Hook<void()>& OnReconnect();

    void Start() override;

private:
    Routine Watch();
    Routine Probe();
    void RepairAds();
    bool probing = false;
};
