#include "combat/CharacterStats.h"

#include <algorithm>

#include "combat/CharacterManager.h"

void CharacterStats::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
}

void CharacterStats::HealthValueChange(double hpChange) {
    baseStats.hpCurrent = std::clamp(baseStats.hpCurrent + hpChange, 0.0, baseStats.hpMax);
}

void CharacterStats::ManaValueChange(double manaChange) {
    baseStats.manaCurrent = std::clamp(baseStats.manaCurrent + manaChange, 0.0, baseStats.manaMax);
}

void CharacterStats::PowerValueChange(double powerChange) {
    baseStats.powerCurrent =
        std::clamp(baseStats.powerCurrent + baseStats.powerMax * powerChange, 0.0, baseStats.powerMax);
}
