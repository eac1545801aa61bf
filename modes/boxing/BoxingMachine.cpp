/*
 * Runs the punching machine, one visit at a time. A hero who stands still in its trigger is taken
 * by Charging, at once or after an advert during the cooldown. The next press, seen by Update,
 * goes to ThrowPunch, which fixes score and pay. The landing blow reaches Shake through
 * PlayerTraining's hook, and timed calls then lead through ShowReward and BackToIdle to Out, where
 * the cooldown starts. The flags isCharging, punched and counting mark how far the visit has come
 * and keep each step from running twice.
 */
#include "modes/boxing/BoxingMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "core/TypeMission.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "modes/boxing/DigitReel.h"
#include "modes/boxing/PowerBarMachine.h"
#include "modes/common/SavedCooldown.h"
#include "modes/common/StationRing.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectOf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

namespace {

constexpr float kStepUpSeconds = 1.0f;
constexpr float kTurnSeconds = 0.5f;
constexpr double kRewardExp = 100.0;

// What each meter zone makes of the punch.
struct ZonePunch {
    const char* animation;
    int factorTenths;  // the score factor, in tenths so that 524 x 1.1 is 576 and never 576.39...
    double pay;        // the money factor, `performent`
};

// Medium and orange zones share one animation and differ only in score and pay. The return after
// the switch covers a value outside the enum, which counts as Red.
ZonePunch PunchOf(ColorMachine zone) {
    switch (zone) {
        case ColorMachine::Red:
            return {"LowPunch", 5, 0.6};
        case ColorMachine::Green:
            return {"MaxPunch", 11, 1.2};
        case ColorMachine::Yellow:
            return {"MediumPunch", 7, 0.8};
        case ColorMachine::Orange:
            return {"MediumPunch", 9, 1.0};
    }
    return {"LowPunch", 5, 0.6};
}

// The machine holds the hero it serves from the step up until Out.
bool HeldAtMachine(const PlayerManager& hero) {
    const PlayerTraining* training = hero.playerTraining;
    const BoxingMachine* machine = training ? training->boxingMachine.get() : nullptr;
    return machine && machine->isCharging && machine->hero() == &hero;
}

void ShakeMachine(PlayerTraining& training) {
    if (BoxingMachine* machine = training.boxingMachine.get()) machine->Shake();
}

const AnyOf<bool(const PlayerManager&)>::Registration heldAtMachine(PlayerInputSystem::HeroHeld(),
                                                                    &HeldAtMachine);
const Hook<void(PlayerTraining&)>::Registration punchLands(PlayerTraining::OnPunchSandBag(), &ShakeMachine);

// Acts only on a change, which matters because Update calls it every frame.
void SetActive(GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

Transform* MainUI() {
    return UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
}

void ShowZoomButton(bool shown) {
    if (UIController::i && UIController::i->btnZoom) SetActive(UIController::i->btnZoom->gameObject(), shown);
}

}  // namespace

// Rounds the damage to a whole number, applies the zone's tenths in integers and cuts the result
// to the allowed range. Damage 524 in the green zone gives 524 x 11 = 5764, and dividing by 10
// drops the rest to 576.
int BoxingMachine::PunchScore(double damageTotal, int factorTenths) {
    const float asFloat = static_cast<float>(damageTotal);
    // NaN is turned into 0 here because a clamp would let it through to the integer cast. In the
    // default rounding mode halves go to the even number, so 524.5 becomes 524.
    double rounded = std::isnan(asFloat) ? 0.0 : std::nearbyint(static_cast<double>(asFloat));
    // Any damage from here on scores the maximum, so the integer arithmetic below cannot overflow.
    rounded = std::clamp(rounded, 0.0, 1.0e6);
    const int64_t scaled = static_cast<int64_t>(rounded) * factorTenths / 10;
    return static_cast<int>(std::clamp<int64_t>(scaled, kMinScore, kMaxScore));
}

std::string BoxingMachine::Digits(int score) {
    std::string slots = "0000";
    const std::string digits = std::to_string(std::clamp(score, 0, kMaxScore));
    slots.replace(slots.size() - digits.size(), digits.size(), digits);
    std::string joined;
    for (size_t k = 0; k < slots.size(); ++k) {
        if (k > 0) joined += '.';
        joined += slots[k];
    }
    return joined;
}

// The integer division makes the pay rise once every three levels. At level 7 the exponent is 2,
// so a pay factor of 1.0 gives 1.025 x 1.025 x 600, about 630; levels 0 to 2 give the plain 600.
double BoxingMachine::PunchMoney(int totalLevel, double pay) {
    return std::pow(1.025, totalLevel / 3) * (pay * 600.0);
}

void BoxingMachine::Start() {
    // The resting scale has to be taken before the first highlight, since both ScaleUp and
    // BackToOrigin work from it.
    if (punchPos) origincircleScale = punchPos->transform()->localScale();
    if (powerBar) SetActive(powerBar->gameObject(), false);
    for (Text* digit : pointsTxt) {
        if (!digit) continue;
        RectTransform* rt = RectOf(digit);
        // Only the vertical pivot changes: it parks the digit out of its place, and ShowReward
        // later rolls it back to 0.5.
        rt->SetPivot({rt->pivot().x, kHiddenPivot});
        digit->text.clear();
    }
    for (DigitReel* reel : runningTxt)
        if (reel) reel->Stop();
    // The time spent away from the game is passed in along with the saved cooldown, so the wait
    // can take it into account.
    SavedCooldown::Resume(TimeDelayPunch, defaultTimeDelayPunch, Util::timeOffline(), "boxing");
}

void BoxingMachine::Update() {
    const float left = SavedCooldown::Run(TimeDelayPunch, Time::deltaTime());
    // Nothing is shown once the machine is free again.
    if (timeDelayTxt) timeDelayTxt->text = SavedCooldown::Label(left);
    SetActive(ic_ads, false);
    SetActive(adsDelayPunch, left > 0.0f);
    PowerBarProgess();
}

PlayerManager* BoxingMachine::HeroOf(Collider* other) const {
    return StationRing::HeroOf(other);
}

void BoxingMachine::ScaleUp() {
    StationRing::Highlight(punchPos, origincircleScale);
}

void BoxingMachine::BackToOrigin() {
    StationRing::Rest(punchPos, origincircleScale);
}

void BoxingMachine::OnTriggerEnter(Collider* other) {
    if (!HeroOf(other)) return;
    enter = true;
    ScaleUp();
}

// Runs for as long as the hero is inside, so enter allows one attempt per entry. It is cleared
// only once the hero stands still; walking through the trigger therefore starts nothing, and an
// advert is not asked for again on every step.
void BoxingMachine::OnTriggerStay(Collider* other) {
    PlayerManager* player = HeroOf(other);
    if (!player || isCharging || !enter) return;
    if (player->playerLocomotionManager && player->playerLocomotionManager->moveAmount != 0.0f) return;
    enter = false;
    BackToOrigin();
    if (TimeDelayPunch.Get() <= 0.0f) {
        Charging(player);
        return;
    }
    AdManager* ads = AdManager::instance;
    if (!ads) {
        Log::Warning("[boxing] no advert facade; the machine waits out its cooldown");
        return;
    }
    // The advert may end after the machine or the hero is gone.
    Ref<BoxingMachine> self(this);
    Ref<PlayerManager> served(player);
    ads->ShowReward(
        [self, served] {
            // Another visit may have begun while the advert ran, so isCharging is tested again
            // here.
            if (self && served && !self->isCharging) self->Charging(served.get());
        },
        [] { UIController::Notify("Ads not available"); }, kPlacement);
}

void BoxingMachine::OnTriggerExit(Collider* other) {
    if (!HeroOf(other)) return;
    BackToOrigin();
    ShowZoomButton(true);
}

void BoxingMachine::ShowControl(bool shown) {
    if (UIController::i && UIController::i->control) SetActive(UIController::i->control->gameObject(), shown);
}

// Takes the hero for a visit: controls off, meter and camera on, flags reset, and the body moved
// to the punching spot facing the bag. Controls come back in Out, and the zoom button when the
// hero leaves the trigger.
void BoxingMachine::Charging(PlayerManager* player) {
    if (!player) return;
    ShowControl(false);
    // Clears what was left of the wait, as when an advert paid for this visit, so no countdown
    // shows during it. The full cooldown is set in Out.
    TimeDelayPunch = 0.0f;
    if (powerBar) SetActive(powerBar->gameObject(), true);
    SetActive(idleCam, true);
    isCharging = true;
    punched = false;
    counting = false;
    charger = player;
    // This link is what HeldAtMachine and ShakeMachine follow to find the machine from the hero.
    if (player->playerTraining) player->playerTraining->boxingMachine = this;

    Transform* body = player->transform();
    // A movement still running on the body would pull against the step up started below.
    Tween::Kill(body);
    if (punchPos) {
        Vector3 spot = punchPos->transform()->position();
        // Keeps the hero at the present height, so the step up moves only across the floor.
        spot.y = body->position().y;
        Tween::ToPosition(body, spot, kStepUpSeconds);
        Transform* look = lookAtTarget ? lookAtTarget : BAG;
        if (look) {
            Vector3 facing = look->position() - spot;
            // Without the height difference the hero turns on the spot and does not lean. A target
            // straight above or below leaves a length near zero and no direction to face, so the
            // turn is then skipped.
            facing.y = 0.0f;
            if (facing.sqrMagnitude() > 1e-6f)
                Tween::ToRotation(body, Quaternion::LookRotation(facing.normalized()), kTurnSeconds);
        }
    }
    if (Animator* anim = player->anim) {
        if (anim->HasState(0, Animator::StringToHash("StartCharge")))
            anim->Play("StartCharge");
        else
            Log::Warning("[boxing] the hero's animations have no \"StartCharge\" state");
    }
    ShowZoomButton(false);
}

// Passes on every press; ThrowPunch itself ignores those made outside a visit or after the punch.
void BoxingMachine::PowerBarProgess() {
    PlayerInputSystem* input = PlayerInputSystem::i();
    if (input && input->pressInput) ThrowPunch();
}

// Settles the whole result at the moment of the press, before the meter is hidden. The animation
// only decides when the blow lands, and ShowReward later pays the figures stored here.
void BoxingMachine::ThrowPunch() {
    if (!isCharging || punched) return;
    punched = true;
    PlayerManager* player = charger.get();
    const double damage =
        player && player->characterStats ? player->characterStats->baseStats.damageTotal : 0.0;
    // Without a meter the punch counts as Red, the lowest zone. A missing hero gives damage 0 and
    // level 0, so the score falls to kMinScore.
    const ZonePunch punch = PunchOf(powerBar ? powerBar->color : ColorMachine::Red);

    power = PunchScore(damage, punch.factorTenths);
    performent = static_cast<float>(punch.pay);
    const int totalLevel = player && player->characterStats ? player->characterStats->TotalLevel() : 0;
    totalRewardMoney = PunchMoney(totalLevel, punch.pay);
    totalRewardExp = kRewardExp;
    powerString = std::to_string(power);
    totalPoint = Digits(power);
    if (powerBar) SetActive(powerBar->gameObject(), false);

    Animator* anim = player ? player->anim : nullptr;
    if (anim && player->characterAnimatorManager &&
        anim->HasState(0, Animator::StringToHash(punch.animation))) {
        player->characterAnimatorManager->PlayTargetActionAnimation(punch.animation, true, true, false, false,
                                                                    0.2f);
    } else {
        // Without the clip no fist would ever land: land it now, so the visit still ends.
        Log::Error("[boxing] the hero's animations have no \"{}\" state; the punch lands at once",
                   punch.animation);
        if (player && player->playerTraining)
            player->playerTraining->PunchSandBag();
        else
            Shake();
    }
}

void BoxingMachine::Shake() {
    // One count per punch, however many times the clip reports the blow.
    if (!isCharging || !punched || counting) return;
    counting = true;
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent("play_punchmachine");
    MissionProgress::Add(1, TypeMission::PunchMachine);
    if (Animator* bag = BAG ? BAG->GetComponent<Animator>() : nullptr) bag->Play("Shake");
    StartCountingPoint();
    // Game time goes back to normal speed once the blow has landed, whatever it was set to before.
    Time::SetTimeScale(1.0f);
}

void BoxingMachine::StartCountingPoint() {
    SetActive(camCounting, true);
    for (DigitReel* reel : runningTxt)
        if (reel) reel->Play();
    // The tick sound repeats until ShowReward cancels it, so these two calls belong together.
    InvokeRepeating(&BoxingMachine::TickReels, 0.0f, kReelTickSeconds);
    Invoke(&BoxingMachine::ShowReward, kCountingSeconds);
}

void BoxingMachine::TickReels() {
    GlobalAudioPlayer::PlaySFX("Wheel Tick");
}

// Stops the reels, rolls in the digits and pays. The last entry of pointsTxt must be set, because
// the end of its roll is what pays the reward and leads on to BackToIdle and Out.
void BoxingMachine::ShowReward() {
    CancelInvoke(&BoxingMachine::TickReels);
    for (DigitReel* reel : runningTxt)
        if (reel) reel->Stop();
    Ref<BoxingMachine> self(this);
    for (size_t k = 0; k < pointsTxt.size(); ++k) {
        Text* digit = pointsTxt[k];
        if (!digit) continue;
        RectTransform* rt = RectOf(digit);
        Tween::Kill(rt);
        // "0.5.7.6": digit k is character 2k.
        digit->text = 2 * k < totalPoint.size() ? totalPoint.substr(2 * k, 1) : "";
        rt->SetPivot({rt->pivot().x, kHiddenPivot});
        Tween roll = UITween::ToPivot(rt, {rt->pivot().x, 0.5f}, kDigitRollSeconds);
        // All digits roll for the same time, so only the last one carries the payout; hooking it
        // to each would pay several times.
        if (k + 1 < pointsTxt.size()) continue;
        roll.OnComplete([self] {
            BoxingMachine* machine = self.get();
            if (!machine) return;
            GlobalAudioPlayer::PlaySFX("Got Item Spin");  // the score is in
            // Money and experience both start from the third digit's place, so pointsTxt needs at
            // least three entries. Without that text no start position is given.
            const Text* from = machine->pointsTxt[2];
            const std::optional<Vector3> start =
                from ? std::optional<Vector3>(from->transform()->position()) : std::nullopt;
            GameManager::UpdateMoney(machine->totalRewardMoney, start, true, MainUI(), 1);
            PlayerManager* player = machine->charger.get();
            // If the served hero is gone by now, the experience goes to the game manager's player.
            if (!player && GameManager::i) player = GameManager::i->player;
            if (player) player->UpdateExperience(machine->totalRewardExp, start, true, MainUI(), 1);
            machine->Invoke(&BoxingMachine::BackToIdle, 1.0f);
        });
    }
}

// Leaves the counting view one second after the payout; Out follows two seconds later, so the hero
// is let go three seconds after being paid.
void BoxingMachine::BackToIdle() {
    SetActive(camCounting, false);
    Invoke(&BoxingMachine::Out, 2.0f);
}

// Ends the visit and starts the cooldown, so the wait counts from here and not from the punch.
// Clearing isCharging releases the hero, since HeldAtMachine tests it, and lets OnTriggerStay
// accept the next visit.
void BoxingMachine::Out() {
    TimeDelayPunch = defaultTimeDelayPunch;
    ShowControl(true);
    if (powerBar) SetActive(powerBar->gameObject(), false);
    SetActive(idleCam, false);
    for (Text* digit : pointsTxt)
        if (digit) digit->text.clear();
    isCharging = false;
    punched = false;
    counting = false;
    charger = nullptr;
}

// Lets go of the hero by the flags alone: unlike Out it starts no cooldown and leaves the
// controls, the cameras and the stored hero as they are.
void BoxingMachine::Leave() {
    isCharging = false;
    punched = false;
}
