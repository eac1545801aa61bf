/*
 * Runs the hero's targeting, punches, skills and rewards for hits and kills on top of the shared
 * combat base. Update drives it each frame: it watches a running cast, picks a target, then
 * punches or handles walking, and last refreshes the skill button. A skill passes through
 * UseSkill, TriggerSkill, CountDownSkill and FinishUsingSkill in that order, and WatchCast or an
 * early FinishUsingSkill can break the chain. These steps share player->isUsingSkill, skillReady,
 * castSkill and casting, so a change to one of them has to be checked against all four methods.
 * The arena display is optional throughout, and the logic goes on without it.
 */
#include "combat/PlayerCombatManager.h"

#include <string>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterCanvas.h"
#include "combat/CharacterRegistry.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/skills/PrismBeamStatic.h"
#include "combat/skills/SkillExplode.h"
#include "combat/skills/Tornado.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/UIMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/camera/CameraController.h"
#include "presentation/effects/EffectManager.h"

namespace {
constexpr float kHeroDownAfter = 1.0f;
constexpr float kSkillLoopSeconds = 100.0f;
// At the palms of our 180-unit hero (the beam fires from the hands of the cast pose).
const Vector3 kBeamAt(0.0f, 125.0f, 40.0f);
const Vector3 kBuffAt(0.0f, 50.0f, 0.0f);

// Does nothing when the character or its animator component is absent, so callers need no check of
// their own.
void Play(CharacterManager* character, std::string_view state, bool isPerformingAction, bool applyRootMotion,
          bool canRotate, bool canMove, float crossFade) {
    if (character && character->characterAnimatorManager)
        character->characterAnimatorManager->PlayTargetActionAnimation(
            state, isPerformingAction, applyRootMotion, canRotate, canMove, crossFade);
}

// A state being blended into counts as playing too, so a cast is noticed from the start of its
// cross-fade and not only once the fade is over.
bool Playing(const Animator* anim, std::string_view state) {
    return anim && (anim->GetCurrentAnimatorStateInfo(0).IsName(state) ||
                    (anim->IsInTransition(0) && anim->GetNextAnimatorStateInfo(0).IsName(state)));
}

// The locomotion states and "None": already what a request for "None" leads to.
bool AtRest(const Animator* anim) {
    for (const char* state : {"None", "Idle", "Walk", "Run"})
        if (Playing(anim, state)) return true;
    return false;
}

CharacterStats* StatsOf(const CharacterManager* c) {
    return c ? c->characterStats : nullptr;
}

Transform* ArenaDisplay() {
    UIController* ui = UIController::i;
    return ui && ui->uIMinigame ? ui->uIMinigame->transform() : nullptr;
}
}  // namespace

// The hook is a local static, built on the first call, so an arena can register at any time
// without depending on the order in which globals are set up.
Hook<void(CurrentMiniGame)>& PlayerCombatManager::OnHeroDown() {
    static Hook<void(CurrentMiniGame)> hook;
    return hook;
}

Hook<void(CharacterManager&)>& PlayerCombatManager::OnIoKill() {
    static Hook<void(CharacterManager&)> hook;
    return hook;
}

// With no GameManager the hero counts as being in the hub, and casts then cost no mana.
bool PlayerCombatManager::InHub() const {
    return !GameManager::i || GameManager::i->currentMiniGame == CurrentMiniGame::None;
}

// An id must lie within the known skills and also inside the table. Ids index the rows from 0, so
// skill 4 needs at least 5 rows; with no DataController the row count is 0 and every id is
// refused. The pointer leads into the shared table, which is why ChangeSkill copies the record.
const SkillInfo* PlayerCombatManager::SkillRecord(int id) {
    const DataController* data = DataController::i;
    const int rows = data ? static_cast<int>(data->skillData.skillInfo.size()) : 0;
    if (id < kFirstSkill || id > kLastSkill || id >= rows) {
        Log::Error("[combat] skill id {} is not a skill of the game (1 to {} in a table of {} rows)", id,
                   kLastSkill, rows);
        return nullptr;
    }
    return &data->GetSkillInfoById(id);
}

void PlayerCombatManager::Awake() {
    CharacterCombatManager::Awake();
    if (!player) player = GetComponent<PlayerManager>();
}

void PlayerCombatManager::OnEnable() {
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::OnBuyItem, Observer::EventCallback::Bind<&PlayerCombatManager::OnBuyItem>(this));
}

void PlayerCombatManager::OnDisable() {
    // Asks first whether a dispatcher exists, so that disabling the hero does not call Instance()
    // when there is none to leave.
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::OnBuyItem, Observer::EventCallback::Bind<&PlayerCombatManager::OnBuyItem>(this));
}

void PlayerCombatManager::OnBuyItem(const MessageBuyItem& message) {
    if (message.type == TypeItem::Skills) ChangeSkill(message.id);
}

void PlayerCombatManager::Start() {
    CharacterCombatManager::Start();
    UIMinigame* display = UIMinigame::Current();
    if (display && display->btnSkill) skillBtn = display->btnSkill->GetComponent<Image>();
    const int saved = currentIdSkill.Get();
    // SkillRecord is used here as a test of the saved id. When it fails, ChangeSkill with the
    // default also overwrites the saved value, so the next start does not meet the bad id again.
    if (SkillRecord(saved)) {
        ChangeSkill(saved);
    } else {
        Log::Error("[combat] saved \"{}\" is {}; the hero starts with skill {}", currentIdSkill.Key(), saved,
                   SavedKeys::CurrentIdSkillDefault);
        ChangeSkill(SavedKeys::CurrentIdSkillDefault);
    }
}

bool PlayerCombatManager::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "TriggerSkill") {
        TriggerSkill();
        return true;
    }
    return CharacterCombatManager::OnAnimationEvent(function, argument);
}

void PlayerCombatManager::Update() {
    CharacterCombatManager::Update();
    // Runs before the early return below, so a cast broken off by death or a stun is still noticed
    // and ended.
    WatchCast();
    if (isDead || stunned || !player) return;
    FindClosestTarget();
    const PlayerLocomotionManager* walking = player->playerLocomotionManager;
    // A hero without a locomotion component is treated as standing still and may attack.
    if (!walking || walking->moveAmount == 0.0f) {
        ProgressAttack();
    } else if (player->canMove) {
        // While skill 1, 2 or 4 is in use the comparison below fails, so walking does not pull the
        // hero out of those animations.
        const bool buffing = currentIdSkill.Get() == 3;
        // Walking off cancels a punch (and the buff's cast); a request for the state the hero already
        // walks in would only restart it.
        if (player->isUsingSkill == buffing && !AtRest(player->anim))
            Play(player, "None", false, false, true, true, 0.2f);
    }
    BtnSkillModified();
}

// Distances are checked against MaxDistance but not against each other: the last character in the
// list that passes becomes the target.
void PlayerCombatManager::FindClosestTarget() {
    const Vector3 here = transform()->position();
    const CharacterRegistry::Found found = CharacterRegistry::Around(here, detectionRadius, detectionLayer);
    // With one collider or none the old target is dropped before the search. With more, it stays
    // until another character passes the tests, even if nobody does this frame.
    if (found.colliders <= 1) currentTarget.Reset();
    for (CharacterManager* other : found.characters) {
        if (other == characterManager) continue;
        const CharacterCombatManager* combat = other->characterCombatManager;
        if (!combat || combat->isDead || combat->stunned) continue;
        if (Vector3::Distance(here, other->transform()->position()) < MaxDistance) currentTarget = other;
    }
}

void PlayerCombatManager::ProgressAttack() {
    CharacterManager* target = currentTarget.get();
    CharacterStats* stats = StatsOf(player);
    // canPunch is cleared just below and must be true again before the next punch; timePunch
    // records when this one began.
    if (!target || !stats || player->isPerformingAction || !canPunch) return;
    timePunch = Time::time();
    canPunch = false;
    Vector3 toTarget = target->transform()->position() - transform()->position();
    // Without the height difference the hero turns about the vertical axis only and does not lean
    // towards a higher or lower target.
    toTarget.y = 0.0f;
    // When both stand on the same spot there is no direction to look along, so the present
    // rotation is kept.
    if (toTarget.sqrMagnitude() > 1e-10f) transform()->SetRotation(Quaternion::LookRotation(toTarget));
    if (stats->baseStats.powerCurrent >= stats->baseStats.powerMax) {
        isPowerPunch = true;
        // The change is a share of powerMax, so -1 empties the full meter. The early return below
        // keeps idPunch as it is, and the punch series goes on where it stopped.
        stats->PowerValueChange(-1.0);
        Play(player, "PowerPunch", true, false, true, true, 0.2f);
        return;
    }
    isPowerPunch = false;
    Play(player, "Punch" + std::to_string(idPunch), true, false, true, true, 0.2f);
    // Steps 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
    idPunch = idPunch % 4 + 1;
}

void PlayerCombatManager::BtnSkillModified() {
    const CharacterStats* stats = StatsOf(player);
    if (!stats) return;
    // Affordability alone sets the button's opacity; the glow further down also needs the cooldown
    // to be over.
    const bool affordable = stats->baseStats.manaCurrent >= currentSkill.manaCost;
    if (skillBtn) {
        Color c = skillBtn->color;
        c.a = affordable ? 1.0f : 0.25f;
        skillBtn->color = c;
    }
    UIMinigame* display = UIMinigame::Current();
    if (display && display->fireEff) {
        const bool glow = affordable && skillReady;
        // The state is compared first because this runs every frame and SetActive is wanted only
        // on a change.
        if (display->fireEff->activeSelf() != glow) display->fireEff->SetActive(glow);
    }
}

void PlayerCombatManager::DealDamage(std::string_view hand) {
    CharacterCombatManager::DealDamage(hand);
    CharacterStats* stats = StatsOf(player);
    if (!stats) return;
    // Goes through hitColliders after the base call. The gains below are made per collider that
    // yields a victim, so a punch that hits two fighters raises the meter twice.
    for (const Ref<Collider>& collider : hitColliders) {
        CharacterManager* victim = VictimOf(collider);
        if (!victim) continue;
        CharacterCombatManager* combat = victim->characterCombatManager;
        const CharacterStats* victimStats = victim->characterStats;
        if (!combat || !victimStats || combat->isDead || combat->stunned || combat->invincibility) continue;
        stats->timeIncreasePower = Time::time();
        stats->PowerValueChange(stats->baseStats.increasePowerRate);
        // With damageTotal 40 a normal punch deals 40 and a power punch 80.
        const double damage = stats->baseStats.damageTotal * (isPowerPunch ? 2.0 : 1.0);
        // Mana for a hit is given only if the blow leaves hit points: 100 damage against 100 hit
        // points gives none here, and a kill is paid in GetBuffFromKillEnemy.
        if (victimStats->baseStats.hpCurrent > damage) DrainMana(manaDrainOnHit);
        if (EffectManager* effects = EffectManager::i()) {
            // This is the inherited member handPos; the parameter is called hand so that it does
            // not hide it. Without a fist object the effect appears at the victim's position.
            const GameObject* fist = handPos.get();
            effects->PlayEffect("Hit",
                                fist ? fist->transform()->position() : victim->transform()->position());
        }
        // Has to come before TakeDamage, because the weight of the blow is judged from the hit
        // points the victim had before it.
        GlobalAudioPlayer::PlayHit(BlowWeight(damage, victimStats->baseStats.hpCurrent, isPowerPunch));
        combat->TakeDamage(damage, victim->transform()->position() - transform()->position(), player,
                           isPowerPunch);
        if (CameraController* camera = CameraController::i()) {
            camera->TriggerTimeSlow();
            camera->ShakeCamera(isPowerPunch ? TypeShake::powerPunch : TypeShake::normalPunch);
        }
        UIMinigame* display = UIMinigame::Current();
        // The image shows the part still missing: 25 of 100 power gives a fill of 0.75. The test
        // of powerMax prevents a division by zero.
        if (display && display->ic_powerPunchCount && stats->baseStats.powerMax > 0.0)
            display->ic_powerPunchCount->SetFillAmount(1.0f -
                                                       static_cast<float>(stats->baseStats.powerCurrent) /
                                                           static_cast<float>(stats->baseStats.powerMax));
    }
}

void PlayerCombatManager::TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) {
    CharacterCombatManager::TakeDamage(damage, dir, hitBy, isKnockBack);
    // FinishUsingSkill returns at once if no skill is in use. The buff is left running because its
    // added stats are taken back by EndBuffStats, which this call would bypass.
    if (currentIdSkill.Get() != 3) FinishUsingSkill();
}

void PlayerCombatManager::DrainMana(int64_t num) {
    if (CharacterStats* stats = StatsOf(player)) stats->ManaValueChange(static_cast<double>(num));
}

void PlayerCombatManager::GetBuffFromKillEnemy(CharacterManager* enemy) {
    CharacterCombatManager::GetBuffFromKillEnemy(enemy);
    // The base call gets the enemy even when it is null; everything after this line needs a real
    // one.
    if (!enemy) return;
    DrainMana(manaDrainOnKill);
    MissionProgress::Add(1, TypeMission::Kill);
    // Mana and mission progress count in every mode, while the hook, experience and money below
    // are for the io arena.
    if (!GameManager::i || GameManager::i->currentMiniGame != CurrentMiniGame::IO) return;
    OnIoKill()(*enemy);
    const InfoEnemy& info = enemy->info;
    const Vector3 at = enemy->transform()->position();
    if (player) player->UpdateExperience(info.rewardExpOnKill, at, true, ArenaDisplay(), 1);
    GameManager::UpdateMoney(info.rewardMoneyOnKill, at, true, ArenaDisplay(), 1);
}

void PlayerCombatManager::ForceDead() {
    CharacterCombatManager::ForceDead();
    // The mode is stored at the moment of death, so HeroDown reports the arena the hero died in
    // even if the current mode changes during the delay.
    deathMode = GameManager::i ? GameManager::i->currentMiniGame : CurrentMiniGame::None;
    // The battle royale notices the death itself.
    if (deathMode == CurrentMiniGame::IO || deathMode == CurrentMiniGame::Boss)
        Invoke(&PlayerCombatManager::HeroDown, kHeroDownAfter);
}

void PlayerCombatManager::HeroDown() {
    OnHeroDown()(deathMode);
}

void PlayerCombatManager::Revive() {
    CharacterCombatManager::Revive();
    FinishUsingSkill();
    const CharacterStats* stats = StatsOf(player);
    UIMinigame* display = UIMinigame::Current();
    if (stats && display && display->ic_powerPunchCount && stats->baseStats.powerMax > 0.0)
        display->ic_powerPunchCount->SetFillAmount(1.0f - static_cast<float>(stats->baseStats.powerCurrent) /
                                                              static_cast<float>(stats->baseStats.powerMax));
    if (CameraController* camera = CameraController::i()) camera->KeepFollow();
}

void PlayerCombatManager::TeleBack() {
    Revive();
    if (CharacterStats* stats = StatsOf(player); stats && stats->characterCanvas)
        stats->characterCanvas->gameObject()->SetActive(false);
    // Comes after Revive, so the reloaded stats are the last ones written.
    if (player) player->LoadData();
}

void PlayerCombatManager::ChangeSkill(int id) {
    const SkillInfo* record = SkillRecord(id);
    // Nothing has been changed up to here, so a refused id leaves the equipped skill and its
    // cooldown as they were.
    if (!record) return;
    if (currentIdSkill.Get() != id) currentIdSkill = id;
    currentSkill = *record;
    skillReady = true;
    // Left alive, the old cooldown would go on drawing its fill over the zero set below.
    cooldown.Kill();
    UIMinigame* display = UIMinigame::Current();
    if (display && display->ic_skill) display->ic_skill->SetFillAmount(0.0f);
    if (display && display->btnSkill) display->btnSkill->SetInteractable(true);
}

void PlayerCombatManager::UseSkill() {
    // isUsingSkill blocks a second cast while one is under way; skillReady cannot do that, as it
    // stays true until TriggerSkill.
    if (!player || player->isUsingSkill || stunned) return;
    if (!skillReady) {
        UIController::Notify("Skill is not ready");
        return;
    }
    CharacterStats* stats = StatsOf(player);
    if (!stats) return;
    // The mana is required in the hub as well, although it is not taken there.
    if (stats->baseStats.manaCurrent < currentSkill.manaCost) {
        UIController::Notify("没有足够能量");
        return;
    }
    const int id = currentIdSkill.Get();
    // Only the skills the game knows start: any other would never trigger nor end.
    if (id < kFirstSkill || id > kLastSkill) {
        Log::Error("[combat] skill id {} has no cast; nothing starts", id);
        return;
    }
    player->isUsingSkill = true;
    castSkill = id;
    // False until WatchCast has seen the animation, which may not have begun in the frame of the
    // request.
    casting = false;
    // Casting 1, 3 or 4 makes the hero invincible, casting 2 does not. Skills 1 and 3 give this up
    // in TriggerSkill, while skill 4 keeps it until FinishUsingSkill.
    switch (id) {
        case 1:
            invincibility = true;
            Play(player, "Skill1", true, false, false, false, 0.2f);
            GlobalAudioPlayer::PlaySFX("Skill1Jump");
            break;
        case 2:
            Play(player, "Skill2", true, false, true, false, 0.2f);
            break;
        case 3:
            invincibility = true;
            GlobalAudioPlayer::PlaySFX("Skill3");
            Play(player, "Skill3", true, false, false, false, 0.2f);
            break;
        case 4:
            invincibility = true;
            Play(player, "Skill4", true, false, false, true, 0.2f);
            break;
    }
    if (!InHub()) stats->ManaValueChange(-currentSkill.manaCost);
}

// Follows a cast by castSkill and casting: first requested but not seen, then seen playing, then
// either triggered, which sets castSkill to 0, or left early. Only the last case reaches the end
// of the method.
void PlayerCombatManager::WatchCast() {
    if (!player || !player->isUsingSkill || castSkill == 0) {
        casting = false;
        return;
    }
    if (Playing(player->anim, "Skill" + std::to_string(castSkill))) {
        casting = true;
        return;
    }
    // Not seen yet means the animator has still to start the state, so the cast is not taken for a
    // broken one.
    if (!casting) return;
    // The cast was left before its trigger: the skill ends without effect (its mana stays spent).
    Log::Debug("[combat] the cast of skill {} was cut short; the skill ends without effect", castSkill);
    casting = false;
    // No cooldown starts here and skillReady is still true, so the skill can be used again at once
    // if the mana allows.
    castSkill = 0;
    invincibility = false;
    player->isUsingSkill = false;
    if (player->anim) player->anim->SetBool("isUsingSkill", false);
}

void PlayerCombatManager::TriggerSkill() {
    // skillReady turns false below, so a repeated event from the same animation spawns no second
    // object.
    if (!skillReady || !player) return;
    casting = false;
    // Tells WatchCast that the cast reached its trigger; otherwise leaving the animation would end
    // the skill as cut short.
    castSkill = 0;
    const int id = currentIdSkill.Get();
    GameObject* spawned = nullptr;
    // A skill without a template name is allowed and simply has no object; a name that yields no
    // object is logged, and the skill still runs its course.
    if (!currentSkill.skillPrefab.empty()) {
        spawned = world()->Instantiate(currentSkill.skillPrefab, transform()->position(),
                                       transform()->rotation(), nullptr);
        if (!spawned)
            Log::Error("[combat] skill {} (\"{}\"): no template \"{}\"; it plays without its object", id,
                       currentSkill.name, currentSkill.skillPrefab);
    }
    skill = spawned;
    skillReady = false;
    UIMinigame* display = UIMinigame::Current();
    if (display && display->btnSkill) display->btnSkill->SetInteractable(false);
    if (display && display->ic_skill) display->ic_skill->SetFillAmount(1.0f);
    player->isUsingSkill = true;
    if (player->anim) player->anim->SetBool("isUsingSkill", true);
    Transform* hero = transform();
    switch (id) {
        case 1:
            if (spawned) {
                // The slam gets no parent, so it stays where the hero landed when he moves on.
                spawned->transform()->SetPosition(hero->position());
                if (auto* slam = spawned->GetComponent<SkillExplode>()) slam->Explode(player);
            }
            invincibility = false;
            GlobalAudioPlayer::PlaySFX("Skill1Land");
            if (CameraController* camera = CameraController::i()) camera->ShakeCamera(TypeShake::GroundSlam);
            break;
        case 2:
            if (spawned) {
                // The parent is set first because the local position and rotation that follow are
                // measured from it.
                spawned->transform()->SetParent(hero, false);
                GlobalAudioPlayer::PlayLoopSFX("Skill2", kSkillLoopSeconds, spawned->transform());
                spawned->transform()->SetLocalPosition(kBeamAt);
                spawned->transform()->SetLocalRotation(Quaternion::identity());
                if (auto* beam = spawned->GetComponent<PrismBeamStatic>()) beam->user = player;
            }
            break;
        case 3:
            invincibility = false;
            if (spawned) {
                spawned->transform()->SetParent(hero, false);
                spawned->transform()->SetLocalPosition(kBuffAt);
                spawned->transform()->SetLocalRotation(Quaternion::identity());
            }
            GetStatsBuffStats();
            break;
        case 4:
            if (spawned) {
                GlobalAudioPlayer::PlayLoopSFX("Skill4", kSkillLoopSeconds, spawned->transform());
                spawned->transform()->SetParent(hero, false);
                spawned->transform()->SetLocalPosition(Vector3::zero());
                if (auto* tornado = spawned->GetComponent<Tornado>()) tornado->user = player;
            }
            break;
    }
    // A timer left from an earlier skill would otherwise end this one too soon.
    StopCoroutine(skillTimer);
    skillTimer = StartCoroutine(CountDownSkill());
}

Routine PlayerCombatManager::CountDownSkill() {
    co_await Seconds(currentSkill.timeCast);
    // Checked again after the wait, since the skill may have ended in the meantime.
    if (!player || !player->isUsingSkill) co_return;
    // The buff has to give its stats back first; EndBuffStats then calls FinishUsingSkill itself.
    if (currentIdSkill.Get() == 3)
        EndBuffStats();
    else
        FinishUsingSkill();
}

// The timer, a blow and Revive all end a skill here. The first to arrive clears isUsingSkill, so a
// later call returns without restarting the cooldown.
void PlayerCombatManager::FinishUsingSkill() {
    if (!player || !player->isUsingSkill) return;
    StopCoroutine(skillTimer);
    invincibility = false;
    casting = false;
    castSkill = 0;
    if (GameObject* object = skill.get())
        if (object->transform()->parent() == transform()) world()->Destroy(object);
    player->isUsingSkill = false;
    if (player->anim) player->anim->SetBool("isUsingSkill", false);
    // The cooldown runs from the end of the skill; without a display it still runs.
    UIMinigame* display = UIMinigame::Current();
    Image* fill = display ? display->ic_skill : nullptr;
    // The image may be gone before the cooldown is over, so the tween holds a Ref and tests it at
    // every step.
    Ref<Image> fillRef(fill);
    // Starts from the fill on show, or from 1 without a display. It falls evenly to 0: from 1 with
    // a coolDown of 8 seconds, 0.75 is left after 2.
    cooldownFill = fill ? fill->fillAmount() : 1.0f;
    cooldown.Kill();
    cooldown = Tween::To(
                   this, [this] { return cooldownFill; },
                   [this, fillRef](float v) {
                       cooldownFill = v;
                       if (Image* image = fillRef.get()) image->SetFillAmount(v);
                   },
                   0.0f, currentSkill.coolDown)
                   .SetEase(Ease::Linear)
                   .OnComplete([this] {
                       skillReady = true;
                       // The display is looked up again, as the one present at the start of the
                       // cooldown may have been replaced or closed.
                       UIMinigame* shown = UIMinigame::Current();
                       if (shown && shown->btnSkill) shown->btnSkill->SetInteractable(true);
                   });
}

// Fixes the size of the buff from the totals at this moment, before any of it is added. With the
// multiplier at 0.5, damage 40 gives 20 and a maximum of 500 hit points gives 250.
void PlayerCombatManager::GetStatsBuffStats() {
    const CharacterStats* stats = StatsOf(player);
    if (!stats) return;
    const double m = static_cast<double>(Skill3Multiplier);
    buffValue["damage"] = stats->baseStats.damageTotal * m;
    buffValue["magicDamage"] = stats->baseStats.magicDamageTotal * m;
    buffValue["hp"] = stats->baseStats.hpMax * m;
    AddBuff();
}

void PlayerCombatManager::AddBuff() {
    CharacterStats* stats = StatsOf(player);
    if (!stats) return;
    stats->BuffDamage(buffValue["damage"]);
    stats->BuffMagicDamage(buffValue["magicDamage"]);
    // The share of hit points is kept: 300 of 500 raised by 250 becomes 450 of 750.
    stats->BuffHP(buffValue["hp"]);
}

void PlayerCombatManager::EndBuffStats() {
    if (CharacterStats* stats = StatsOf(player)) {
        // Takes back the stored amounts and does not compute them anew: half of a raised total of
        // 60 would be 30, not the 20 that was added.
        stats->BuffDamage(-buffValue["damage"]);
        stats->BuffMagicDamage(-buffValue["magicDamage"]);
        stats->BuffHP(-buffValue["hp"]);
    }
    FinishUsingSkill();
}
