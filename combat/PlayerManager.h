#pragma once
// The hero's root. Each frame either its navigation agent (a scripted walk) or the player's stick moves it.
// It also owns the hero's level: experience gathered towards the next level, level-up through the level
// table, the stats recomputed from the saved lesson levels and hand, and the head-up experience display.
#include <optional>

#include "combat/CharacterManager.h"
#include "core/Hook.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/PlayerLevel.h"

class Image;
class PlayerAnimatorManager;
class PlayerCombatManager;
class PlayerLocomotionManager;
class PlayerSkinManager;
class PlayerStats;
class PlayerTraining;
class Text;
class Transform;

class PlayerManager : public CharacterManager {
public:
    PlayerAnimatorManager* playerAnimatorManager = nullptr;
    PlayerLocomotionManager* playerLocomotionManager = nullptr;
    // The hero's training, on the root; it links itself here when it wakes.
    PlayerTraining* playerTraining = nullptr;
    PlayerCombatManager* playerCombatManager = nullptr;
    PlayerStats* playerStats = nullptr;
    // Body and hand models, on the root or a child; optional (without one the hand stays the saved one).
    PlayerSkinManager* playerSkin = nullptr;
    // Head-up display: experience percentage, experience bar (fill fraction) and level number. Optional.
    Text* txtPercentLevel = nullptr;
    Image* fillLevel = nullptr;
    Text* textLevel = nullptr;
    // Head-up stats group: attack, magic damage and hit points, in the training panel's words. Optional.
    Text* txtAttack = nullptr;
    Text* txtMagicDamage = nullptr;
    Text* txtHp = nullptr;
    static constexpr const char* kAttackLabel = "攻击：";
    static constexpr const char* kMagicLabel = "伤害：";
    static constexpr const char* kHpLabel = "血量：";
    PlayerLevel playerLevel;

    // The hero's level index, 0 for the first level; the player sees levelCurrent + 1.
    PrefInt levelCurrent{SavedKeys::LevelCurrent, 0};

    // Runs GetLevelPlayer.
    void LoadData() override;
    // Refreshes the level record (the next level's requirement), the hand for the level, the attribute
    // record and the stats.
    void GetLevelPlayer();
    // Recomputes the stats from the attribute record and the saved hand: full hit points again. Builds the
    // body from the saved part ids first when nothing has dressed the hero yet.
    void GetStatsPlayer();
    // The equipped pet's share of the base hit points added as a buff (0.1 = +10 %); the pet follower
    // answers it, 0 without one.
    static Query<double(const PlayerManager&)>& PetHpBonus();
    // Adds experience (num may be 0), levelling up as often as it covers the requirement. The other
    // arguments steer the flying icons as for GameManager::UpdateMoney; no icons fly for num <= 0.
    void UpdateExperience(double num, std::optional<Vector3> startPos = std::nullopt, bool isOnWorld = false,
                          Transform* parent = nullptr, int totalIcon = 1);
    // levelCurrent + 1 is not below the number of rows of the level table.
    bool IsMaxLevel() const;
    void HandleLevelUp();
    // The level display and the head-up stats.
    void UpdateToUI();
    // Percentage text (2 decimals at most, "37.5%"), bar fill and level number.
    void UpdateUiLevel();
    // The saved level index, logged and clamped into the level table when a damaged save holds another.
    int CheckedLevelCurrent() const;

    void Awake() override;
    void Update() override;
};
