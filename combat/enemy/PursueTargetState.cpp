/*
 * Each tick passes a row of checks, then steers, then sets a new path and tests the distance.
 * Steering comes before the new path, so it works with the agent as earlier ticks left it.
 */
#include "combat/enemy/PursueTargetState.h"

#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyLocomotionManager.h"
#include "combat/enemy/EnemyManager.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

AIState* PursueTargetState::Tick(EnemyManager& enemy) {
    // An action in progress blocks even the return to idle, so a lost target is acted on only
    // after it ends.
    if (enemy.isPerformingAction) return this;
    EnemyCombatManager* combat = enemy.enemyCombatManager;
    if (!combat || !combat->currentTarget || enemy.DeadOrStunned())
        return SwitchState(enemy, enemy.idle.get());
    NavMeshAgent* agent = enemy.agent;
    if (!agent) return this;
    if (!agent->enabled() && enemy.isGrounded) agent->SetEnabled(true);
    if (!agent->enabled()) return this;

    if (enemy.ScansThisStep()) combat->FindATarget(enemy);
    // Read again because the scan may have changed it; the switch to idle is left to a later tick.
    CharacterManager* target = combat->currentTarget.get();
    if (!target) return this;
    if (EnemyLocomotionManager* locomotion = enemy.enemyLocomotionManager) {
        locomotion->RotateTowardsAgent(enemy);
        locomotion->MoveTowardsAgent(enemy);
    }
    NavMeshPath path;
    const Vector3 goal = target->transform()->position();
    // If no path is found, the agent keeps the one it had.
    if (NavMesh::CalculatePath(*enemy.world(), agent->transform()->position(), goal, NavMesh::AllAreas, path))
        agent->SetPath(path);
    if (Vector3::Distance(enemy.transform()->position(), goal) <= agent->stoppingDistance)
        return SwitchState(enemy, enemy.combatState.get());
    return this;
}
