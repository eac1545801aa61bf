#pragma once
// The combat of a sparring fighter. A dummy (the default) stands and takes blows; with `punchBack` it
// fights: it picks the nearest standing character, walks up to it, turns to it and punches the same
// four-blow combo as the hero, every blow carrying its attack.
#include "combat/CharacterCombatManager.h"

class SparringCombat : public CharacterCombatManager {
public:
    bool punchBack = false;
    // Closer than this it stops walking and punches.
    float reach = 110.0f;
    // Seconds between two searches for a target.
    float searchEvery = 0.5f;

    void DealDamage(std::string_view handPos) override;
    void Update() override;

    // The nearest live, standing character other than itself within detectionRadius, or null.
    CharacterManager* NearestTarget() const;

private:
    void Approach(CharacterManager& target);
    void StopWalking();
    float searchClock = 0.0f;
};
