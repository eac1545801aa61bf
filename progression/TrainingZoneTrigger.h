#pragma once
// One training station: its kind, its weight models, its target, the points the hero walks in by and out
// to, and for VIP stations the remaining VIP time. Stations of one kind share the shown weight and the VIP
// time through the store. The station's trigger volume is a collider on the same object.
#include <vector>

#include "core/PrefFloat.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/TypeTrainZone.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class Animator;
class Transform;

class TrainingZoneTrigger : public Component {
public:
    TypeTrainZone type = TypeTrainZone::Arms;
    // Index = weight id; only the one of currentLevelWeight is shown.
    std::vector<GameObject*> weights;
    bool isVip = false;
    // The punching bag or dummy; optional.
    Animator* anim = nullptr;
    Transform* weightHolder = nullptr;
    // The weight the hero lifts at Body stations; optional.
    GameObject* weightParent = nullptr;
    GameObject* cameraTrain = nullptr;
    Transform* enterPos = nullptr;
    Transform* outPos = nullptr;
    Transform* lookAtTarget = nullptr;
    bool canEnterTrain = true;

    // Index of the weight model shown at every station of this kind; a bad saved id is mended (logged).
    int currentLevelWeight() const;
    void currentLevelWeight(int value) const;
    // Seconds of VIP time left for every VIP station of this kind; a saved value outside 0..one stay (or
    // not a number) is logged and clamped.
    float timeInVipZoneRemaining() const;
    void timeInVipZoneRemaining(float value) const;

    // Saves id as the kind's weight and shows only that model.
    void ChangeWeight(int id);
    // A fresh VIP time (GameManager::timeInVipRoom) and entry allowed.
    void SetNewTimeInVipZone();
    // Entry allowed unless a VIP station is out of time; only the kind's weight model shown. Runs whenever
    // the station is shown, and again after a builder changed its fields.
    void Show();
    // Seconds of one VIP stay (GameManager::timeInVipRoom).
    static float VipStay();
    // The hero is training at this station.
    bool HeroTrainsHere() const;

    // Where the target rests; shakes start from here.
    Vector3 targetRestPosition;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Every station of the kind follows a weight bought or equipped at any of them.
    void OnBuyWeight();
    // Counts down the VIP time while the hero trains here.
    void Update() override;

private:
    void ShowWeight(int id);
};
