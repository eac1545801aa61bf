#pragma once
// One state of a bot's machine. Each bot holds its own copies of the three states, made at set-up, so a
// state may keep what it needs per bot. Tick runs on every physics step and returns the state to run next.
#include <memory>

class EnemyManager;

class AIState {
public:
    virtual ~AIState() = default;

    // One step; the state to run next (this one to stay).
    virtual AIState* Tick(EnemyManager& enemyManager);
    // ResetStateFlags, then newState.
    AIState* SwitchState(EnemyManager& enemyManager, AIState* newState);
    virtual void ResetStateFlags(EnemyManager& enemyManager);
    // A fresh copy for one bot.
    virtual std::unique_ptr<AIState> Clone() const = 0;
};
