/*
 * Finds the hero's PlayerManager on waking, unless one is already set.
 */
#include "combat/PlayerAnimatorManager.h"

#include "combat/PlayerManager.h"

void PlayerAnimatorManager::Awake() {
    CharacterAnimatorManager::Awake();
    if (!player) player = GetComponent<PlayerManager>();
}
