/*
 * Runs the hero's training session at a station, from trigger contact to walking off.
 * OnTriggerStay picks the station, EnterTrainZone sets the target and isTraining, and Update walks
 * the hero there until Arrive starts the clip. The clip's events come back through
 * OnAnimationEvent to Train, which works out the pay from the lesson row GetDataLesson loaded.
 * GoBack sets goOut and a new target, so the same Update and Arrive walk the hero out and end the
 * session. isTraining stays true during that walk, so goOut is what tells leaving from training.
 */
#include "progression/PlayerTraining.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/PlayerAnimatorManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "core/TutorialController.h"
#include "core/TutorialStep.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"
#include "progression/PrismProjectileScript.h"
#include "progression/TrainingBeatPay.h"
#include "progression/TrainingWeights.h"
#include "progression/TrainingZoneTrigger.h"
#include "progression/UIEnterVipZone.h"
#include "progression/UITrain.h"

// Shared by all instances: isAutoTap keeps Update at maxSpeed without taps, and isX2Income goes
// into the pay of each beat in Train.
bool PlayerTraining::isAutoTap = false;
bool PlayerTraining::isX2Income = false;

namespace {

constexpr float kTurnSeconds = 0.5f;
constexpr float kImpulse = 1000.0f;

// Training holds the hero: the input leaves movement, dash and skill alone until it ends.
bool HoldsHero(const PlayerManager& hero) {
    // True during the walk to the station and the walk out as well, since isTraining is cleared
    // only when Arrive finishes the way out.
    return hero.playerTraining && hero.playerTraining->isTraining;
}
// Registers during static initialization, so nothing has to call into this code to hook the check
// up.
const AnyOf<bool(const PlayerManager&)>::Registration holdsHero(PlayerInputSystem::HeroHeld(), &HoldsHero);

// These names double as animator state names: HasTrainingState hashes them and
// StartTrainingAnimation plays them, so a changed string must match the hero's animator.
const char* KindName(TypeTrainZone type) {
    switch (type) {
        case TypeTrainZone::Arms:
            return "Arms";
        case TypeTrainZone::Magic:
            return "Magic";
        case TypeTrainZone::Body:
            return "Body";
    }
    return "";
}

// Height is ignored, so a target point above or below the hero's root can still be reached. Points
// (0, 50, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Transform* RewardParent() {
    EffectManager* effects = EffectManager::instance;
    return effects ? effects->trainingPanel.get() : nullptr;
}

// Takes a pointer to a UIController field, so one lookup serves each panel type. Gives null when
// the controller, the panel object or the component is absent; callers check for that.
template <class T>
T* Panel(GameObject* UIController::*field) {
    UIController* ui = UIController::i;
    GameObject* panel = ui ? ui->*field : nullptr;
    return panel ? panel->GetComponent<T>() : nullptr;
}

// Zeroes local position and rotation after reparenting, so the object sits exactly on the holder.
// Its local scale is not reset.
void Attach(GameObject* object, Transform* holder) {
    if (!object || !holder) return;
    object->transform()->SetParent(holder, false);
    object->transform()->SetLocalPosition(Vector3::zero());
    object->transform()->SetLocalRotation(Quaternion::identity());
}

}  // namespace

// A PlayerTraining already set on the manager is kept; HoldsHero looks only at that one.
void PlayerTraining::Awake() {
    if (!playerManager) playerManager = GetComponent<PlayerManager>();
    if (playerManager && !playerManager->playerTraining) playerManager->playerTraining = this;
}

// A true result also proves that trainZone and playerManager are set, which StartTrainingAnimation
// relies on when it uses playerManager without a check of its own.
bool PlayerTraining::HasTrainingState() const {
    const Animator* anim = playerManager ? playerManager->anim : nullptr;
    return trainZone && anim && anim->HasState(0, Animator::StringToHash(KindName(trainZone->type)));
}

void PlayerTraining::HideJoystick(bool hidden) {
    UIController* ui = UIController::i;
    if (ui && ui->control) ui->control->gameObject()->SetActive(!hidden);
}

// Arms one attempt; OnTriggerStay uses it up once the hero is still.
void PlayerTraining::OnTriggerEnter(Collider*) {
    enter = true;
}

void PlayerTraining::OnTriggerExit(Collider* other) {
    enter = false;
    // Walking off a VIP station takes its offer away.
    if (other && vipOffer && other->GetComponent<TrainingZoneTrigger>() == vipOffer.get()) {
        if (auto* offer = Panel<UIEnterVipZone>(&UIController::uIEnterVipZone);
            offer && offer->gameObject()->activeSelf())
            offer->Close();
        vipOffer = nullptr;
    }
}

void PlayerTraining::OnTriggerStay(Collider* other) {
    if (isTraining || !enter || !other) return;
    // Wait for the hero to stand still; then one attempt per entry.
    if (playerManager && playerManager->isPerformingAction) return;
    const PlayerLocomotionManager* locomotion =
        playerManager ? playerManager->playerLocomotionManager : nullptr;
    if (locomotion && locomotion->moveAmount != 0.0f) return;
    // Cleared before the station is looked at, so a refused or missing station isn't tried again
    // on each Stay call; the next OnTriggerEnter arms it. The returns above leave it set, so a
    // hero still walking keeps the attempt.
    enter = false;
    auto* zone = other->GetComponent<TrainingZoneTrigger>();
    if (!zone) return;
    if (!zone->canEnterTrain) {
        OfferVipStay(zone);
        return;
    }
    trainZone = zone;
    EnterTrainZone();
}

void PlayerTraining::OfferVipStay(TrainingZoneTrigger* zone) {
    auto* offer = Panel<UIEnterVipZone>(&UIController::uIEnterVipZone);
    if (!offer) {
        Log::Warning("[training] no VIP entry panel; the VIP station stays closed");
        return;
    }
    // The advert may end after the hero or the station is gone.
    Ref<PlayerTraining> self(this);
    Ref<TrainingZoneTrigger> station(zone);
    // The live view of the station is its own training camera.
    offer->renderCam = zone->cameraTrain;
    // Runs later, when the offer is accepted, so it checks both refs again, and isTraining in case
    // a session has begun meanwhile. The station's VIP time is renewed before entering.
    offer->SetInfoButton(zone->type, [self, station] {
        if (!self || !station || self->isTraining) return;
        station->SetNewTimeInVipZone();
        self->trainZone = station.get();
        self->EnterTrainZone();
    });
    // Remembered so that OnTriggerExit closes the offer only when the hero leaves this station,
    // not some other collider.
    vipOffer = zone;
    offer->gameObject()->SetActive(true);
}

// Needs trainZone set by the caller. It only prepares the session: once isTraining is true, Update
// does the walking and Arrive the rest.
void PlayerTraining::EnterTrainZone() {
    if (!trainZone) {
        Log::Warning("[training] EnterTrainZone without a station");
        return;
    }
    goOut = false;
    OpenUITrain();
    // On steps other than EnterTrainATK the tutorial drawing ends here and Arrive calls Draw again
    // when the hero has walked out.
    if (TutorialController::isTutorial()) {
        if (TutorialController::CurrentStepName() == TutorialStep::EnterTrainATK)
            TutorialController::NextStepInState(1);
        else
            TutorialController::EndDraw();
    }
    if (trainZone->cameraTrain) trainZone->cameraTrain->SetActive(true);
    // Without an enterPos the hero walks to the station's own position.
    target = trainZone->enterPos ? trainZone->enterPos->position() : trainZone->transform()->position();
    reachedTargetPos = false;
    beating = false;
    isTraining = true;

    if (AudioSource* music = AudioPlayer::MusicSource.get()) {
        // Kept until GoBack, which restores the volume and empties musicBefore. With no music
        // source it stays empty and GoBack changes nothing.
        musicBefore = music->volume;
        music->volume = music->volume * kMusicWhileTraining;
    }
    // GoBack posts the same events while isTraining is still true, so a listener can't tell start
    // from end by that flag.
    if (trainZone->type == TypeTrainZone::Magic) Observer::PostEvent(this, EventID::PetSwitchShoulder);
    Observer::PostEvent(this, EventID::NpcLayerChange);
}

void PlayerTraining::OpenUITrain() {
    // Must come before PushDataToUI, which prices the lesson from the levelLesson read here.
    GetDataLesson();
    HideJoystick(true);
    if (UITrain* panel = Panel<UITrain>(&UIController::uiTrain)) {
        panel->trainingZone = trainZone;
        panel->gameObject()->SetActive(true);
    } else {
        Log::Warning("[training] no training panel to open");
    }
    PushDataToUI();
}

void PlayerTraining::PushDataToUI() {
    UITrain* panel = Panel<UITrain>(&UIController::uiTrain);
    if (!panel || !trainZone || !DataController::i) return;
    const TypeTrainZone kind = trainZone->type;
    const std::string price = Util::Convert(DataController::i->GetPriceLesoon(kind, levelLesson));
    // The upgrade callback holds the kind by value, so it doesn't depend on trainZone, which
    // Arrive sets to null at the end of the session.
    panel->SetInfoButton(
        kind, levelLesson, price, [this, kind] { UpgradeLesson(kind); }, [this] { GoBack(); },
        [this] { SpeedUpTraining(); });
}

// Reads the saved level for the station's kind and takes exp and income per beat from that kind's
// table. Called on entry and after each upgrade request, so the cached values follow the level.
void PlayerTraining::GetDataLesson() {
    if (!trainZone || !DataController::i) return;
    const ExcelLevel& tables = DataController::i->dataLevel;
    const Attribute levels = PlayerStats::SavedAttribute();
    const std::vector<LessonData>* rows = &tables.Arms;
    switch (trainZone->type) {
        case TypeTrainZone::Arms:
            levelLesson = levels.levelArms;
            rows = &tables.Arms;
            break;
        case TypeTrainZone::Magic:
            levelLesson = levels.levelMagic;
            rows = &tables.Magic;
            break;
        case TypeTrainZone::Body:
            levelLesson = levels.levelBody;
            rows = &tables.Body;
            break;
    }
    // Has to precede the row lookup: with no rows, size() - 1 would wrap around to a huge index.
    // Zero exp and money are left as the base pay.
    if (rows->empty()) {
        Log::Error("[training] lessons.json: no {} lesson rows", KindName(trainZone->type));
        expTrain = moneyTrain = 0;
        return;
    }
    // Out-of-range levels use the nearest row: with 5 rows, level 7 reads row 4 and level -1 reads
    // row 0. levelLesson itself is not clamped.
    const LessonData& row =
        (*rows)[std::clamp<size_t>(static_cast<size_t>(std::max(levelLesson, 0)), 0, rows->size() - 1)];
    expTrain = row.exp;
    moneyTrain = row.income;
}

// Only stamps the time; Update compares it with timeSpeedUp. A new tap restarts the window rather
// than adding to it.
void PlayerTraining::SpeedUpTraining() {
    timeTap = Time::time();
}

void PlayerTraining::Update() {
    if (!isTraining || !trainZone) return;

    // If timeSpeedUp were 2, a tap at 10.0 would keep maxSpeed until 12.0, and another at 11.0
    // would move the end to 13.0. The speed-up hint shows only while slow.
    const bool fast = Time::time() - timeTap < timeSpeedUp || isAutoTap;
    currentSpeed = fast ? maxSpeed : minSpeed;
    if (UITrain* panel = Panel<UITrain>(&UIController::uiTrain); panel && panel->tutSpeedUp)
        panel->tutSpeedUp->SetActive(!fast);
    Animator* anim = playerManager ? playerManager->anim : nullptr;
    if (anim && anim->HasParameter("TrainSpeed")) anim->SetFloat("TrainSpeed", currentSpeed);

    NavMeshAgent* agent = playerManager ? playerManager->agent : nullptr;
    // Serves both directions, since target is the station on the way in and the exit after GoBack.
    // Straying beyond kArriveDistance also clears reachedTargetPos, so Arrive runs again once the
    // hero is back.
    if (FlatDistance(transform()->position(), target) > kArriveDistance) {
        reachedTargetPos = false;
        beating = false;
        if (agent) {
            // The walk animation is started once per walk, not each frame; Arrive clears the flag.
            if (!walking) {
                walking = true;
                if (anim) anim->SetFloat("Speed", 1.0f);
                if (playerManager->characterAnimatorManager)
                    playerManager->characterAnimatorManager->PlayTargetActionAnimation("None", false, false,
                                                                                       true, true, 0.2f);
            }
            if (!agent->enabled()) agent->SetEnabled(true);
            agent->SetDestination(target);
        } else {
            // Without an agent the hero is placed at once.
            transform()->SetPosition(target);
        }
    } else if (!reachedTargetPos) {
        Arrive();
    }

    // While the agent is off, its transform is held at its parent's origin, unrotated.
    if (agent && !agent->enabled()) {
        agent->transform()->SetLocalPosition(Vector3::zero());
        agent->transform()->SetLocalRotation(Quaternion::identity());
    }
}

// Places the weights midway between the hands with the hero's rotation: hands at x 10 and x 30
// give x 20. It uses this component's weightHolder, to which StartTrainingAnimation attached the
// station's weights.
void PlayerTraining::LateUpdate() {
    if (!beating || !trainZone || trainZone->type != TypeTrainZone::Body || !weightHolder) return;
    Animator* anim = playerManager ? playerManager->anim : nullptr;
    Transform* left = anim ? anim->GetBoneTransform("LeftHand") : nullptr;
    Transform* right = anim ? anim->GetBoneTransform("RightHand") : nullptr;
    if (!left || !right) return;
    weightHolder->SetPositionAndRotation((left->position() + right->position()) * 0.5f,
                                         transform()->rotation());
}

// Called from Update once the hero is within kArriveDistance. With goOut set it ends the session;
// otherwise it stops the walk, turns the hero to lookAtTarget and starts the clip.
void PlayerTraining::Arrive() {
    walking = false;
    NavMeshAgent* agent = playerManager ? playerManager->agent : nullptr;
    Animator* anim = playerManager ? playerManager->anim : nullptr;
    if (goOut) {
        trainZone = nullptr;
        if (UITrain* panel = Panel<UITrain>(&UIController::uiTrain)) panel->trainingZone = nullptr;
        goOut = false;
        // From here Update returns at its first check and HoldsHero frees the input.
        // reachedTargetPos needs no update on this path, because EnterTrainZone resets it.
        isTraining = false;
        beating = false;
        if (anim) anim->SetFloat("Speed", 0.0f);
        if (agent) {
            agent->ResetPath();
            agent->SetEnabled(false);
        }
        if (TutorialController::isTutorial()) {
            if (TutorialController::CurrentStepName() == TutorialStep::EnterTrainATK)
                TutorialController::NextStepInState(3);
            else
                TutorialController::Draw();
        }
        return;
    }
    if (anim) anim->SetFloat("Speed", 0.0f);
    if (trainZone->lookAtTarget) {
        Vector3 look = trainZone->lookAtTarget->position();
        // Levelled to the hero's height, so the turn is about the vertical axis and a high or low
        // target doesn't tilt the body.
        look.y = transform()->position().y;
        const Vector3 facing = look - transform()->position();
        // A hero standing on the look point has no direction to face, and normalizing a near-zero
        // vector would give no usable rotation, so the clip starts without a turn.
        if (facing.magnitude() > 0.001f) {
            tween.Kill();
            tween =
                Tween::ToRotation(transform(), Quaternion::LookRotation(facing.normalized()), kTurnSeconds)
                    .OnComplete([this] { StartTrainingAnimation(); });
        } else {
            StartTrainingAnimation();
        }
    } else {
        StartTrainingAnimation();
    }
    // Set at once, not when the turn ends; otherwise Update would call Arrive each frame and
    // restart the half-second tween every time.
    reachedTargetPos = true;
    if (agent) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
}

// May be reached from the end of the turn tween, so it checks again that the session is still on
// and not leaving.
void PlayerTraining::StartTrainingAnimation() {
    if (!isTraining || goOut || !trainZone) return;
    // The beats come from the training clip's events.
    if (HasTrainingState() && playerManager->characterAnimatorManager)
        playerManager->characterAnimatorManager->PlayTargetActionAnimation(KindName(trainZone->type), true,
                                                                           false, false, false, 0.0f);
    else
        Log::Error("[training] the hero's animations have no \"{}\" state; training gives no beats",
                   KindName(trainZone->type));
    // Without a weightHolder the weights hang on the hero's root, and LateUpdate then leaves them
    // there.
    if (trainZone->type == TypeTrainZone::Body)
        Attach(trainZone->weightParent, weightHolder ? weightHolder : transform());
    beating = true;
}

// Returns true for the names it knows, even when a "Train" event is dropped because no session is
// on or the hero is leaving. PunchSandBag has no such condition.
bool PlayerTraining::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "Train") {
        if (isTraining && !goOut) Train(argument);
        return true;
    }
    if (function == "PunchSandBag") {
        PunchSandBag();
        return true;
    }
    return false;
}

// Starts from fixed offsets to the root, then replaces each with the skin's own point where there
// is one. Any name other than "LeftHand" selects the right hand.
void PlayerTraining::TakeSkinPositions(std::string_view namePos) {
    const Vector3 root = transform()->position();
    headPos = root + Vector3(0, 170, 0);
    handPos = root + Vector3(0, 120, 0) + transform()->forward() * 40.0f;
    resourcePos = root + Vector3(0, 200, 0);
    const PlayerSkinManager* skin = playerManager ? playerManager->playerSkin : nullptr;
    if (!skin) return;
    if (skin->headPos) headPos = skin->headPos->position();
    if (skin->resourcePos) resourcePos = skin->resourcePos->position();
    const GameObject* hand = namePos == "LeftHand" ? skin->leftHand.get() : skin->rightHand.get();
    if (hand) handPos = hand->transform()->position();
}

// One beat: computes the pay, plays the effects for the kind, counts the mission and rewards the
// hero. Arms and Body are paid at the end; Magic hands its amounts to the projectile and returns
// early.
void PlayerTraining::Train(std::string_view namePos) {
    if (!trainZone || !DataController::i) return;
    TakeSkinPositions(namePos);
    const TypeTrainZone kind = trainZone->type;

    // Stays 1 for a kind without weights; GetWeightInfo is asked only when the kind has some.
    float bonusMoney = 1.0f;
    if (TrainingWeights::Count(kind) > 0)
        bonusMoney = DataController::i->GetWeightInfo(kind, trainZone->currentLevelWeight()).bonusMoney;
    const float vipMultiplier = GameManager::i ? GameManager::i->multiplierInVipRoom : 1.0f;
    const TrainingBeatPay pay =
        TrainingBeatPay::Of(moneyTrain, expTrain, bonusMoney, isX2Income, trainZone->isVip, vipMultiplier);
    const double money = pay.money;
    const double exp = pay.exp;

    EffectManager* effects = EffectManager::i();
    switch (kind) {
        case TypeTrainZone::Body:
            MissionProgress::Add(1, TrainingMission(kind));
            if (effects) effects->PlayEffect("Sweat", headPos);
            break;
        case TypeTrainZone::Arms:
            MissionProgress::Add(1, TrainingMission(kind));
            GlobalAudioPlayer::PlaySFX("Punch");
            if (effects) effects->PlayEffect("Hit", handPos);
            if (Animator* bag = trainZone->anim) {
                if (trainZone->isVip) {
                    Transform* t = bag->transform();
                    // A beat can come before the last 0.5 s shake is over. Killing it midway
                    // leaves the target off its place, so it is put back at rest before shaking
                    // again; otherwise the offsets would add up.
                    Tween::Kill(t);
                    t->SetLocalPosition(trainZone->targetRestPosition);
                    Tween::ShakePosition(t, 0.5f, t->right() * 5.0f, 20, 90.0f, false, true).SetUpdate(true);
                } else if (bag->HasParameter("Hit")) {
                    bag->SetTrigger("Hit");
                }
            }
            break;
        case TypeTrainZone::Magic: {
            MissionProgress::Add(1, TrainingMission(kind));
            // A VIP station uses the VIP projectile if the hero has one, else the ordinary one.
            const Template& recipe = trainZone->isVip && kiProjectileVip ? kiProjectileVip : kiProjectile;
            if (!recipe) {
                Log::Warning("[training] the hero has no magic projectile; the beat pays nothing");
                return;
            }
            GameObject* thrown = world()->Instantiate(recipe, handPos, transform()->rotation());
            if (auto* body = thrown->GetComponent<Rigidbody>())
                body->AddForce(transform()->forward() * kImpulse, ForceMode::Impulse);
            projectile = thrown->GetComponent<PrismProjectileScript>();
            if (projectile) projectile->GetInfo(money, exp);
            // Skips the payment below, as money and exp went to the projectile through GetInfo.
            return;
        }
    }
    Transform* parent = RewardParent();
    GameManager::UpdateMoney(money, resourcePos, true, parent, 1);
    if (playerManager) playerManager->UpdateExperience(exp, resourcePos, true, parent, 1);
}

// The hook is a function-local static, built on first use and shared by all instances, so
// subscribers can add themselves during static initialization too. The instance concerned is
// passed as the argument.
Hook<void(PlayerTraining&)>& PlayerTraining::OnPunchSandBag() {
    static Hook<void(PlayerTraining&)> hook;
    return hook;
}

void PlayerTraining::PunchSandBag() {
    OnPunchSandBag()(*this);
    TakeSkinPositions("RightHand");
    if (EffectManager* effects = EffectManager::i()) effects->PlayEffect("Hit", handPos);
    GlobalAudioPlayer::PlaySFX("Punch");
}

// Starts the way out but doesn't finish it: beats stop, the panel and camera go off, and Arrive
// clears trainZone and isTraining when the hero reaches the exit.
void PlayerTraining::GoBack() {
    if (!isTraining || !trainZone) return;
    // Stops a turn still in progress, whose completion would otherwise start the training
    // animation.
    tween.Kill();
    beating = false;
    // Returns the weights to the station's own holder, not the hero's weightHolder that carried
    // them during the exercise.
    if (trainZone->type == TypeTrainZone::Body && trainZone->weightParent)
        Attach(trainZone->weightParent,
               trainZone->weightHolder ? trainZone->weightHolder : trainZone->transform());
    if (trainZone->type == TypeTrainZone::Magic) Observer::PostEvent(this, EventID::PetSwitchShoulder);
    Observer::PostEvent(this, EventID::NpcLayerChange);
    HideJoystick(false);
    if (UITrain* panel = Panel<UITrain>(&UIController::uiTrain)) panel->gameObject()->SetActive(false);
    if (trainZone->cameraTrain) trainZone->cameraTrain->SetActive(false);
    // Without an outPos the target is where the hero stands, so the next Update arrives and ends
    // the session at once.
    target = trainZone->outPos ? trainZone->outPos->position() : transform()->position();
    goOut = true;
    reachedTargetPos = false;
    if (musicBefore) {
        if (AudioSource* music = AudioPlayer::MusicSource.get()) music->volume = *musicBefore;
        musicBefore.reset();
    }
}

// Buys one level of the given kind if the cap and the money allow it. The reload at the end runs
// on refusal too, so the panel always shows current values.
void PlayerTraining::UpgradeLesson(TypeTrainZone type) {
    DataController* data = DataController::i;
    PlayerStats* stats = playerManager ? playerManager->playerStats : nullptr;
    if (data && stats &&
        (type == TypeTrainZone::Arms || type == TypeTrainZone::Magic || type == TypeTrainZone::Body)) {
        const Attribute levels = PlayerStats::SavedAttribute();
        const int current = type == TypeTrainZone::Arms    ? levels.levelArms
                            : type == TypeTrainZone::Magic ? levels.levelMagic
                                                           : levels.levelBody;
        // The Arms table's length bounds every kind's lesson level.
        if (levelLesson + 1 >= static_cast<int>(data->dataLevel.Arms.size())) {
            UIController::Notify("等级最大");
        } else {
            const double price = data->GetPriceLesoon(type, current);
            // Having exactly the price is enough.
            if (GameManager::money() < price) {
                UIController::Notify("没有足够金钱");
            } else {
                GlobalAudioPlayer::PlaySFX("UpgradeSuccess");
                const char* effect = type == TypeTrainZone::Arms    ? "UpgradeAttack"
                                     : type == TypeTrainZone::Magic ? "UpgradeMagic"
                                                                    : "UpgradeHealth";
                if (EffectManager* effects = EffectManager::i())
                    effects->PlayEffect(effect, transform()->position(), transform());
                // Spending is a negative update: a price of 500 passes -500, with no position or
                // parent for a reward effect.
                GameManager::UpdateMoney(-price, std::nullopt, false, nullptr, 1);
                if (type == TypeTrainZone::Arms) stats->levelArms = current + 1;
                if (type == TypeTrainZone::Magic) stats->levelMagic = current + 1;
                if (type == TypeTrainZone::Body) stats->levelBody = current + 1;
                if (UITrain* panel = Panel<UITrain>(&UIController::uiTrain)) {
                    panel->PulseStat(type);
                    if (panel->upgradeBtn)
                        if (EffectManager* effects = EffectManager::i())
                            effects->MoneyBlasting(panel->upgradeBtn->transform()->position());
                }
            }
        }
    }
    // Order matters: levelLesson is reloaded first, because PushDataToUI computes the next price
    // from it.
    GetDataLesson();
    if (playerManager) playerManager->GetLevelPlayer();
    PushDataToUI();
}
