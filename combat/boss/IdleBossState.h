#pragma once
// Waits: while the fight has not started, while the tutorial keeps the boss passive, and until the hero is
// its target.
#include "combat/boss/AIBossState.h"

class IdleBossState : public AIBossState {
public:
    AIBossState* Tick(BossManager& bossManager) override;
    std::unique_ptr<AIBossState> Clone() const override { return std::make_unique<IdleBossState>(*this); }
};
