#pragma once
// A bot's animator driver: the base's.
#include "combat/CharacterAnimatorManager.h"

class EnemyManager;

class EnemyAnimatorController : public CharacterAnimatorManager {
public:
    EnemyManager* enemy = nullptr;

    void Awake() override;
};
