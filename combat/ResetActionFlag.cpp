/*
 * Looks the character up afresh on entry, then clears its action, root-motion and stun flags and
 * gives back moving and turning; without a character nothing changes.
 */
#include "combat/ResetActionFlag.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "platform/animation/Animator.h"

void ResetActionFlag::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    character = animator.GetComponent<CharacterManager>();
    if (!character) return;
    character->isPerformingAction = false;
    character->applyRootMotion = false;
    character->canRotate = true;
    character->canMove = true;
    if (character->characterCombatManager) character->characterCombatManager->stunned = false;
}
