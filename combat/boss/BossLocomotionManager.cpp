/*
 * Makes the boss's root follow its navigation agent, copying the agent's yaw and position when the
 * boss may turn or move.
 */
#include "combat/boss/BossLocomotionManager.h"

#include "combat/boss/BossManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"

void BossLocomotionManager::Awake() {
    CharacterLocomotionManager::Awake();
    if (!bossManager) bossManager = GetComponent<BossManager>();
}

void BossLocomotionManager::RotateTowardsAgent(BossManager& boss) {
    if (!boss.agent || !boss.canRotate) return;
    Vector3 forward = boss.agent->transform()->forward();
    forward.y = 0.0f;
    // An agent facing straight up or down has no ground direction left, so the boss keeps its
    // rotation.
    if (forward.sqrMagnitude() > 1e-10f) boss.transform()->SetRotation(Quaternion::LookRotation(forward));
}

void BossLocomotionManager::MoveTowardsAgent(BossManager& boss) {
    if (!boss.agent || !boss.canMove) return;
    boss.transform()->SetPosition(boss.agent->transform()->position());
}
