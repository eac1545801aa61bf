#pragma once
// The hero's stats component.
#include "combat/CharacterStats.h"

class PlayerManager;

class PlayerStats : public CharacterStats {
public:
    PlayerManager* player = nullptr;

    void Awake() override;
};
