#pragma once
// A character's hit points, mana and power. Changes clamp to [0, max].
#include "core/data/Attribute.h"
#include "core/data/BaseStats.h"
#include "platform/runtime/Component.h"

class CharacterManager;

class CharacterStats : public Component {
public:
    CharacterManager* characterManager = nullptr;
    BaseStats baseStats;
    Attribute attribute;
    float timeDelayDecreasePower = 2.0f;
    float timeIncreasePower = 0.0f;

    int TotalLevel() const { return attribute.levelArms + attribute.levelBody + attribute.levelMagic; }

    void HealthValueChange(double hpChange);
    void ManaValueChange(double manaChange);
    // powerChange is a fraction of powerMax.
    void PowerValueChange(double powerChange);

    void Awake() override;
};
