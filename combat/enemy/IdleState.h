#pragma once
// A bot waiting: still while its arena waits to start, while it is dead or knocked down, and until it
// finds someone to fight; then it pursues.
#include "combat/enemy/AIState.h"

class IdleState : public AIState {
public:
    AIState* Tick(EnemyManager& enemyManager) override;
    std::unique_ptr<AIState> Clone() const override { return std::make_unique<IdleState>(*this); }
};
