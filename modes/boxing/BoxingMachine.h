#pragma once
// The punching machine in the hub. Standing still on its floor circle (after a rewarded advert while it
// cools down) walks the hero onto the punching spot to wind up while the meter swings; a press stops the
// meter and throws a low, medium or maximum punch. When the fist lands (the punch clip's "PunchSandBag",
// through the hero's training) the bag shakes, four digits roll for 4 s and then show the score, and the
// machine pays money and experience; 3 s later the hero is free and the machine cools down for
// defaultTimeDelayPunch seconds, also while the game is closed. The movement control is hidden and the
// hero held from the step up to the end.
#include <array>
#include <string>
#include <vector>

#include "core/PrefFloat.h"
#include "core/SavedKeys.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector3.h"

class DigitReel;
class PlayerManager;
class PowerBarMachine;
class SpriteRenderer;
class Text;
class WorldText;

class BoxingMachine : public Component {
public:
    Transform* BAG = nullptr;            // the punching target; its animator plays "Shake"
    SpriteRenderer* punchPos = nullptr;  // the floor circle; also the spot the hero steps to
    PowerBarMachine* powerBar = nullptr;
    GameObject* idleCam = nullptr;
    std::array<Text*, 4> pointsTxt{};  // the score digits, left to right
    bool isCharging = false;
    bool punched = false;
    std::vector<DigitReel*> runningTxt;  // the rolling digits while the score is counted
    float defaultTimeDelayPunch = 600.0f;
    WorldText* timeDelayTxt = nullptr;
    Vector3 origincircleScale{1, 1, 1};
    std::string totalPoint;
    double totalRewardMoney = 0;
    double totalRewardExp = 0;
    GameObject* ic_ads = nullptr;
    GameObject* adsDelayPunch = nullptr;
    std::string powerString;
    int power = 0;
    float performent = 0.0f;
    GameObject* camCounting = nullptr;
    bool enter = false;
    // The point the hero faces on the punching spot; the bag when unset.
    Transform* lookAtTarget = nullptr;

    // Seconds of cooldown left; below 0 once over.
    PrefFloat TimeDelayPunch{SavedKeys::TimedelayPunchBoxingMachine, 0.0f};

    static constexpr const char* kPlacement = "rv_skiptimeboxingmacine";
    static constexpr float kCountingSeconds = 4.0f;
    static constexpr float kDigitRollSeconds = 0.5f;
    static constexpr float kReelTickSeconds = 0.1f;
    static constexpr float kHiddenPivot = -2.0f;
    static constexpr int kMinScore = 100;
    static constexpr int kMaxScore = 9999;

    // The score of a punch: damageTotal taken as a float and rounded (halves to even), scaled by the
    // zone's factor (whole part kept) and clamped into 100 ... 9999. A damage beyond any score (or not a
    // number) cannot overflow it.
    static int PunchScore(double damageTotal, int factorTenths);
    // The four digits of a score, zero-filled from the left and joined by ".": 576 gives "0.5.7.6".
    static std::string Digits(int score);
    // The money of a punch at a total attribute level: 1.025^(totalLevel / 3, whole) x (pay x 600).
    static double PunchMoney(int totalLevel, double pay);

    void Shake();
    void StartCountingPoint();
    // The rolling reels' click, every kReelTickSeconds while they roll.
    void TickReels();
    void ShowReward();
    void BackToIdle();
    void Out();
    void Charging(PlayerManager* hero);
    // Every frame: a held press throws the punch.
    void PowerBarProgess();
    // Stops the meter and throws the punch of the zone under its pointer; once a visit.
    void ThrowPunch();
    void ScaleUp();
    void BackToOrigin();
    void Leave();

    // The hero this visit serves, while it lasts.
    PlayerManager* hero() const { return charger.get(); }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    PlayerManager* HeroOf(Collider* other) const;
    void ShowControl(bool shown);
    Ref<PlayerManager> charger;
    bool counting = false;  // the fist has landed this visit
};
