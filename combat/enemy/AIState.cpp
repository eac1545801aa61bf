/*
 * Supplies the defaults: Tick stays put, and SwitchState runs the leaving state's reset first.
 */
#include "combat/enemy/AIState.h"

AIState* AIState::Tick(EnemyManager&) {
    return this;
}

AIState* AIState::SwitchState(EnemyManager& enemyManager, AIState* newState) {
    ResetStateFlags(enemyManager);
    return newState;
}

void AIState::ResetStateFlags(EnemyManager&) {}
