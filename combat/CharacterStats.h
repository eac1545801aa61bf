#pragma once
// A character's hit points, mana and power, and the buffs on top of its computed stats. Changes clamp to
// [0, max] and refresh the overhead bar; a change that is not a number is logged and ignored, so nothing
// downstream (the bar, the physics of a fall) ever sees one.
#include <string_view>

#include "combat/TestStats.h"
#include "core/data/Attribute.h"
#include "core/data/BaseStats.h"
#include "platform/runtime/Component.h"

class CharacterCanvas;
class CharacterManager;

class CharacterStats : public Component {
public:
    CharacterManager* characterManager = nullptr;
    // The bar over the head, found among the children; may be absent.
    CharacterCanvas* characterCanvas = nullptr;
    BaseStats baseStats;
    Attribute attribute;
    TestStats testStats;
    float timeDelayDecreasePower = 2.0f;
    // Game time of the last power gain.
    float timeIncreasePower = 0.0f;

    int TotalLevel() const { return attribute.levelArms + attribute.levelBody + attribute.levelMagic; }

    // Add to (a negative amount takes from) the buff part of a stat. BuffHP keeps the share of hit points
    // left: 300 of 500 buffed by 500 is 600 of 1000.
    virtual void BuffHP(double BuffAmount);
    void BuffDamage(double BuffAmount);
    void BuffMagicDamage(double BuffAmount);
    void HealthValueChange(double hpChange);
    void ManaValueChange(double manaChange);
    // powerChange is a fraction of powerMax. Does not refresh the bar.
    void PowerValueChange(double powerChange);
    // The hit point fill eases to its share over 0.5 s; mana, texts at once.
    void UpdateCanvasCharacter();
    // Every frame: the meter drains once timeDelayDecreasePower has passed since the last gain.
    void ProcessingPower();

    // After a stats computation from tables or saved state: every field that is not a number or is
    // negative is logged (naming `source`) and replaced by the default of a fresh record, and the current
    // values are brought inside their maximums. True when nothing needed mending.
    bool CheckStats(std::string_view source);

    void Awake() override;
    void Update() override;
    // A "Dead" volume (the death zone) kills outright.
    void OnTriggerEnter(Collider* other) override;

private:
    bool Finite(double value, const char* what) const;
};
