#pragma once
// A bot walking to its target on its navigation agent, the root following the agent, until the target is
// within the agent's stopping distance (then it fights) or it loses its target (then it waits).
#include "combat/enemy/AIState.h"

class PursueTargetState : public AIState {
public:
    AIState* Tick(EnemyManager& enemyManager) override;
    std::unique_ptr<AIState> Clone() const override { return std::make_unique<PursueTargetState>(*this); }
};
