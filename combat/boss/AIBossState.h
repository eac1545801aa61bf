#pragma once
// One state of a boss's machine. Each boss holds its own copies of the three states, made at set-up.
// Tick runs on every physics step and returns the state to run next.
#include <memory>

class BossManager;

class AIBossState {
public:
    virtual ~AIBossState() = default;

    // One step; the state to run next (this one to stay).
    virtual AIBossState* Tick(BossManager& bossManager);
    // ResetStateFlags, then newState.
    AIBossState* SwitchState(BossManager& bossManager, AIBossState* newState);
    virtual void ResetStateFlags(BossManager& bossManager);
    // A fresh copy for one boss.
    virtual std::unique_ptr<AIBossState> Clone() const = 0;
};
