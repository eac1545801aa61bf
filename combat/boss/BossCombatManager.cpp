/*
 * Runs a boss's fight: the approach, a combo of three punches and one timed skill chosen by
 * idSkill. A countdown raises skillIsReady; ProgressAttack then calls UseSkill for the wind-up and
 * warnings, and the animation's TriggerSkill event releases the effect and restarts the countdown.
 * That countdown waits out the cast, calls FinishUsingSkill and then waits the cooldown.
 * isUsingSkill, isInCooldown and isPerformingAction keep the phases apart. Update also tests the
 * contact zones of skills 4 and 5. Death stops the skill routines and reports the boss down a
 * second later.
 */
#include "combat/boss/BossCombatManager.h"

#include <string>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossManager.h"
#include "combat/boss/CollisionEffect.h"
#include "combat/boss/FlyingProjectile.h"
#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {
constexpr float kTurnRate = 5.0f;            // RotateToward's interpolation factor per second
constexpr float kSkillSpawnHeight = 75.0f;   // skills 2, 3 and 5 leave the boss at this height...
constexpr float kSkillSpawnForward = 50.0f;  // ...this far in front of it
constexpr float kTornadoHeight = 100.0f;     // skill 4's object above the boss
constexpr float kDashZoneHeight = 50.0f;     // skill 5's contact zone above and before the boss
constexpr float kSpreadDegrees = 30.0f;      // skill 3's side projectiles
constexpr float kTintShare = 0.45f;          // how far effect colours move towards the boss's tint

CharacterManager* Hero() {
    return GameManager::i ? GameManager::i->player : nullptr;
}

// A null character, or one without a combat manager, cannot be struck.
bool CanBeStruck(const CharacterManager* character) {
    const CharacterCombatManager* combat = character ? character->characterCombatManager : nullptr;
    return combat && !combat->isDead && !combat->stunned && !combat->invincibility;
}

// Drops the height, so a target standing higher or lower does not tilt the boss or its shots.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

Hook<void(BossManager&)>& BossCombatManager::OnBossDown() {
    // Built on first use, so handlers can register during static initialisation in whatever order
    // the source files come.
    static Hook<void(BossManager&)> hook;
    return hook;
}

void BossCombatManager::Awake() {
    CharacterCombatManager::Awake();
    if (!bossManager) bossManager = GetComponent<BossManager>();
}

// Not the base start: a boss draws no attack-range ring.
void BossCombatManager::Start() {
    if (idSkill < 1 || idSkill > 5) {
        Log::Error("[boss] '{}': skill id {} is none of the five boss skills; it casts nothing", name(),
                   idSkill);
        // Keeps UseSkill from logging the same id again after every cooldown.
        badSkillLogged = true;
    }
    if (DataController::i) skillInfo = DataController::i->GetBossSkillInfoById(idSkill);
    skillIsReady = false;
    // A boss that is not using a skill waits just the cooldown, so the first cast does not come at
    // once.
    RestartSkillTimer();
}

void BossCombatManager::Update() {
    CharacterCombatManager::Update();
    // Ahead of the early return, so a running contact skill still strikes while the boss is
    // stunned; a dead boss is turned away inside.
    DrawColliWithIdSkill();
    if (!bossManager || isDead || stunned) return;
    const NavMeshAgent* agent = bossManager->agent;
    // An enabled agent does the walking itself. Without one the boss closes in here when its skill
    // is ready; a boss with skill 4 does so at all times, as it has no punch to wait with.
    if ((!agent || !agent->enabled()) && currentTarget && (skillIsReady || idSkill == 4)) {
        RotateToward();
        MoveToward();
    }
}

void BossCombatManager::FindATarget(BossManager&) {
    currentTarget = Hero();
}

bool BossCombatManager::InPunchReach() const {
    const CharacterManager* target = currentTarget.get();
    if (!target || !bossManager) return false;
    // The agent's stopping distance is the reach, so the boss can punch from where its agent
    // halts. attackRange serves a boss without an agent.
    const float reach = bossManager->agent ? bossManager->agent->stoppingDistance : attackRange;
    return bossManager->DistanceTo(*target) <= reach;
}

void BossCombatManager::RotateToward() {
    CharacterManager* target = currentTarget.get();
    if (!bossManager || !bossManager->canRotate || !target) return;
    const Vector3 toHero = Flat(target->transform()->position() - transform()->position());
    // Standing on the same spot gives no direction to face, so the boss keeps its rotation.
    if (toHero.sqrMagnitude() < 1e-6f) return;
    Transform* root = transform();
    // Covers a share of the remaining angle each frame, 5 x 0.02 = 0.1 at 50 frames per second.
    root->SetRotation(
        Quaternion::Slerp(root->rotation(), Quaternion::LookRotation(toHero), Time::deltaTime() * kTurnRate));
}

void BossCombatManager::MoveToward() {
    CharacterManager* target = currentTarget.get();
    if (!bossManager || !bossManager->canMove || !target) return;
    NavMeshAgent* agent = bossManager->agent;
    // The agent supplies the speed even while it is disabled; without one the boss turns but stays
    // in place.
    const float speed = agent ? agent->speed : 0.0f;
    Animator* anim = bossManager->anim;
    // The running tornado closes in to its contact reach, which lies inside the punching reach.
    const bool closingIn = idSkill == 4 && bossManager->isUsingSkill;
    if (closingIn ? bossManager->DistanceTo(*target) <= kTornadoContactRadius : InPunchReach()) {
        // Without this the walk would go on playing while the boss stands.
        if (anim) anim->SetFloat("Speed", 0.0f);
        return;
    }
    const Vector3 direction = (target->transform()->position() - transform()->position()).normalized();
    const Vector3 step = direction * (speed * Time::deltaTime());
    CharacterController* controller = bossManager->characterController;
    if (controller && controller->enabled())
        controller->Move(step);
    else
        transform()->SetPosition(transform()->position() + step);
    // The graph's "Speed" runs from 0 to 1 (the agent's top speed).
    if (anim) anim->SetFloat("Speed", speed > 0.0f ? 1.0f : 0.0f);
}

void BossCombatManager::ProgressAttack(BossManager& boss) {
    // Nothing new starts during a running skill, the rest after a combo or skill, or another
    // action.
    if (boss.isUsingSkill || isInCooldown || boss.isPerformingAction) return;
    // A ready skill goes before a punch. skillIsReady stays true until TriggerSkill, so during the
    // wind-up isPerformingAction is what holds back a second cast.
    if (skillIsReady) {
        UseSkill();
        return;
    }
    if (InPunchReach() && idSkill != 4) Punch(boss);
}

void BossCombatManager::Punch(BossManager& boss) {
    if (!canPunch) return;
    // The count runs 1, 2, 3, 1 and so on. It picks the animation, "Punch1" to "Punch3", and
    // DealDamage reads it later to recognise the third blow.
    if (countPunch >= 3) countPunch = 0;
    ++countPunch;
    timePunch = Time::time();
    canPunch = false;
    if (CharacterManager* target = currentTarget.get()) {
        const Vector3 toHero = Flat(target->transform()->position() - boss.transform()->position());
        // Snaps to the hero rather than easing as RotateToward does, so the punch starts out
        // aimed.
        if (toHero.sqrMagnitude() > 1e-6f) boss.transform()->SetRotation(Quaternion::LookRotation(toHero));
    }
    if (boss.characterAnimatorManager)
        boss.characterAnimatorManager->PlayTargetActionAnimation("Punch" + std::to_string(countPunch), true,
                                                                 false, false, false, 0.2f);
    if (countPunch == 3) StartRest();
}

void BossCombatManager::StartRest() {
    // A newer rest replaces the older one, whose end would otherwise cut it short.
    StopCoroutine(tiredAfterPowerPunchOrSkill);
    tiredAfterPowerPunchOrSkill = StartCoroutine(HandleCooldown());
}

Routine BossCombatManager::HandleCooldown() {
    isInCooldown = true;
    co_await Seconds(delayAfterPunchOrSkill);
    isInCooldown = false;
    // The rest also gives back the punch, which Punch took away.
    canPunch = true;
}

void BossCombatManager::DealDamage(std::string_view hand) {
    CharacterCombatManager::DealDamage(hand);
    CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr;
    if (!stats) return;
    // The count still belongs to the punch now landing. The third deals double damage, 80 for a
    // damageTotal of 40, and knocks the victim back.
    const bool third = countPunch == 3;
    for (const Ref<Collider>& collider : hitColliders) {
        CharacterManager* victim = VictimOf(collider);
        // Asked per collider, because an earlier blow in this same loop may have killed or stunned
        // the victim.
        if (!CanBeStruck(victim)) continue;
        if (GameObject* fist = handPos.get())
            if (EffectManager* effects = EffectManager::i())
                effects->PlayEffect("Hit", fist->transform()->position());
        GlobalAudioPlayer::PlaySFX("Punch");
        const double damage = stats->baseStats.damageTotal * (third ? 2.0 : 1.0);
        victim->characterCombatManager->TakeDamage(
            damage, victim->transform()->position() - transform()->position(), characterManager, third);
    }
}

void BossCombatManager::TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) {
    CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr;
    // Kept for comparison, since the base call decides whether the blow takes hit points. The
    // number shown is the damage passed in: a blow of 50 against 20 remaining points shows 50.
    const double before = stats ? stats->baseStats.hpCurrent : 0.0;
    CharacterCombatManager::TakeDamage(damage, dir, hitBy, isKnockBack);
    // Only a blow that landed shows its number (a boss on the floor shrugs blows off).
    if (stats && stats->baseStats.hpCurrent < before)
        if (EffectManager* effects = EffectManager::i())
            effects->ShowDamageText(transform()->position(), damage);
}

GameObject* BossCombatManager::Spawn(const std::string& templateName, Vector3 position, Quaternion rotation,
                                     Transform* parent) {
    const Template* recipe = Templates::Find(templateName);
    // A missing template is logged and gives null; the casts go on without that object.
    if (!recipe) {
        Log::Error("[boss] '{}': skill {} names template '{}', which does not exist", name(), idSkill,
                   templateName);
        return nullptr;
    }
    GameObject* object = world()->Instantiate(*recipe, position, rotation, parent);
    // A tint with zero alpha leaves the effect's own colours. Otherwise a red of 1.0 with a tint
    // of 0.0 becomes 1.0 - 0.45 = 0.55, and the particles' own alpha is kept.
    if (object && skillTint.a > 0.0f)
        for (ParticleSystem* particles : object->GetComponentsInChildren<ParticleSystem>(true)) {
            const Color c = particles->startColor;
            particles->startColor =
                Color(c.r + (skillTint.r - c.r) * kTintShare, c.g + (skillTint.g - c.g) * kTintShare,
                      c.b + (skillTint.b - c.b) * kTintShare, c.a);
        }
    return object;
}

GameObject* BossCombatManager::AddWarning(bool atLocalZero) {
    const Template* recipe = Templates::Find(skillInfo.dangerousZonePrefab);
    if (!recipe) {
        Log::Error("[boss] '{}': skill {} names warning template '{}', which does not exist", name(), idSkill,
                   skillInfo.dangerousZonePrefab);
        return nullptr;
    }
    // A child of the boss, so the warning follows its aim during the wind-up.
    GameObject* marker = world()->Instantiate(*recipe, transform());
    // Turned with the boss; at its feet, or where the template put it below the boss.
    marker->transform()->SetLocalRotation(Quaternion::identity());
    if (atLocalZero) marker->transform()->SetLocalPosition(Vector3::zero());
    // Remembered for FinishUsingSkill to destroy. TriggerSkill takes the front entry as the dash
    // marker of skill 5.
    warningZone.emplace_back(marker);
    return marker;
}

void BossCombatManager::PlaySkillSound(size_t k) const {
    // An index past the end is silent, so a skill may list fewer sounds than the code asks for.
    if (k < skillInfo.AudioList.size()) GlobalAudioPlayer::PlaySFX(skillInfo.AudioList[k]);
}

// Wind-up only: it plays the cast animation and lays the warnings. The effects wait for
// TriggerSkill, which the animation calls at its own moment.
void BossCombatManager::UseSkill() {
    BossManager* boss = bossManager;
    if (!boss || boss->isPerformingAction) return;
    CharacterAnimatorManager* animator = boss->characterAnimatorManager;
    auto play = [animator](const char* state, bool canRotate) {
        if (animator) animator->PlayTargetActionAnimation(state, true, false, canRotate, false, 0.2f);
    };
    switch (idSkill) {
        case 1:
            play("SkillBoss1", false);
            break;
        case 2:
            play("SkillBoss2", true);
            break;
        case 3: {
            play("SkillBoss3", true);
            PlaySkillSound(2);
            GameObject* first = AddWarning(true);
            if (!first) break;
            const Quaternion ahead = first->transform()->rotation();
            // The turn is multiplied from the left, so it goes around the world's vertical axis. A
            // boss facing 90 degrees gets side warnings at 120 and 60, matching the shots
            // TriggerSkill sends later.
            for (float turn : {kSpreadDegrees, -kSpreadDegrees})
                if (GameObject* side = AddWarning(true))
                    side->transform()->SetRotation(Quaternion::AngleAxis(turn, Vector3::up()) * ahead);
            break;
        }
        case 4:
            play("SkillBoss4", false);
            // Keeps the template's own offset instead of moving the marker to the boss's feet.
            AddWarning(false);
            break;
        case 5:
            play("SkillBoss5", true);
            PlaySkillSound(2);
            AddWarning(true);
            break;
        default:
            // No cast animation calls the trigger: the trigger's own branch restarts the timer.
            if (!badSkillLogged)
                Log::Error("[boss] '{}': skill id {} is none of the five boss skills; it casts nothing",
                           name(), idSkill);
            badSkillLogged = true;
            TriggerSkill();
            break;
    }
}

void BossCombatManager::TriggerSkill() {
    BossManager* boss = bossManager;
    // Clearing the flag right after this test makes each readiness good for one release; a
    // repeated animation event does nothing.
    if (!skillIsReady || !boss) return;
    skillIsReady = false;
    boss->isUsingSkill = true;
    if (boss->anim) boss->anim->SetBool("isUsingSkill", true);
    // FinishUsingSkill spares objects that are not attached to the boss, so one from the last cast
    // may still be held here.
    if (GameObject* leftover = skill.get()) world()->Destroy(leftover);
    skill.Reset();
    // Each cast gets its own contact strike.
    contactStruck = false;
    Transform* root = transform();
    // For a boss at the origin facing along z this is (0, 75, 50).
    const Vector3 launch =
        root->position() + Vector3::up() * kSkillSpawnHeight + root->forward() * kSkillSpawnForward;
    switch (idSkill) {
        case 1:
            // The boss freezes in its pose while the strikes come down.
            if (boss->anim) boss->anim->speed = 0.0f;
            StopCoroutine(spawnSkillWithDelay);
            spawnSkillWithDelay = StartCoroutine(SpawnSkillWithDelay());
            // Returns without StartRest, because the strike routine begins the rest itself after
            // its last round.
            RestartSkillTimer();
            return;
        case 2:
            // Fixes the heading once the shot is away. ResetActionFlag gives turning back when the
            // animator enters its state.
            boss->canRotate = false;
            if (GameObject* shot = Spawn(skillInfo.skillPrefab, launch, root->rotation())) {
                skill = shot;
                LaunchSkill(*shot);
            }
            break;
        case 3: {
            boss->canRotate = false;
            Spawn(skillInfo.onTriggerSkillPrefab, launch, root->rotation());
            GameObject* first = Spawn(skillInfo.skillPrefab, launch, root->rotation());
            // The side shots take their heading from the first one, so without it none are sent.
            if (!first) break;
            skill = first;
            LaunchSkill(*first);
            const Quaternion ahead = first->transform()->rotation();
            for (float turn : {kSpreadDegrees, -kSpreadDegrees})
                if (GameObject* side = Spawn(skillInfo.skillPrefab, launch,
                                             Quaternion::AngleAxis(turn, Vector3::up()) * ahead))
                    LaunchSkill(*side);
            break;
        }
        case 4:
            // MoveToward needs this flag to carry the tornado to the hero.
            boss->canMove = true;
            // Attached to the boss, so it travels along and FinishUsingSkill recognises it as one
            // to destroy.
            if (GameObject* tornado =
                    Spawn(skillInfo.skillPrefab, root->position() + Vector3::up() * kTornadoHeight,
                          Quaternion::identity(), root))
                skill = tornado;
            break;
        case 5: {
            boss->canRotate = false;
            // Turned by half a circle, so the effect points away from the dash.
            Spawn(skillInfo.onTriggerSkillPrefab, root->position() + Vector3::up() * kSkillSpawnHeight,
                  root->rotation() * Quaternion::AngleAxis(180.0f, Vector3::up()));
            // The marker stays on the ground where the dash began.
            if (!warningZone.empty())
                if (GameObject* marker = warningZone.front().get())
                    marker->transform()->SetParent(nullptr, true);
            StopCoroutine(dashToward);
            dashToward = StartCoroutine(DashToward());
            PlaySkillSound(1);
            break;
        }
        default:
            // isUsingSkill is already set, so the new countdown still passes through
            // FinishUsingSkill and clears it, although nothing was cast.
            RestartSkillTimer();
            return;
    }
    StartRest();
    // Has to follow the setting of isUsingSkill, which CountDownSkill reads to decide whether
    // there is a cast to wait out.
    RestartSkillTimer();
}

void BossCombatManager::LaunchSkill(GameObject& object) {
    // Played per projectile, so the three shots of skill 3 play it three times.
    PlaySkillSound(0);
    Vector3 direction = Flat(object.transform()->forward());
    // An object pointing straight up or down has no flat heading; the boss's own takes its place.
    direction = direction.sqrMagnitude() > 1e-10f ? direction.normalized() : Flat(transform()->forward());
    if (auto* flying = object.GetComponent<FlyingProjectile>())
        flying->StartFly(direction, skillInfo.castDistance);
    if (auto* effect = object.GetComponentInChildren<CollisionEffect>(true)) {
        // The effect needs its owner and the skill's data to work from.
        effect->user = characterManager;
        effect->skillBossInfo = skillInfo;
    }
}

Routine BossCombatManager::SpawnSkillWithDelay() {
    for (int round = 0; round < kStrikeRounds; ++round) {
        if (CharacterManager* hero = Hero()) {
            const Vector3 at = hero->transform()->position();
            // Takes the hero's place at the start of this round but the boss's height, so a hero
            // in the air does not lift the strike. Moving on between rounds moves the next strike.
            const Vector3 point(at.x, transform()->position().y, at.z);
            if (GameObject* strike = Spawn(skillInfo.skillPrefab, point, Quaternion::identity())) {
                // Holds the latest strike; earlier ones are no longer tracked here.
                skill = strike;
                if (auto* effect = strike->GetComponentInChildren<CollisionEffect>(true)) {
                    effect->user = characterManager;
                    effect->skillBossInfo = skillInfo;
                }
            }
            PlaySkillSound(0);
            // Not added to warningZone, as it gets its own delayed destruction after timeCast.
            if (GameObject* zone = Spawn(skillInfo.dangerousZonePrefab, point, Quaternion::identity()))
                world()->Destroy(zone, skillInfo.timeCast);
        }
        // The wait also follows a round without a hero and the last round, so the routine lasts
        // kStrikeRounds x kStrikeInterval in any case.
        co_await Seconds(kStrikeInterval);
    }
    StartRest();
    // Undoes the freeze TriggerSkill put on the animator.
    if (bossManager && bossManager->anim) bossManager->anim->speed = 1.0f;
}

Routine BossCombatManager::DashToward() {
    float elapsed = 0.0f;
    while (elapsed < skillInfo.timeCast) {
        const float dt = Time::deltaTime();
        CharacterController* controller = bossManager ? bossManager->characterController : nullptr;
        // castDistance acts as a speed here: 600 with a timeCast of 0.5 carries the boss about 300
        // units. Time runs on even when the controller is off.
        if (controller && controller->enabled())
            controller->Move(transform()->forward() * (skillInfo.castDistance * dt));
        elapsed += dt;
        co_await NextFrame();
    }
}

void BossCombatManager::RestartSkillTimer() {
    // Two countdowns at once would raise skillIsReady at the wrong moment.
    StopCoroutine(countDownSkill);
    countDownSkill = StartCoroutine(CountDownSkill());
}

Routine BossCombatManager::CountDownSkill() {
    // With a timeCast of 2 and a coolDown of 8 the skill is ready 10 seconds after its release;
    // with no cast running it takes 8.
    if (bossManager && bossManager->isUsingSkill) {
        co_await Seconds(skillInfo.timeCast);
        FinishUsingSkill();
    }
    co_await Seconds(skillInfo.coolDown);
    skillIsReady = true;
}

void BossCombatManager::FinishUsingSkill() {
    BossManager* boss = bossManager;
    // Both the countdown and ForceDead come here; with no skill running there is nothing to clean
    // up.
    if (!boss || !boss->isUsingSkill) return;
    // Just an object attached to the boss is destroyed, such as the tornado. Free projectiles and
    // strikes outlive the cast.
    if (GameObject* held = skill.get())
        if (held->transform()->parent() == transform()) {
            world()->Destroy(held);
            skill.Reset();
        }
    // Includes the marker skill 5 detached, which is still in the list.
    if (!warningZone.empty()) ClearAndDestroyList(warningZone);
    boss->isUsingSkill = false;
    if (boss->anim) boss->anim->SetBool("isUsingSkill", false);
}

void BossCombatManager::ClearAndDestroyList(std::vector<Ref<GameObject>>& list) {
    std::vector<Ref<GameObject>> copy;
    // Empties the list before anything is destroyed, so code set off by the destruction cannot
    // disturb the loop.
    copy.swap(list);
    for (const Ref<GameObject>& object : copy)
        if (GameObject* go = object.get()) world()->Destroy(go);
}

void BossCombatManager::DrawColliWithIdSkill() {
    if (!bossManager || !bossManager->isUsingSkill || isDead) return;
    const Transform* root = transform();
    // Skill 5 tests a sphere ahead of the dashing boss, skill 4 one around its feet. The other
    // skills have no contact zone and leave at the else.
    if (idSkill == 5) {
        spherePosition =
            root->position() + Vector3::up() * kDashZoneHeight + root->forward() * kSkillSpawnForward;
        radius = kDashContactRadius;
    } else if (idSkill == 4) {
        spherePosition = root->position();
        radius = kTornadoContactRadius;
    } else {
        return;
    }
    const std::vector<Collider*> found = Physics::OverlapSphere(spherePosition, radius);
    colliders.assign(found.begin(), found.end());
    CheckColliderSkill();
}

void BossCombatManager::CheckColliderSkill() {
    std::vector<Collider*> found;
    // Colliders that are gone by now are left out.
    for (const Ref<Collider>& c : colliders)
        if (Collider* collider = c.get()) found.push_back(collider);
    // Passing the boss's own position makes the blow push the hero away from the boss.
    StrikeHeroAmong(found, transform()->position(), true);
}

void BossCombatManager::StrikeHeroAmong(const std::vector<Collider*>& found, Vector3 from,
                                        bool withSkillSound) {
    CharacterManager* hero = Hero();
    if (!hero) return;
    // A hero who stood through the last contact (hyper armour) is not struck again every frame: one
    // contact strike per knock-down.
    if (hero->characterCombatManager && hero->characterCombatManager->stunned) contactStruck = false;
    if (contactStruck) return;
    for (Collider* collider : found) {
        // The collider may sit on a child of the hero, so the owner is looked up through its
        // parents.
        if (collider->GetComponentInParent<CharacterManager>() != hero || !CanBeStruck(hero)) continue;
        if (withSkillSound) PlaySkillSound(0);
        GlobalAudioPlayer::PlaySFX("Punch");
        // Without stats the blow deals 0 damage but is still passed on as a knock-back.
        const double damage = characterManager && characterManager->characterStats
                                  ? characterManager->characterStats->baseStats.damageTotal
                                  : 0.0;
        // Set before the blow, so whatever the blow sets off finds this contact already used.
        contactStruck = true;
        hero->characterCombatManager->TakeDamage(damage, hero->transform()->position() - from,
                                                 characterManager, true);
        // Several of the hero's colliders can lie in the zone; the first one that counts ends the
        // search.
        return;
    }
}

void BossCombatManager::ForceDead() {
    CharacterCombatManager::ForceDead();
    // The stopped countdown can no longer end the cast, so FinishUsingSkill is called directly
    // below.
    StopCoroutine(countDownSkill);
    StopCoroutine(spawnSkillWithDelay);
    StopCoroutine(dashToward);
    FinishUsingSkill();
    // If death comes during skill 1, the stopped strike routine cannot undo its freeze; at speed 0
    // the animator would stay stuck in the cast pose.
    if (bossManager && bossManager->anim) bossManager->anim->speed = 1.0f;
    // The listeners of OnBossDown hear of the death one second late.
    Invoke(&BossCombatManager::DelayBossDead, 1.0f);
}

void BossCombatManager::DelayBossDead() {
    if (bossManager) OnBossDown()(*bossManager);
}

// Returns true for the one event handled here and passes other names to the base.
bool BossCombatManager::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "TriggerSkill") {
        TriggerSkill();
        return true;
    }
    return CharacterCombatManager::OnAnimationEvent(function, argument);
}
