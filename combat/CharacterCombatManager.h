#pragma once
// The combat component every character carries. For now it holds the combat state that movement and the
// animation graph read; blows, knock-downs and death build on it.
#include "platform/runtime/Component.h"

class CharacterManager;

class CharacterCombatManager : public Component {
public:
    CharacterManager* characterManager = nullptr;
    CharacterManager* currentTarget = nullptr;
    bool isDead = false;
    // Knocked down; cleared when the animation graph reaches a state carrying ResetActionFlag.
    bool stunned = false;
    bool invincibility = false;
    bool hyperArmor = false;
    float detectionRadius = 10000.0f;
    float attackRange = 60.0f;
    float MaxDistance = 10000.0f;

    void Awake() override;
};
