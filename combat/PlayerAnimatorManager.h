#pragma once
// The hero's animator component; root motion as every character's.
#include "combat/CharacterAnimatorManager.h"

class PlayerManager;

class PlayerAnimatorManager : public CharacterAnimatorManager {
public:
    PlayerManager* player = nullptr;

    void Awake() override;
};
