#pragma once
// Settings of the outside services, read from "services.json" in the save folder (written with defaults
// on first run, so a player or tester can change the advert fill rate or point the remote configuration
// somewhere). Keys and ids live here, never in code.
#include <array>
#include <filesystem>
#include <string>

#include "platform/services/AdMediation.h"

struct ServiceSettings {
    // Local advert network.
    float adFillRate = 1.0f;          // chance that a load finds an advert
    float adLoadDelaySeconds = 1.0f;  // how long a load takes
    float interstitialSeconds = 5.0f;
    float interstitialCloseAfterSeconds = 2.0f;
    float rewardedSeconds = 10.0f;
    float appOpenSeconds = 3.0f;
    std::string mediationSdkKey;
    AdUnitIds adUnits{"local-appopen", "local-banner", "local-inter", "local-reward"};
    // Remote configuration: a JSON file (object of key → text) or an http(s) URL; empty: defaults only.
    std::string remoteConfigFile;
    std::string remoteConfigUrl;
    // A page whose answer proves the network works. Empty: the leaderboard server's health page when one is
    // set, else nothing to ask (every service in use then runs on this machine).
    std::string probeUrl;
    // The leaderboard service: a `brawnix-leaderboard` server's address; empty: its service core runs inside
    // the game on a file in the save folder.
    std::string leaderboardUrl;
    // The service's board id of each ranking, in ranking order.
    std::array<std::string, 3> leaderboardIds{"IO", "BattleRoyal", "Slapking"};
    // The developer tool's test accounts: how many, and their password. The password is a secret: never
    // logged and never written into the generated file.
    int testAccounts = 100;
    // The number-pad keys of the test-account tool act only when this is set: the same keys grant the
    // developer cheat's money, experience and shards, and a stray key must not make or delete accounts.
    bool testAccountTool = false;
    std::string testAccountPassword = "TupK7aLiv_";

    // The page the connectivity watch asks for, after the rule above.
    std::string EffectiveProbeUrl() const;

    // Reads the file; a missing file is written with the defaults, a broken one is logged and ignored. Every
    // value is checked for its type and sensible bounds; a bad one is logged and its default kept.
    static ServiceSettings Load(const std::filesystem::path& saveFolder);
    static constexpr const char* kFileName = "services.json";
};
