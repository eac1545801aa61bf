/*
 * Drives the chase: each tick checks the target, brings the root to the agent, plans a new path
 * and tests the reach. It hands over to combat within reach or while a skill is in use, and to
 * idle when the chase cannot go on.
 */
#include "combat/boss/PursueTargetBossState.h"

#include <algorithm>

#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossLocomotionManager.h"
#include "combat/boss/BossManager.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

AIBossState* PursueTargetBossState::Tick(BossManager& boss) {
    if (boss.isPerformingAction) return this;
    BossCombatManager* combat = boss.bossCombatManager;
    if (!combat || !combat->currentTarget || boss.DeadOrStunned() ||
        BossManager::DeadOrStunned(combat->currentTarget.get()))
        return SwitchState(boss, boss.idle.get());
    NavMeshAgent* agent = boss.agent;
    if (!agent) return this;
    // Combat leaves the agent off. It returns only once the boss is grounded; until then the chase
    // waits.
    if (!agent->enabled() && boss.isGrounded) agent->SetEnabled(true);
    if (!agent->enabled()) return this;

    combat->FindATarget(boss);
    // Read again because the search may have changed or cleared the target; if cleared, the next
    // tick goes to idle.
    CharacterManager* target = combat->currentTarget.get();
    if (!target) return this;
    if (BossLocomotionManager* locomotion = boss.bossLocomotionManager) {
        locomotion->RotateTowardsAgent(boss);
        locomotion->MoveTowardsAgent(boss);
    }
    NavMeshPath path;
    const Vector3 goal = target->transform()->position();
    // When no path is found, SetPath is skipped and the agent keeps what it had.
    if (NavMesh::CalculatePath(*boss.world(), agent->transform()->position(), goal, NavMesh::AllAreas, path))
        agent->SetPath(path);
    const float d = boss.DistanceTo(*target);
    const float stop = agent->stoppingDistance;
    // A skill with no cast distance (the strikes, the tornado) is cast from punching reach: the agent
    // stops there, so a reach of 0 alone would never be met.
    const float skillReach = std::max(combat->skillInfo.castDistance, stop);
    if (boss.isUsingSkill || (combat->skillIsReady && d <= skillReach) ||
        (!combat->skillIsReady && d <= stop))
        return SwitchState(boss, boss.combatState.get());
    return this;
}
