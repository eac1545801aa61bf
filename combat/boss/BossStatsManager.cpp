/*
 * Runs the base set-up, then fills bossManager from the boss's components unless already assigned.
 */
#include "combat/boss/BossStatsManager.h"

#include "combat/boss/BossManager.h"

void BossStatsManager::Awake() {
    CharacterStats::Awake();
    if (!bossManager) bossManager = GetComponent<BossManager>();
}
