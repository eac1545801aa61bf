/*
 * Keeps a station's weight models and entry permission in step with values saved per kind, and
 * runs down the VIP stay while the hero trains at it. Weight changes reach the other stations
 * through the OnBuyWeight event, which each one listens to only while enabled. When the stay
 * reaches zero, Update closes the entry and hands the station to the end offer, which either
 * renews the time or sends the hero out.
 */
#include "progression/TrainingZoneTrigger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/PlayerManager.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingWeights.h"
#include "progression/UIEndVipZone.h"
#include "progression/UITrain.h"

int TrainingZoneTrigger::currentLevelWeight() const {
    return TrainingWeights::Shown(type);
}

void TrainingZoneTrigger::currentLevelWeight(int value) const {
    TrainingWeights::Show(type, value);
}

// Falls back to 300 s without a GameManager, so the range check on the saved time still has an
// upper bound.
float TrainingZoneTrigger::VipStay() {
    return GameManager::i ? static_cast<float>(GameManager::i->timeInVipRoom) : 300.0f;
}

float TrainingZoneTrigger::timeInVipZoneRemaining() const {
    const PrefFloat saved(SavedKeys::TimeInVipZoneRemaining(type), 0.0f);
    const float stored = saved.Get();
    // The countdown never goes below 0 and a renewal sets one full stay, so anything else is a bad save.
    if (std::isnan(stored) || stored < 0.0f || stored > VipStay()) {
        const float sound = std::isnan(stored) ? 0.0f : std::clamp(stored, 0.0f, VipStay());
        Log::Error("[training] saved \"{}\" is {}, outside 0..{} s; using {}", saved.Key(), stored, VipStay(),
                   sound);
        saved.Set(sound);
        return sound;
    }
    return stored;
}

void TrainingZoneTrigger::timeInVipZoneRemaining(float value) const {
    PrefFloat(SavedKeys::TimeInVipZoneRemaining(type), 0.0f).Set(value);
}

void TrainingZoneTrigger::Awake() {
    // Taken in Awake, before a shake can have moved the target away from its resting place.
    if (anim) targetRestPosition = anim->transform()->localPosition();
}

void TrainingZoneTrigger::OnEnable() {
    Show();
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::OnBuyWeight, Observer::EventCallback::Bind<&TrainingZoneTrigger::OnBuyWeight>(this));
}

void TrainingZoneTrigger::OnDisable() {
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::OnBuyWeight, Observer::EventCallback::Bind<&TrainingZoneTrigger::OnBuyWeight>(this));
}

void TrainingZoneTrigger::OnBuyWeight() {
    // The event comes before the row tells its own station: follow the equipped weight of the kind.
    const int equipped = TrainingWeights::Equipped(type);
    // The shown weight is shared by the kind, so the first station to hear the event saves it and
    // the others find it already equal.
    if (equipped != currentLevelWeight()) currentLevelWeight(equipped);
    ShowWeight(equipped);
}

void TrainingZoneTrigger::Show() {
    canEnterTrain = !isVip || timeInVipZoneRemaining() > 0.0f;
    // Reading the equipped weight mends a bad save before any panel shows it.
    TrainingWeights::Equipped(type);
    ShowWeight(currentLevelWeight());
}

void TrainingZoneTrigger::ChangeWeight(int id) {
    currentLevelWeight(id);
    ShowWeight(id);
}

void TrainingZoneTrigger::SetNewTimeInVipZone() {
    timeInVipZoneRemaining(VipStay());
    canEnterTrain = true;
}

bool TrainingZoneTrigger::HeroTrainsHere() const {
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    const PlayerTraining* training = hero ? hero->playerTraining : nullptr;
    return training && training->isTraining && training->trainZone == this;
}

void TrainingZoneTrigger::Update() {
    // Once canEnterTrain is false the countdown and the offer below stop, so the offer opens once
    // per stay.
    if (!isVip || !canEnterTrain || !HeroTrainsHere()) return;
    const float left = timeInVipZoneRemaining();
    UIController* ui = UIController::i;
    if (UITrain* panel = ui && ui->uiTrain ? ui->uiTrain->GetComponent<UITrain>() : nullptr;
        panel && panel->timeInVipZone)
        panel->timeInVipZone->text = Util::ConvertTimeClock(static_cast<int32_t>(left));
    if (left > 0.0f) {
        // The step is held at zero, since a negative time would be reported as a bad save on the
        // next read. The frame that reaches zero still returns here; the next one opens the offer.
        timeInVipZoneRemaining(std::max(0.0f, left - Time::deltaTime()));
        return;
    }
    // The stay is over: the end offer decides, and the hero trains on at the VIP rate meanwhile.
    canEnterTrain = false;
    if (UIEndVipZone* offer =
            ui && ui->uIEndVipZone ? ui->uIEndVipZone->GetComponent<UIEndVipZone>() : nullptr) {
        // The station is bound before the panel is shown, so that the offer's buttons and ring act
        // on this stay.
        offer->GetTrainZone(this);
        offer->gameObject()->SetActive(true);
    } else {
        Log::Warning("[training] no VIP end panel; the hero trains on until leaving");
    }
}

void TrainingZoneTrigger::ShowWeight(int id) {
    // An id without a model hides them all.
    for (size_t k = 0; k < weights.size(); ++k)
        if (weights[k]) weights[k]->SetActive(static_cast<int>(k) == id);
}
