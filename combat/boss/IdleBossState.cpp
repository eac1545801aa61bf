/*
 * Keeps the boss waiting until the fight, the tutorial and its own condition allow it to look for
 * a target.
 */
#include "combat/boss/IdleBossState.h"

#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "core/GameManager.h"

AIBossState* IdleBossState::Tick(BossManager& boss) {
    const bool inFight = GameManager::i && GameManager::i->currentMiniGame == CurrentMiniGame::Boss;
    if (inFight && BossManager::FightWaiting()()) return this;
    BossCombatManager* combat = boss.bossCombatManager;
    if (combat && !boss.DeadOrStunned() && !BossManager::TutorialPassive()()) {
        // A target found on one tick is pursued from the next.
        if (combat->currentTarget) return SwitchState(boss, boss.pursueTarget.get());
        combat->FindATarget(boss);
    }
    return this;
}
