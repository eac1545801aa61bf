#pragma once
// Plays the real game headless: a fresh temporary save folder, a fixed seed, fixed 1/60 s frames, and
// every log line captured. Tests read what a player would see and what the game saved.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameHost.h"
#include "platform/runtime/Log.h"
#include "platform/services/ScriptedAdNetwork.h"

class GameHarness {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // `start`: a registered start situation the game enters after the loading screen, as with --start.
    struct Options {
        uint64_t seed = 12345;
        std::string start;
        // Written into the save folder as "services.json" before the game boots (a leaderboard server's
        // address, say); empty: the defaults.
        std::string servicesJson;
        // The device's region code, pinned so a run does not depend on the machine's locale.
        std::string region = "US";
        // A save folder of the test's, kept after the harness ends (a player's device across sessions);
        // empty: a fresh temporary one, removed at the end.
        std::filesystem::path saveFolder;
        // May change the host's options before each boot (music rendering, the sound font).
        std::function<void(GameHostOptions&)> configure;
        // The in-process rankings service answers every call of a frame between that frame and the next,
        // so a run's outcome does not hang on how soon its worker thread got the processor. A server named
        // in servicesJson always answers in real time.
        bool settleRankings = true;
    };

    explicit GameHarness(uint64_t seed = 12345, std::string start = {},
                         std::function<void(GameHostOptions&)> configure = {});
    explicit GameHarness(Options options);
    ~GameHarness();

    // Whole frames of kFrameSeconds until `seconds` have passed.
    void Step(float seconds);
    void StepFrames(int frames);
    // Saves, tears the game down and boots it again on the same save folder, as a player relaunching.
    void Restart();

    World& world() { return host->world(); }
    GameHost& game() { return *host; }
    const std::filesystem::path& saveFolder() const { return folder; }
    Log::Capture& log() { return capture; }
    // The interface as a player meets it. Paths are world paths ("MainCanvas/HUD/Money/Amount").
    // Taps the middle of the element through the event system (so whatever covers it gets the tap), then
    // steps one frame; false when the element is missing or hidden.
    bool Tap(std::string_view path);
    // The text of a Text element at the path (or its first Text child); empty when there is none.
    std::string TextAt(std::string_view path);
    bool IsVisible(std::string_view path);
    // The texts of the notification pop-ups up now.
    std::vector<std::string> Notifications();
    // Names of the authored sounds (audio player items) heard since the last call, each once, in order.
    std::vector<std::string> SoundsHeard();

    // The scripted outside services of the running game (new ones after a restart).
    ScriptedAdNetwork& ads();
    MemoryAnalyticsSink& analytics();
    LocalRemoteConfig& remoteConfig();
    // The leaderboard client (the in-process service on the save folder unless services.json names a
    // server) and the network probe (which asks nothing unless told to).
    LeaderboardClient& leaderboard();
    NetworkProbe& probe();

    // Saved keys, read through the running store.
    int SavedInt(std::string_view key, int fallback = 0) const;
    float SavedFloat(std::string_view key, float fallback = 0.0f) const;
    std::string SavedString(std::string_view key, std::string_view fallback = {}) const;

private:
    void Start();
    Options options;
    std::filesystem::path folder;
    std::unique_ptr<GameHost> host;
    Log::Capture capture;
};
