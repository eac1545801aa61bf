#pragma once
// The lucky wheel's disc. TurnWheel picks a sector by weighted chance and turns the disc ten full turns
// plus the sector's angle over 4 s, slowing to a stop; the spin ends by closing the wheel view and raising
// the won sector's RewardCallback, which the content binds to one of the prize operations. Each spin starts
// where the last one stopped.
#include <vector>

#include "modes/wheel/FortuneWheelSector.h"
#include "platform/runtime/Component.h"

class Button;
class FortuneWheelTrigger;
class Transform;

class FortuneWheelManager : public Component {
public:
    bool isSpining = false;  // from the button press to the end of the spin
    Button* btnClose = nullptr;
    GameObject* Circle = nullptr;             // the disc; turned about its view axis (local z)
    bool isStarted = false;                   // the disc is turning
    std::vector<FortuneWheelSector> Sectors;  // in the disc's angular order
    float finalAngle = 0.0f;
    float startAngle = 0.0f;
    float currentLerpRotationTime = 0.0f;
    const FortuneWheelSector* finalSector = nullptr;
    FortuneWheelTrigger* fortuneWheelTrigger = nullptr;
    // Where a won hair or skin flies on the screen: placed over the hero as it flies (a child of its own
    // holder, which pulses when the icon arrives).
    Transform* prizeTarget = nullptr;

    static constexpr float kSpinSeconds = 4.0f;
    static constexpr float kTurns = 3600.0f;  // ten full turns before the sector's angle
    static constexpr double kOwnedGems = 20.0;

    // Sector k of n stops under the pointer at (360 div n) x (k + 1) degrees, integer division.
    static int SectorAngle(int count, int k);
    // The sector a draw r (0 ... the sum of the weights) wins: the first whose running sum of weights
    // reaches r; sector 0 when none does (or there are none: -1).
    static int PickSector(const std::vector<FortuneWheelSector>& sectors, float r);
    // The slowing turn: p^3 (p (6p - 15) + 10), p = t / 4 limited to 0 ... 1.
    static float Ease(float p);
    // A sector's label amount: money grows with the total attribute level.
    static double LabelValue(TypeReward kind, double rewardValue, int totalLevel);

    void UpdateRewardValue();
    // Draws r from the world's random source and turns to the winner.
    void TurnWheel();
    // The choice of sector for a given draw, then the turn.
    void TurnWheelAt(float r);
    void RewardCoins();
    void RewardGems();
    void RewardShards();
    void RewardUnlockHair();
    void RewardUnlockSkin();
    static void EnableButton(Button* button);
    static void DisableButton(Button* button);

    // The disc's angle now, in degrees: from startAngle towards finalAngle while turning, then finalAngle
    // less its whole turns.
    float Angle() const { return angle; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetAngle(float degrees);
    void UnlockItem(TypeReward kind);
    float angle = 0.0f;
};
