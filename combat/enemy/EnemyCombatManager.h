#pragma once
// A bot's fighting: the nearest standing character (the hero or another bot) becomes its target; within
// reach it punches the hero's four-blow combo, or a power punch (double damage, a knock-down) when its
// meter is full, though it is always seen throwing an ordinary punch. In the io arena a dead bot comes
// back 4 s later at a new spawn point, with a new level, look and full stats.
#include <optional>

#include "combat/CharacterCombatManager.h"
#include "core/Hook.h"

class EnemyManager;

class EnemyCombatManager : public CharacterCombatManager {
public:
    static constexpr float kReviveAfter = 4.0f;

    EnemyManager* enemyManager = nullptr;
    bool isPowerPunch = false;

    // Where a bot of the running arena comes back; the point also revives it. The io arena answers (see
    // Hook.h); none while no arena does, and the bot then stays dead.
    static Query<std::optional<Vector3>(CharacterCombatManager& combat)>& SpawnPoint();

    // The nearest live, standing character on detectionLayer within detectionRadius becomes currentTarget
    // (see the file comment of EnemyManager for when the previous one stays).
    void FindATarget(EnemyManager& enemy);
    // One punch at the target when canPunch.
    void ProgressAttack(EnemyManager& enemy);
    // Back at a spawn point of the arena with a new level; invoked 4 s after an io-arena death.
    void DelayRevive();

    void DealDamage(std::string_view handPos) override;
    // The base blow; a knock-down or death also takes the bot's agent out of the crowd while the body falls.
    void TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) override;
    // The base death; the name tag goes with the overhead bar, so no name floats over a fallen bot.
    void ForceDead() override;
    // The base revival with the name tag back.
    void Revive() override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowTag(bool shown);
};
