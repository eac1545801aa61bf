#pragma once
// The hero's stats component: the saved lesson levels, the average lesson level, and the core's per-frame
// power processing and trigger handling. The hero has no floating hit-point bar.
#include "combat/CharacterStats.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"

class PlayerManager;

class PlayerStats : public CharacterStats {
public:
    PlayerManager* player = nullptr;

    // The saved lesson levels, read and written on every access. `attribute` is a copy taken whenever the
    // hero's level record is refreshed.
    PrefInt levelArms{SavedKeys::PlayerLevelArms, 0};
    PrefInt levelMagic{SavedKeys::PlayerLevelMagic, 0};
    PrefInt levelBody{SavedKeys::PlayerLevelBody, 0};

    PlayerStats() { timeDelayDecreasePower = 2.0f; }

    // floor((arms + magic + body) / 3) of the attribute record, in 32-bit float.
    int FindTBCLevel() const { return FindTBCLevel(attribute); }
    static int FindTBCLevel(const Attribute& levels);
    // The three saved lesson levels (LessonLevels::Saved, which systems below combat read). A level outside
    // its lesson table (a damaged save) is logged with its key and read clamped into the table.
    static Attribute SavedAttribute();

    // Also hides the hero's own overhead bar.
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
};
