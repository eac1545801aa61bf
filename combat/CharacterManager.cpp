#include "combat/CharacterManager.h"

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterLocomotionManager.h"
#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Transform.h"

void CharacterManager::Awake() {
    if (!characterController) characterController = GetComponent<CharacterController>();
    if (!anim) anim = GetComponent<Animator>();
    if (!agent) agent = GetComponentInChildren<NavMeshAgent>(true);
    if (!characterAnimatorManager) characterAnimatorManager = GetComponent<CharacterAnimatorManager>();
    if (!characterLocomotionManager) characterLocomotionManager = GetComponent<CharacterLocomotionManager>();
    if (!characterCombatManager) characterCombatManager = GetComponent<CharacterCombatManager>();
    if (!characterStats) characterStats = GetComponent<CharacterStats>();
}

void CharacterManager::Start() {
    LoadData();
}

void CharacterManager::Teleport(Vector3 position) {
    if (characterController) characterController->SetEnabled(false);
    transform()->SetPosition(position);
    if (characterController) characterController->SetEnabled(true);
}
