#pragma once
// Walks at the hero on the navigation mesh until it is within reach of the skill (ready) or the punches.
#include "combat/boss/AIBossState.h"

class PursueTargetBossState : public AIBossState {
public:
    AIBossState* Tick(BossManager& bossManager) override;
    std::unique_ptr<AIBossState> Clone() const override {
        return std::make_unique<PursueTargetBossState>(*this);
    }
};
