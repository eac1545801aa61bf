/*
 * Fills in the enemyManager link on waking, unless one was already set.
 */
#include "combat/enemy/EnemyStats.h"

#include "combat/enemy/EnemyManager.h"

void EnemyStats::Awake() {
    CharacterStats::Awake();
    if (!enemyManager) enemyManager = GetComponent<EnemyManager>();
}
