#pragma once
// The hero's training behaviour. Standing still inside a station's trigger walks the hero (on its
// navigation agent) to the station's training spot, turns it to the station and starts the beats; each
// beat pays money and experience (a Magic beat throws a projectile that pays when it strikes). Taps keep
// the beat at maxSpeed for timeSpeedUp seconds. GoBack walks the hero out; the training ends on arrival.
// While isTraining is set the input component leaves movement, dash and skill alone (their requests stay
// pending).
#include <optional>
#include <string_view>

#include "core/Hook.h"
#include "core/TypeTrainZone.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"
#include "platform/tween/Tween.h"

class BoxingMachine;
class PlayerManager;
class TrainingZoneTrigger;
class PrismProjectileScript;

class PlayerTraining : public Component {
public:
    PlayerManager* playerManager = nullptr;
    TrainingZoneTrigger* trainZone = nullptr;
    bool isTraining = false;
    double expTrain = 0;
    double moneyTrain = 0;
    int levelLesson = 0;
    Template kiProjectile, kiProjectileVip;
    // Where the hero holds a Body station's weight; the hero's root when unset.
    Transform* weightHolder = nullptr;
    float minSpeed = 1.0f;
    float maxSpeed = 5.0f;
    float timeSpeedUp = 1.0f;
    // Game time of the last tap; far in the past until the first one.
    float timeTap = -1000.0f;
    Vector3 target;
    bool reachedTargetPos = false;
    bool goOut = false;
    static bool isAutoTap;
    static bool isX2Income;
    Tween tween;
    bool enter = false;
    Vector3 headPos, handPos, resourcePos;
    PrismProjectileScript* projectile = nullptr;
    // The punching machine the hero punches, set by the machine when the hero steps up to it.
    Ref<BoxingMachine> boxingMachine;

    // The speed of the last frame: minSpeed or maxSpeed.
    float currentSpeed = 1.0f;
    // Farther than this from `target` (on the floor plane), the hero walks.
    static constexpr float kArriveDistance = 10.0f;
    static constexpr float kMusicWhileTraining = 0.4f;

    void EnterTrainZone();
    void GoBack();
    // One beat; "LeftHand" strikes with the left hand, any other name with the right.
    void Train(std::string_view namePos);
    void UpgradeLesson(TypeTrainZone type);
    // A tap: the fast speed for the next timeSpeedUp seconds.
    void SpeedUpTraining();
    // The punch animation at the punching machine: the machine shakes (OnPunchSandBag), then effect "Hit" at
    // the right hand and sound "Punch".
    void PunchSandBag();
    // The machine's part of the punch; the punching machine registers it (see Hook.h) and shakes
    // `boxingMachine`.
    static Hook<void(PlayerTraining&)>& OnPunchSandBag();
    void GetDataLesson();
    void OpenUITrain();
    // Hands the panel the station's kind, lesson level and price, and the upgrade, back and tap actions.
    void PushDataToUI();

    // The hero is at the station, turned to it, and the beats run.
    bool IsBeating() const { return beating; }

    void Awake() override;
    void Update() override;
    // At a Body station the held weight sits between the hero's hands as the lift animates them.
    void LateUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;

private:
    void Arrive();
    void StartTrainingAnimation();
    void TakeSkinPositions(std::string_view namePos);
    // The station's kind has a training state in the hero's animation set.
    bool HasTrainingState() const;
    void HideJoystick(bool hidden);
    // A VIP station without time: its entry offer, whose success renews the stay and enters.
    void OfferVipStay(TrainingZoneTrigger* zone);
    Ref<TrainingZoneTrigger> vipOffer;
    bool beating = false;
    bool walking = false;
    std::optional<float> musicBefore;
};
