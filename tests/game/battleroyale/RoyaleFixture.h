#pragma once
// The booted game (outside the tutorial) with the battle royale, and what its tests do there: a level
// table of their own, entering a map with the fight running, reading the fighters, making the hero and
// bots fall.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/data/InfoLevel.h"
#include "tests/harness/GameHarness.h"

class BattleRoyalController;
class EnemyManager;
class MapInfo;
class PlayerManager;
struct Vector3;

class RoyaleFixture : public ::testing::Test {
protected:
    static constexpr const char* kEntry = "MainCanvas/UiEnterBattleRoyale/Card/";
    static constexpr const char* kBooster = "MainCanvas/UIBooster/Card/";
    static constexpr const char* kRevive = "MainCanvas/UIRevive/Card/";
    static constexpr const char* kResult = "MainCanvas/UiEndBattleRoyale/Card/";
    static constexpr const char* kCounts = "MainCanvas/MainUI/UIMinigame/UiBattleRoyale/";

    // A fresh game past its loading screen, the tutorial over.
    void Boot(std::string start = {});
    BattleRoyalController* royale();
    PlayerManager* hero();
    MapInfo* map();
    Vector3 Center();
    // The level table of the next entries.
    void Levels(std::vector<InfoLevel> rows);
    // A row of one group of `bots` level-1 bots paying 1000 money and 100 experience for a win.
    static InfoLevel Row(int bots);
    // Enters map `id` with the booster declined, the hero out of reach of harm, and steps until every
    // bot of the row stands on the map and the alive check runs.
    void EnterFighting(int id = 0);
    std::vector<EnemyManager*> Bots();
    std::vector<EnemyManager*> LiveBots();
    // A blow of all its hit points, by the hero.
    void Fell(EnemyManager* bot);
    // Fells live bots until `standing` are left; returns those it felled.
    std::vector<EnemyManager*> LeaveStanding(int standing);
    // The hero's fatal blow (from nowhere).
    void HeroFalls();
    bool Shown(const std::string& path) { return game->IsVisible(path); }
    bool InHub();
    int Mission(int id);

    std::optional<GameHarness> game;
};
