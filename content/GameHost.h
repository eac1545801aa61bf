#pragma once
// One running game: its save folder, log file, preference store and world. The app and the test harness
// both run the game through it, so a test plays exactly what a player plays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/World.h"
#include "platform/services/PlatformServices.h"

struct GameHostOptions {
    std::filesystem::path dataDir;  // empty: the default save folder of this machine
    uint64_t seed = 1;
    bool headless = true;
    bool writeLogFile = true;
    // The first scene; the loading screen unless a test or a flag asks for another.
    std::string firstScene = "Loading";
    // A registered start situation (StartSituations) entered one frame after the game scene is up;
    // empty: the hub as the player finds it.
    std::string start;
    // Starts the first-run tutorial with the game (it leads a fresh save through its steps, carries on
    // an unfinished one and leaves a finished one alone). The game does; tests and start situations opt
    // in, so that they find the hub as they set it up.
    bool tutorial = false;
    // Music on the sound font, rendered in the background and cached in the save folder's "music"; empty:
    // when not headless (a headless run plays the recipe loops, which cost nothing to make).
    std::optional<bool> renderMusic;
    std::filesystem::path soundFont;  // empty: the Debian General MIDI font
    // The outside services; empty: this platform's local ones, with their files in the save folder.
    std::unique_ptr<PlatformServices> services;
};

class GameHost {
public:
    explicit GameHost(GameHostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds the game's scenes and loads the first one; false (logged) when start-up data is bad or the
    // start situation is not a known one (the error lists the known names).
    bool Boot();
    // One frame of `seconds` of real time; the store writes its dirty keys about once a second.
    void Step(float seconds);
    // Writes the saved state now (pause, focus loss, exit).
    void Save();
    // Why progress is not reaching the disk (no save folder, read-only folder, full disk); empty when it is.
    std::string SaveProblem() const { return store->SaveProblem(); }

    World& world() { return *gameWorld; }
    PreferenceStore& prefs() { return *store; }
    PlatformServices& services() { return *outside; }
    const std::filesystem::path& saveFolder() const { return folder; }
    const std::string& bootError() const { return error; }
    // Set once the start situation was tried and could not be entered.
    const std::string& startError() const { return startFailure; }

private:
    GameHostOptions options;
    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PlatformServices> outside;
    std::unique_ptr<World> gameWorld;
    std::string error;
    bool startTried = false;
    bool tutorialStarted = false;
    std::string startFailure;
};
