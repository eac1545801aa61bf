/*
 * Passes movement speed and action requests to the animator and carries root motion back to the
 * character. The state lives on CharacterManager: PlayTargetActionAnimation writes the flags, and
 * OnAnimatorMove later reads applyRootMotion to decide whether the clip may move the body.
 */
#include "combat/CharacterAnimatorManager.h"

#include "combat/CharacterManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
constexpr float kSpeedDampTime = 0.1f;
}  // namespace

void CharacterAnimatorManager::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
}

void CharacterAnimatorManager::UpdateAnimationMovementParameters(float value) {
    if (!characterManager || !characterManager->anim) return;
    characterManager->anim->SetFloat("Speed", value, kSpeedDampTime, Time::deltaTime());
}

void CharacterAnimatorManager::PlayTargetActionAnimation(std::string_view targetAnimation,
                                                         bool isPerformingAction, bool applyRootMotion,
                                                         bool canRotate, bool canMove, float crossFade) {
    if (!characterManager) return;
    characterManager->applyRootMotion = applyRootMotion;
    // Without an animator the flags below are still set, so the character's state follows the
    // action even when nothing plays.
    if (characterManager->anim) characterManager->anim->CrossFade(targetAnimation, crossFade);
    characterManager->isPerformingAction = isPerformingAction;
    characterManager->canRotate = canRotate;
    characterManager->canMove = canMove;
}

void CharacterAnimatorManager::OnAnimatorMove() {
    if (!characterManager || !characterManager->applyRootMotion || !characterManager->anim) return;
    const Animator& animator = *characterManager->anim;
    // Without a controller the character still turns but does not move.
    if (characterManager->characterController)
        characterManager->characterController->Move(animator.deltaPosition());
    Transform* root = characterManager->transform();
    // Multiplying on the right applies the turn in the character's own frame.
    root->SetRotation(root->rotation() * animator.deltaRotation());
}
