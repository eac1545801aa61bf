#pragma once
// Stands and attacks while the hero is within reach; back to the chase when it is not.
#include "combat/boss/AIBossState.h"

class CombatBossState : public AIBossState {
public:
    AIBossState* Tick(BossManager& bossManager) override;
    std::unique_ptr<AIBossState> Clone() const override { return std::make_unique<CombatBossState>(*this); }
};
