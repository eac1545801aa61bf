#include "combat/PlayerManager.h"

#include "progression/PlayerTraining.h"

#include "combat/CharacterCombatManager.h"
#include "combat/PlayerAnimatorManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerStats.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Transform.h"

void PlayerManager::Awake() {
    CharacterManager::Awake();
    if (!playerAnimatorManager) playerAnimatorManager = GetComponent<PlayerAnimatorManager>();
    if (!playerLocomotionManager) playerLocomotionManager = GetComponent<PlayerLocomotionManager>();
    if (!playerStats) playerStats = GetComponent<PlayerStats>();
    if (!playerTraining) playerTraining = GetComponent<PlayerTraining>();
    canRotate = true;
    canMove = true;
}

void PlayerManager::Update() {
    if (agent && agent->isActiveAndEnabled()) {
        // The agent walks its own child object; the root takes its pose and the child returns to the
        // root's origin, so the two never drift apart.
        Transform* walker = agent->transform();
        const Vector3 position = walker->position();
        const Quaternion rotation = walker->rotation();
        transform()->SetPositionAndRotation(position, rotation);
        walker->SetLocalPosition(Vector3::zero());
        walker->SetLocalRotation(Quaternion::identity());
        return;
    }
    const bool dead = characterCombatManager && characterCombatManager->isDead;
    const bool stunned = characterCombatManager && characterCombatManager->stunned;
    if (dead && stunned) return;
    if (playerLocomotionManager) playerLocomotionManager->HandlePlayerMovement();
}
