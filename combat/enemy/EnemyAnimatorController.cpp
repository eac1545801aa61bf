/*
 * Runs the base set-up, then fills enemy from the bot's components unless already assigned.
 */
#include "combat/enemy/EnemyAnimatorController.h"

#include "combat/enemy/EnemyManager.h"

void EnemyAnimatorController::Awake() {
    CharacterAnimatorManager::Awake();
    if (!enemy) enemy = GetComponent<EnemyManager>();
}
