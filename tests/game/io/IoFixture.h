#pragma once
// The booted game (outside the tutorial) with the io arena, and what its tests do there: enter a map
// waiting on the booster or with the fight running, read the bots, make the hero kill or die.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/data/LogicSpawnBot.h"
#include "tests/harness/GameHarness.h"

class EnemyManager;
class IoController;
class MapInfo;
class PlayerManager;
struct Vector3;

class IoFixture : public ::testing::Test {
protected:
    static constexpr const char* kEntry = "MainCanvas/UIEnterIo/Card/";
    static constexpr const char* kBooster = "MainCanvas/UIBooster/Card/";
    static constexpr const char* kRevive = "MainCanvas/UIRevive/Card/";
    static constexpr const char* kResult = "MainCanvas/UiEndIo/Card/";
    static constexpr const char* kDisplay = "MainCanvas/MainUI/UIMinigame/";

    // A fresh game past its loading screen, the tutorial over.
    void Boot(std::string start = {});
    IoController* io();
    PlayerManager* hero();
    MapInfo* map();
    Vector3 Center();
    // The spawn plan of the next entry.
    void Plan(std::vector<LogicSpawnBot> plan);
    // SpawnMap on `id`, until the screen uncovers on the booster panel: the arena waits.
    void EnterWaiting(int id);
    // The same with the booster declined: the fight runs.
    void EnterFighting(int id);
    // Steps until the map holds `count` bots (false after 10 s).
    bool WaitForBots(size_t count);
    std::vector<EnemyManager*> Bots();
    // The hero's blow of all the bot's hit points: a kill the hero is credited with.
    void KillByHero(EnemyManager* bot);
    // Steps whole frames until `seconds` of game time have passed (the hero's blows slow time down).
    void RunGame(double seconds);
    // A fatal blow from nowhere; the arena hears of it a second later.
    void HeroDies();
    bool Shown(const std::string& path) { return game->IsVisible(path); }

    std::optional<GameHarness> game;
};
