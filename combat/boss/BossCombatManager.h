#pragma once
// A boss's fighting. The target is always the hero. Two kinds of attack alternate:
//   a series of three punches (the third deals double damage and knocks down), then a rest of
//   delayAfterPunchOrSkill seconds;
//   one signature skill (idSkill 1-5, its record from the boss skill table): the cast animation
//   (UseSkill, with warning markers on the ground for 3, 4 and 5) calls TriggerSkill, which starts the
//   skill and the rest; the skill runs timeCast seconds, then the skill is ready again coolDown later.
// The first skill comes one coolDown after the boss starts. A boss with skill 4 never punches.
//
// Skills: 1 three strikes at the hero's position 0.5 s apart, each with a danger zone for timeCast;
// 2 a projectile flying castDistance forward; 3 three projectiles 30 degrees apart; 4 a tornado about the
// boss that walks straight at the hero and strikes on contact within 75; 5 a dash of castDistance x
// timeCast forward that strikes on contact. Only the hero is ever struck by a skill.
#include <string_view>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "core/Hook.h"
#include "core/data/SkillBossInfo.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

class BossManager;
class Collider;
class GameObject;

class BossCombatManager : public CharacterCombatManager {
public:
    // Contact zones while a skill runs (skill 4 about the boss, skill 5 before it).
    static constexpr float kTornadoContactRadius = 75.0f;
    static constexpr float kDashContactRadius = 20.0f;
    // Rounds of skill 1 and the wait after each.
    static constexpr int kStrikeRounds = 3;
    static constexpr float kStrikeInterval = 0.5f;

    BossManager* bossManager = nullptr;
    bool skillIsReady = false;
    int idSkill = 1;
    SkillBossInfo skillInfo;
    bool isInCooldown = false;
    float delayAfterPunchOrSkill = 2.0f;
    RoutineHandle countDownSkill;
    RoutineHandle tiredAfterPowerPunchOrSkill;
    RoutineHandle spawnSkillWithDelay;
    RoutineHandle dashToward;
    std::vector<Ref<Collider>> colliders;
    float radius = 0.0f;
    Vector3 spherePosition{};
    bool isPunching = false;
    int countPunch = 0;
    Ref<GameObject> skill;
    std::vector<Ref<GameObject>> warningZone;
    // Mixed into the colours of this boss's skill effects (alpha 0: none), so two bosses with one skill
    // still look their own.
    Color skillTint = Color(0, 0, 0, 0);

    // The boss has died; heard a second after the death (the boss fight answers with BossIsDead).
    static Hook<void(BossManager&)>& OnBossDown();

    void FindATarget(BossManager& boss);
    void ProgressAttack(BossManager& boss);
    void Punch(BossManager& boss);
    // The cast: its animation and warning markers.
    void UseSkill();
    // From the cast animation's event: the skill takes effect.
    void TriggerSkill();
    void LaunchSkill(GameObject& object);
    void FinishUsingSkill();
    void ClearAndDestroyList(std::vector<Ref<GameObject>>& list);
    // The per-frame contact zone of skills 4 and 5.
    void DrawColliWithIdSkill();
    void CheckColliderSkill();
    void RotateToward();
    void MoveToward();
    // Whether the hero is within the agent's stopping distance.
    bool InPunchReach() const;

    void DealDamage(std::string_view handPos) override;
    void TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) override;
    void ForceDead() override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine CountDownSkill();
    Routine HandleCooldown();
    Routine SpawnSkillWithDelay();
    Routine DashToward();
    void StartRest();
    void RestartSkillTimer();
    void DelayBossDead();
    // A skill object of the record's template at position, facing rotation; null (logged) when the
    // template is unknown.
    GameObject* Spawn(const std::string& templateName, Vector3 position, Quaternion rotation,
                      Transform* parent = nullptr);
    // A warning marker of the record's template attached to the boss, added to warningZone.
    GameObject* AddWarning(bool atLocalZero);
    // The record's sound item k, if there is one.
    void PlaySkillSound(size_t k) const;
    // Strikes the hero when it is one of the colliders and can be struck.
    void StrikeHeroAmong(const std::vector<Collider*>& found, Vector3 from, bool withSkillSound);
    bool badSkillLogged = false;
    // The hero was struck by the running skill's contact zone and has not been knocked down since.
    bool contactStruck = false;
};
