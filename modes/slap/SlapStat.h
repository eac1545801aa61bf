#pragma once
// One fighter of the slap duel, on its root on the stage: its hit points and attack for this duel, its
// slap (zone, factor, animation variant), whose turn it is, and what happens when a slap lands on it.
#include <string_view>
#include <vector>

#include "modes/slap/ColorSection.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

class Animator;
class CharacterSkinManager;
class EnemySkinManager;
class PlayerSkinManager;
class UIStatus;

class SlapStat : public Component {
public:
    double maxHP = 0;
    double attack = 0;
    int skillLevel = 0;  // the opponent's odds row
    double currentHP = 0;
    UIStatus* status = nullptr;
    SlapStat* target = nullptr;
    Animator* anim = nullptr;
    int IDMegaSlap = 0;
    int IDNormalSlap = 0;
    int IDHappyAfterSlap = 0;
    int IDSadAfterSlap = 0;
    bool isNormalSlap = true;
    bool yourTurn = false;
    bool isPlayer = false;
    CharacterSkinManager* characterSkinManager = nullptr;
    PlayerSkinManager* playerSkinManager = nullptr;
    EnemySkinManager* enemySkinManager = nullptr;
    float Mutiplier = 1.0f;
    ColorSection tempColor = ColorSection::Yellow;

    // Variants of the slap animations: IDNormalSlap 0-2, IDMegaSlap 0-7.
    static constexpr int kNormalSlaps = 3;
    static constexpr int kMegaSlaps = 8;
    // Seconds from a slap to the turn change.
    static constexpr float kTurnSeconds = 4.0f;
    // The knock-out push on the loser's spine, along its right.
    static constexpr float kLoserPush = 5000.0f;

    // The hero from its stats and look; the opponent from the ladder rung. Then both stand ready.
    void SetStats();
    // The bar: fill and "current / max" at once.
    void UpdateToUI();
    // A slap aimed at the target from `zone`; the power bar hides.
    void Slap(ColorSection colorSection);
    // The opponent's weighted pick of a zone, and its slap.
    void DelayEnemySlap();
    void SetSlapNormal();
    void SetSlapMega();
    // The slap animation's hand lands: sound, effect, shake and the target's hit.
    void OnSlapHit();
    // This fighter takes dmg (a whole number), doubled for the hero after its own red slap.
    void GetHit(double dmg);
    void LoseAction();
    void WinAction();
    // 4 s after a slap.
    void ChangeTurn();

    // The zone of an odds row for a roll in 0-99: the first index whose running sum exceeds the roll (0
    // red, 1 yellow, 2 or more green); a roll at or past the row's sum is logged and read as yellow.
    static ColorSection PickZone(const std::vector<float>& percent, int roll, int* index = nullptr);

    bool OnAnimationEvent(std::string_view function, std::string_view parameter) override;

private:
    // Where the fighter stands on the stage (taken at the first set-up), to stand there again at each.
    bool standKnown = false;
    Vector3 standPosition{};
    Quaternion standRotation{};
};
