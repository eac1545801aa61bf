/*
 * Turns a boss's level into stats and rewards, then runs its state machine on each physics step.
 * Loading clamps the level to the lesson table, reads the stats there and hands them to the stats
 * component. Awake has to run first, since it finds the components and makes the state copies that
 * the other methods use.
 */
#include "combat/boss/BossManager.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterCombatManager.h"
#include "combat/boss/BossAnimatorManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossLocomotionManager.h"
#include "combat/boss/BossSkinManager.h"
#include "combat/boss/BossStatsManager.h"
#include "combat/boss/CombatBossState.h"
#include "combat/boss/IdleBossState.h"
#include "combat/boss/PursueTargetBossState.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
constexpr float kSpeedDampTime = 0.1f;

// The shared state assets every boss copies.
const IdleBossState kIdle;
const PursueTargetBossState kPursue;
const CombatBossState kCombat;
}  // namespace

Query<bool()>& BossManager::FightWaiting() {
    static Query<bool()> query(false);
    return query;
}

Query<bool()>& BossManager::TutorialPassive() {
    static Query<bool()> query(false);
    return query;
}

bool BossManager::DeadOrStunned(const CharacterManager* character) {
    const CharacterCombatManager* combat = character ? character->characterCombatManager : nullptr;
    // A null character or one without a combat component counts as dead, so callers may pass null.
    return !combat || combat->isDead || combat->stunned;
}

bool BossManager::DeadOrStunned() const {
    return DeadOrStunned(this);
}

float BossManager::DistanceTo(const CharacterManager& other) const {
    Vector3 d = other.transform()->position() - transform()->position();
    d.y = 0.0f;
    return d.magnitude();
}

void BossManager::Awake() {
    CharacterManager::Awake();
    if (!bossLocomotionManager) bossLocomotionManager = GetComponent<BossLocomotionManager>();
    if (!bossStatsManager) bossStatsManager = GetComponent<BossStatsManager>();
    if (!bossAnimatorManager) bossAnimatorManager = GetComponent<BossAnimatorManager>();
    if (!bossSkinManager) bossSkinManager = GetComponentInChildren<BossSkinManager>(true);
    if (!bossCombatManager) bossCombatManager = GetComponent<BossCombatManager>();
    idle = kIdle.Clone();
    pursueTarget = kPursue.Clone();
    combatState = kCombat.Clone();
    // This pointer only borrows the clone; replacing the owning unique_ptr while its state is
    // current would leave it dangling.
    currentState = idle.get();
}

void BossManager::LoadData() {
    GetDataEnemy();
}

void BossManager::GetDataEnemy() {
    const DataController* data = DataController::i;
    const size_t rows = data ? data->dataLevel.Arms.size() : 0;
    if (rows == 0) {
        Log::Error("[boss] '{}': no lesson table to read the boss's level from; it keeps its stats", name());
        return;
    }
    // Boss levels count from 1 and table rows from 0. With 300 rows, levelCurrent 301 gives 300
    // here, is clamped to 299 and is logged as fighting at 300.
    const int wanted = levelCurrent - 1;
    level = std::clamp(wanted, 0, static_cast<int>(rows) - 1);
    if (level != wanted)
        Log::Warning("[boss] '{}': level {} is outside the lesson table (1 to {}); it fights at {}", name(),
                     levelCurrent, rows, level + 1);
    Attribute attribute;
    attribute.levelArms = attribute.levelMagic = attribute.levelBody = level;
    if (bossStatsManager) bossStatsManager->attribute = attribute;
    // levelCurrent changes scale here: level 249 becomes 2, worth 15 experience. Loading again
    // without setting it anew would take that 2 as the boss's level.
    levelCurrent = level / 100;
    info.rewardExpOnKill = static_cast<double>(levelCurrent) * 5.0 + 5.0;
    info.rewardMoneyOnKill = static_cast<double>(std::pow(1.025f, static_cast<float>(level)) * 80.0f);
    GetStatsEnemy();
}

void BossManager::GetStatsEnemy() {
    if (!bossStatsManager || !DataController::i) return;
    BaseStats stats = DataController::i->CheckAttribue(bossStatsManager->attribute, 0);
    stats.damageBase = stats.damageTotal = 2.0 * stats.damageBase;
    // Uses the damage doubled above: lesson damage 10 gives 20 damage and 300 hit points. The
    // authored values come afterwards, so authoredDamage alone leaves the 300 unchanged.
    stats.hpBase = stats.hpMax = stats.hpCurrent = 15.0 * stats.damageTotal;
    if (authoredDamage > 0) stats.damageBase = stats.damageTotal = authoredDamage;
    if (authoredHp > 0) stats.hpBase = stats.hpMax = stats.hpCurrent = authoredHp;
    bossStatsManager->baseStats = stats;
    bossStatsManager->CheckStats("the lesson tables");
    // Done after the hit points are derived from damage, so they keep their value.
    if (bossStatsManager->testStats.noDamage) bossStatsManager->baseStats.damageTotal = 0;
    bossStatsManager->UpdateCanvasCharacter();
}

void BossManager::FixedUpdate() {
    ProcessStateMachine();
}

void BossManager::ProcessStateMachine() {
    // A null from Tick keeps the current state; a returned state gets its own first Tick on the
    // next physics step.
    if (currentState)
        if (AIBossState* next = currentState->Tick(*this)) currentState = next;
    if (!agent) return;
    Transform* walker = agent->transform();
    // Drops whatever offset the agent has gained from its parent, so a state that moves the root
    // by the agent's pose must copy it during Tick, before this reset.
    walker->SetLocalPosition(Vector3::zero());
    walker->SetLocalRotation(Quaternion::identity());
    // With the agent off, the direct chase of the combat component drives "Speed".
    if (!anim || !agent->isActiveAndEnabled()) return;
    float speed = 0.0f;
    // Speed falls towards 0 within the stopping distance, and the second test keeps the division
    // from a zero top speed. Moving at 3 with a top speed of 4 gives 0.75.
    if (Vector3::Distance(transform()->position(), agent->destination()) > agent->stoppingDistance &&
        agent->speed > 0.0f)
        // The graph's "Speed" runs from 0 (idle) to 1 (run at the agent's top speed).
        speed = std::min(agent->velocity().magnitude() / agent->speed, 1.0f);
    anim->SetFloat("Speed", speed, kSpeedDampTime, Time::deltaTime());
}
