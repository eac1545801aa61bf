#include "progression/TrainingZoneTrigger.h"

#include <string>

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "progression/PlayerTraining.h"

int TrainingZoneTrigger::currentLevelWeight() const {
    return PrefInt(SavedKeys::CurrentLevelWeight(type), 0).Get();
}

void TrainingZoneTrigger::currentLevelWeight(int value) const {
    PrefInt(SavedKeys::CurrentLevelWeight(type), 0).Set(value);
}

float TrainingZoneTrigger::timeInVipZoneRemaining() const {
    return PrefFloat(SavedKeys::TimeInVipZoneRemaining(type), 0.0f).Get();
}

void TrainingZoneTrigger::timeInVipZoneRemaining(float value) const {
    PrefFloat(SavedKeys::TimeInVipZoneRemaining(type), 0.0f).Set(value);
}

void TrainingZoneTrigger::Awake() {
    if (anim) targetRestPosition = anim->transform()->localPosition();
}

void TrainingZoneTrigger::OnEnable() {
    Show();
}

void TrainingZoneTrigger::Show() {
    canEnterTrain = !isVip || timeInVipZoneRemaining() > 0.0f;
    ShowWeight(currentLevelWeight());
}

void TrainingZoneTrigger::ChangeWeight(int id) {
    currentLevelWeight(id);
    ShowWeight(id);
}

void TrainingZoneTrigger::SetNewTimeInVipZone() {
    timeInVipZoneRemaining(GameManager::i ? static_cast<float>(GameManager::i->timeInVipRoom) : 300.0f);
    canEnterTrain = true;
}

bool TrainingZoneTrigger::HeroTrainsHere() const {
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    const PlayerTraining* training = hero ? hero->playerTraining : nullptr;
    return training && training->isTraining && training->trainZone == this;
}

void TrainingZoneTrigger::Update() {
    if (!isVip || !canEnterTrain || !HeroTrainsHere()) return;
    const float left = timeInVipZoneRemaining();
    if (left > 0.0f) {
        timeInVipZoneRemaining(left - Time::deltaTime());
        return;
    }
    // The VIP end panel takes over from here once it exists; until then the station just closes.
    canEnterTrain = false;
}

void TrainingZoneTrigger::ShowWeight(int id) {
    for (size_t k = 0; k < weights.size(); ++k)
        if (weights[k]) weights[k]->SetActive(static_cast<int>(k) == id);
}
