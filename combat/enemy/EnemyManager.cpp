/*
 * Builds an arena bot and runs its state machine. Awake finds the components and clones the
 * states; LoadData rolls a level, from which the rewards, look and stats follow in that order. On
 * each physics step FixedUpdate advances the search phase, ticks the current state, pins the agent
 * back under the root and feeds the animator its speed. Bots share the phase counter and the state
 * prototypes, but each one ticks its own copies.
 */
#include "combat/enemy/EnemyManager.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy/CombatState.h"
#include "combat/enemy/EnemyAnimatorController.h"
#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyLocomotionManager.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/enemy/EnemyStats.h"
#include "combat/enemy/IdleState.h"
#include "combat/enemy/PursueTargetState.h"
#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace {
constexpr float kSpeedDampTime = 0.1f;

// The shared state assets every bot copies.
const IdleState kIdle;
const PursueTargetState kPursue;
const CombatState kCombat;

// Hands out the bots' search phases in turn.
int nextScanPhase = 0;
}  // namespace

// The default answer of false means that a mode without an answering arena never holds its bots
// back.
Query<bool(CurrentMiniGame)>& EnemyManager::ArenaWaiting() {
    static Query<bool(CurrentMiniGame)> query(false);
    return query;
}

CurrentMiniGame EnemyManager::Mode() {
    return GameManager::i ? GameManager::i->currentMiniGame : CurrentMiniGame::None;
}

bool EnemyManager::DeadOrStunned(const CharacterManager* character) {
    const CharacterCombatManager* combat = character ? character->characterCombatManager : nullptr;
    // A null character, or one without a combat manager, counts as down, so callers need no
    // separate null check.
    return !combat || combat->isDead || combat->stunned;
}

bool EnemyManager::DeadOrStunned() const {
    return DeadOrStunned(this);
}

void EnemyManager::Awake() {
    CharacterManager::Awake();
    if (!enemyCombatManager) enemyCombatManager = GetComponent<EnemyCombatManager>();
    if (!enemyLocomotionManager) enemyLocomotionManager = GetComponent<EnemyLocomotionManager>();
    if (!enemyAnimatorController) enemyAnimatorController = GetComponent<EnemyAnimatorController>();
    if (!enemyStats) enemyStats = GetComponent<EnemyStats>();
    if (!enemySkin) enemySkin = GetComponentInChildren<EnemySkinManager>(true);
    idle = kIdle.Clone();
    pursueTarget = kPursue.Clone();
    combatState = kCombat.Clone();
    // A raw pointer into the bot's own copies; the unique_ptrs must keep the states alive while it
    // is in use.
    currentState = idle.get();
    // Bots set up in turn get phases 0, 1, 2, 3, then 0 again, so their searches fall on different
    // steps.
    scanPhase = nextScanPhase;
    nextScanPhase = (nextScanPhase + 1) % kScanEvery;
}

void EnemyManager::LoadData() {
    GetDataEnemy();
}

void EnemyManager::GetDataEnemy() {
    const DataController* data = DataController::i;
    const size_t rows = data ? data->dataLevel.Arms.size() : 0;
    if (rows == 0) {
        Log::Error("[bots] '{}': no lesson table to draw a level from; the bot stays as it is", name());
        return;
    }
    // minLevel - 1 .. maxLevel - 1, both ends included.
    const int low = info.minLevel - 1;
    // Keeps the range valid when maxLevel is below minLevel: 5 and 3 give low 4 and high 4.
    const int high = std::max(info.maxLevel - 1, low);
    // Range leaves out its upper end, hence high + 1.
    const int rolled = world()->random.Range(low, high + 1);
    // The roll may lie beyond the table: with 300 rows, a roll of 350 becomes 299.
    level = std::clamp(rolled, 0, static_cast<int>(rows) - 1);

    Attribute attribute;
    attribute.levelArms = attribute.levelMagic = attribute.levelBody = level;
    if (enemyStats) enemyStats->attribute = attribute;
    // Integer division: level 250 gives 2, and so 2 x 5 + 5 = 15 experience.
    levelCurrent = level / 100;
    info.rewardExpOnKill = static_cast<double>(levelCurrent) * 5.0 + 5.0;
    info.rewardMoneyOnKill = static_cast<double>(std::pow(1.025f, static_cast<float>(level)) * 80.0f);
    // The look must come before the stats, because GetStatsEnemy reads the hand from the skin.
    if (enemySkin) enemySkin->RandomSkin(levelCurrent);
    GetStatsEnemy();
}

void EnemyManager::GetStatsEnemy() {
    if (!enemyStats || !DataController::i) return;
    // A negative hand index is raised to 0 before the stats lookup, and a bot without a skin also
    // uses 0.
    const int hands = enemySkin ? std::max(enemySkin->idHands, 0) : 0;
    enemyStats->baseStats = DataController::i->CheckAttribue(enemyStats->attribute, hands);
    enemyStats->CheckStats("the lesson tables");
    // Applied after the lookup, which replaces baseStats and would undo it.
    if (enemyStats->testStats.noDamage) enemyStats->baseStats.damageTotal = 0;
    enemyStats->UpdateCanvasCharacter();
}

void EnemyManager::FixedUpdate() {
    ProcessStateMachine();
}

void EnemyManager::NextStep() {
    // Compared before the step advances: a bot on phase 2 searches on its 3rd, 7th and 11th steps.
    scanning = scanStep == scanPhase;
    scanStep = (scanStep + 1) % kScanEvery;
}

void EnemyManager::ProcessStateMachine() {
    // Must come before Tick, so that ScansThisStep answers for the current step.
    NextStep();
    if (currentState)
        if (AIState* next = currentState->Tick(*this)) currentState = next;
    if (!agent) return;
    Transform* walker = agent->transform();
    // The root may just have taken the agent's world pose; clearing the child's local pose puts
    // the two together again.
    walker->SetLocalPosition(Vector3::zero());
    walker->SetLocalRotation(Quaternion::identity());
    if (!anim) return;
    float speed = 0.0f;
    // Speed stays 0 with the agent off, within stopping distance or without a top speed, which
    // also avoids dividing by 0. Otherwise, moving at 2 with a top speed of 4 gives 0.5.
    if (agent->isActiveAndEnabled() &&
        Vector3::Distance(transform()->position(), agent->destination()) > agent->stoppingDistance &&
        agent->speed > 0.0f)
        // The graph's "Speed" runs from 0 (idle) to 1 (run at the agent's top speed).
        speed = std::min(agent->velocity().magnitude() / agent->speed, 1.0f);
    anim->SetFloat("Speed", speed, kSpeedDampTime, Time::deltaTime());
}
