#pragma once
// The root of an arena bot. It rolls a level when it loads (and again on every io-arena respawn), takes a
// random look and the hand of its level, gets its stats from the hero's tables, and runs its idle ->
// pursue -> combat machine on every physics step.
//
// Level: a lesson level drawn uniformly from info.minLevel - 1 .. info.maxLevel - 1, clamped into the
// lesson table, for all three attributes; levelCurrent = level / 100 picks the hand and the experience a
// kill is worth (levelCurrent x 5 + 5); the money is 80 x 1.025^level.
#include <memory>

#include "combat/CharacterManager.h"
#include "combat/enemy/AIState.h"
#include "core/CurrentMiniGame.h"
#include "core/Hook.h"

class EnemyAnimatorController;
class EnemyCombatManager;
class EnemyLocomotionManager;
class EnemySkinManager;
class EnemyStats;

class EnemyManager : public CharacterManager {
public:
    EnemyCombatManager* enemyCombatManager = nullptr;
    EnemyLocomotionManager* enemyLocomotionManager = nullptr;
    EnemyAnimatorController* enemyAnimatorController = nullptr;
    EnemyStats* enemyStats = nullptr;
    EnemySkinManager* enemySkin = nullptr;
    AIState* currentState = nullptr;
    // This bot's own copies of the three states, made at set-up.
    std::unique_ptr<AIState> idle;
    std::unique_ptr<AIState> pursueTarget;
    std::unique_ptr<AIState> combatState;
    // A crowd spreads its search for the nearest fighter (a query over every character of the map, so a
    // crowd of N costs N x N a step) over the physics steps: each bot searches on one step of every
    // kScanEvery, on its own phase, and keeps its target in between. The rest of the state machine and
    // the motion run on every step.
    static constexpr int kScanEvery = 4;
    int levelCurrent = 0;
    // The lesson level of the last roll (all three attributes).
    int level = 0;

    // Whether the arena of that mode waits to start; bots stay idle while it does. The arenas answer (see
    // Hook.h); false while none does.
    static Query<bool(CurrentMiniGame mode)>& ArenaWaiting();

    // GetDataEnemy: roll and build the bot.
    void LoadData() override;
    void GetDataEnemy();
    void GetStatsEnemy();
    // One step of the state machine, then the agent back under the root and the "Speed" parameter.
    void ProcessStateMachine();

    // The mode now played.
    static CurrentMiniGame Mode();
    // Dead or knocked down.
    bool DeadOrStunned() const;
    static bool DeadOrStunned(const CharacterManager* character);

    // Whether the states look for the nearest fighter on this physics step (see kScanEvery).
    bool ScansThisStep() const { return scanning; }

    void Awake() override;
    void FixedUpdate() override;

private:
    // Advances the bot's step within its phase.
    void NextStep();
    int scanPhase = 0;
    int scanStep = 0;
    bool scanning = true;
};
