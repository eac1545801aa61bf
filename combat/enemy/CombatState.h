#pragma once
// A bot punching its target while the target stands within reach; otherwise back to idle, which pursues
// again at once while the bot still holds a target.
#include "combat/enemy/AIState.h"

class CombatState : public AIState {
public:
    AIState* Tick(EnemyManager& enemyManager) override;
    std::unique_ptr<AIState> Clone() const override { return std::make_unique<CombatState>(*this); }
};
