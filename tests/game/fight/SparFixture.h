#pragma once
// The booted game on the sparring ground (the start situation "spar"): the hero on its mark, the dummy
// within reach, and helpers to add fighters, read their numbers and follow their animation states.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/harness/GameHarness.h"

class CharacterCombatManager;
class CharacterManager;
class CharacterStats;
class PlayerManager;
class SparringPartner;
class ToggleRagdoll;
struct Vector3;

class SparFixture : public ::testing::Test {
public:
    // The state of layer 0 being played or faded to, among the fighting and locomotion states; empty for
    // another.
    static std::string State(CharacterManager* character);

protected:
    SparFixture() : game(12345, "spar") {}
    void SetUp() override;

    // Steps whole frames for `seconds` of real time (slow motion makes that less game time).
    void Run(float seconds) { game.Step(seconds); }
    // Steps whole frames until `seconds` of game time have passed.
    void RunGame(double seconds);
    // A fighter `relative` to the ground's centre, looking along yaw degrees (0: +z).
    SparringPartner* AddFighter(Vector3 relative, float yawDegrees, bool punchBack = false);
    static CharacterCombatManager& Combat(CharacterManager* character);
    static CharacterStats& Stats(CharacterManager* character);
    static ToggleRagdoll* Ragdoll(CharacterManager* character);
    // Full hit points of `hp`, as a freshly loaded fighter has them.
    static void SetHp(CharacterManager* character, double hp, double hpMax);
    // The hero out of the way (far off on the ground, facing away), so only the test's fighters fight.
    void SendHeroAway();

    GameHarness game;
    PlayerManager* hero = nullptr;
    SparringPartner* dummy = nullptr;
};

// Follows the states a character's animator enters, frame by frame.
class StateLog {
public:
    explicit StateLog(CharacterManager* c) : character(c) {}
    // Call every frame; records a state each time it starts (its name, game time).
    void Sample();
    std::vector<std::string> Entered(std::string_view prefix = {}) const;
    // Game time the named state was first entered, or -1.
    double FirstTime(std::string_view state) const;

private:
    CharacterManager* character;
    std::string last;
    std::vector<std::pair<std::string, double>> entries;
};
