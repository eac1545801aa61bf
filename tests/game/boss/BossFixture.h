#pragma once
// The booted game (outside the tutorial) with the boss fight, and what its tests do there: enter a fight
// with the booster declined, hold the hero still and tough, read the boss, its skill objects and the
// result panel.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/harness/GameHarness.h"

class BossCombatManager;
class BossController;
class BossManager;
class GameObject;
class PlayerManager;
struct Vector3;

class BossFixture : public ::testing::Test {
protected:
    static constexpr const char* kEntry = "MainCanvas/UiEnterBoss/Card/";
    static constexpr const char* kResult = "MainCanvas/UiEndBoss/Card/";
    static constexpr const char* kBooster = "MainCanvas/UIBooster/Card/";

    // A fresh game past its loading screen, the tutorial over.
    void Boot();
    BossController* boss();
    PlayerManager* hero();
    BossManager* fighter();
    BossCombatManager* combat();
    // The fight against boss id with the booster declined, once the screen uncovers.
    void EnterFight(int id);
    // The hero throws no punch and survives anything.
    void HoldHero();
    // The hero stands `distance` in front of the boss, the boss facing it.
    void PlaceHeroBeforeBoss(float distance);
    // Steps whole frames until `seconds` of game time have passed (blows slow time down).
    void RunGame(double seconds);
    // Steps frames until pred holds (false after `seconds` of game time).
    bool RunUntil(const std::function<bool()>& pred, double seconds);
    // The hero's hit points lost since `before`, in blows of the boss's damage.
    double BlowsSince(double before);
    double HeroHp();
    bool Shown(const std::string& path) { return game->IsVisible(path); }
    bool Logged(const std::string& name);

    std::optional<GameHarness> game;
};
