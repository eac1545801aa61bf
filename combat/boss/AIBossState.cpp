/*
 * Supplies the defaults of a boss state: Tick returns itself and ResetStateFlags does nothing.
 */
#include "combat/boss/AIBossState.h"

AIBossState* AIBossState::Tick(BossManager&) {
    return this;
}

AIBossState* AIBossState::SwitchState(BossManager& bossManager, AIBossState* newState) {
    ResetStateFlags(bossManager);
    return newState;
}

void AIBossState::ResetStateFlags(BossManager&) {}
