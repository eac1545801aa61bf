#pragma once
// The root of a boss: a single strong opponent that always targets the hero. The boss fight sets
// levelCurrent to the boss row's level before the boss starts; loading turns it into stats:
//   lesson level = levelCurrent - 1, clamped into the lesson table, for all three attributes;
//   damage = 2 x the lesson damage of that level (hand 0), hit points = 15 x that damage;
//   levelCurrent = lesson level / 100; a kill is worth levelCurrent x 5 + 5 experience and
//   80 x 1.025^level money.
// Its idle -> pursue -> combat machine runs on every physics step.
#include <memory>

#include "combat/CharacterManager.h"
#include "combat/boss/AIBossState.h"
#include "core/Hook.h"

class BossAnimatorManager;
class BossCombatManager;
class BossLocomotionManager;
class BossSkinManager;
class BossStatsManager;

class BossManager : public CharacterManager {
public:
    BossLocomotionManager* bossLocomotionManager = nullptr;
    BossStatsManager* bossStatsManager = nullptr;
    BossAnimatorManager* bossAnimatorManager = nullptr;
    BossSkinManager* bossSkinManager = nullptr;
    BossCombatManager* bossCombatManager = nullptr;
    AIBossState* currentState = nullptr;
    // This boss's own copies of the three states, made at set-up.
    std::unique_ptr<AIBossState> idle;
    std::unique_ptr<AIBossState> pursueTarget;
    std::unique_ptr<AIBossState> combatState;
    int levelCurrent = 0;
    // The lesson level the stats were read at (all three attributes).
    int level = 0;
    // Above 0: the hit points and blow the boss fights with instead of its level's (the tutorial's boss);
    // set before it starts.
    double authoredHp = 0;
    double authoredDamage = 0;

    // What the boss fight answers (see Hook.h): whether it waits to start, and whether the tutorial keeps
    // its boss passive. Both false while no fight answers.
    static Query<bool()>& FightWaiting();
    static Query<bool()>& TutorialPassive();

    void LoadData() override;
    void GetDataEnemy();
    void GetStatsEnemy();
    // One step of the state machine, then the agent back under the root and the "Speed" parameter.
    void ProcessStateMachine();

    // Dead or knocked down.
    bool DeadOrStunned() const;
    static bool DeadOrStunned(const CharacterManager* character);
    // Distance on the ground plane to the character.
    float DistanceTo(const CharacterManager& other) const;

    void Awake() override;
    void FixedUpdate() override;
};
