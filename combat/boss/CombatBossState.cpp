/*
 * Holds the boss in place and attacks while the hero is in reach, otherwise hands over to idle or
 * the chase.
 */
#include "combat/boss/CombatBossState.h"

#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "platform/navigation/NavMeshAgent.h"

AIBossState* CombatBossState::Tick(BossManager& boss) {
    if (boss.DeadOrStunned()) return this;
    // The agent is off while the boss stands; the chase switches it on again.
    if (boss.agent && boss.agent->enabled()) boss.agent->SetEnabled(false);
    BossCombatManager* combat = boss.bossCombatManager;
    CharacterManager* target = combat ? combat->currentTarget.get() : nullptr;
    if (!target || BossManager::DeadOrStunned(target)) return SwitchState(boss, boss.idle.get());
    const float d = boss.DistanceTo(*target);
    const float stop = boss.agent ? boss.agent->stoppingDistance : combat->attackRange;
    // With a stop of 2 and a cast distance of 8, a target at 5 is attacked only while the skill is
    // ready.
    if ((combat->skillIsReady && d <= combat->skillInfo.castDistance) || d <= stop) {
        combat->ProgressAttack(boss);
        return this;
    }
    return SwitchState(boss, boss.pursueTarget.get());
}
