/*
 * Checks the arena first, then the bot's condition, then its target; the target is read before the
 * scan, so one found now is pursued in a later tick at the earliest.
 */
#include "combat/enemy/IdleState.h"

#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyManager.h"

AIState* IdleState::Tick(EnemyManager& enemy) {
    const CurrentMiniGame mode = EnemyManager::Mode();
    if ((mode == CurrentMiniGame::IO || mode == CurrentMiniGame::BattleRoyale) &&
        EnemyManager::ArenaWaiting()(mode))
        return this;
    EnemyCombatManager* combat = enemy.enemyCombatManager;
    if (combat && !enemy.DeadOrStunned()) {
        if (combat->currentTarget) return SwitchState(enemy, enemy.pursueTarget.get());
        if (enemy.ScansThisStep()) combat->FindATarget(enemy);
    }
    return this;
}
