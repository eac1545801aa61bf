/*
 * Makes the bot's root follow its agent, which moves on a child object. ProcessStateMachine then
 * resets the child's local pose, so the agent's offset is not added again on the next step.
 */
#include "combat/enemy/EnemyLocomotionManager.h"

#include "combat/enemy/EnemyManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"

void EnemyLocomotionManager::Awake() {
    CharacterLocomotionManager::Awake();
    if (!enemyManager) enemyManager = GetComponent<EnemyManager>();
}

void EnemyLocomotionManager::RotateTowardsAgent(EnemyManager& enemy) {
    if (!enemy.agent) return;
    Vector3 forward = enemy.agent->transform()->forward();
    forward.y = 0.0f;
    // An agent facing straight up or down has no flat direction, so the root keeps its rotation.
    if (forward.sqrMagnitude() > 1e-10f) enemy.transform()->SetRotation(Quaternion::LookRotation(forward));
}

void EnemyLocomotionManager::MoveTowardsAgent(EnemyManager& enemy) {
    if (!enemy.agent) return;
    enemy.transform()->SetPosition(enemy.agent->transform()->position());
}
