/*
 * Punches while a standing target is within the agent's stopping distance, and otherwise returns
 * to idle.
 */
#include "combat/enemy/CombatState.h"

#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"

AIState* CombatState::Tick(EnemyManager& enemy) {
    // Reach is not checked again during an action, so a target stepping away does not cut a punch
    // short.
    if (enemy.isPerformingAction || enemy.DeadOrStunned()) return this;
    EnemyCombatManager* combat = enemy.enemyCombatManager;
    CharacterManager* target = combat ? combat->currentTarget.get() : nullptr;
    NavMeshAgent* agent = enemy.agent;
    // Without an agent the reach is 0, so only a target at exactly the same position would count.
    const float reach = agent ? agent->stoppingDistance : 0.0f;
    if (target && !EnemyManager::DeadOrStunned(target) &&
        Vector3::Distance(enemy.transform()->position(), target->transform()->position()) <= reach) {
        // At rest in the crowd while it punches: the others walk round it rather than into it.
        if (agent && agent->enabled() && agent->hasPath()) agent->ResetPath();
        combat->ProgressAttack(enemy);
        return this;
    }
    return SwitchState(enemy, enemy.idle.get());
}
