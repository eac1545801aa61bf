#pragma once
// The hero's own fighting on the character core.
//
// Auto attack: every frame the hero picks a target; standing still, it turns to it and punches "Punch1" to
// "Punch4" in turn, at most once per timeDelayPunch, or "PowerPunch" (double damage, a knock-down) when
// the power meter is full. Walking off cancels a punch. Each blow landed raises the meter and gives mana
// (a kill gives more), with a hit effect, the punch sound, a moment of slow motion and a camera shake.
//
// Skills (one equipped, the saved "currentIdSkill"): UseSkill pays the mana (not in the hub) and plays
// the cast; the cast's TriggerSkill event spawns the skill object and starts the timer; the timer, a blow
// (except on the buff) or a revive ends the skill and its cooldown runs from then on:
//   1 ground slam (a knock-down blow around the hero), 2 beam ahead, 3 buff (+50 % damage, magic damage and
//   maximum hit points for the cast time), 4 tornado around the hero (who may walk while it spins).
//
// Death: a second later the current arena is told (OnHeroDown) in the io arena and the boss fight.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "combat/CharacterCombatManager.h"
#include "core/CurrentMiniGame.h"
#include "core/Hook.h"
#include "core/MessageBuyItem.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/SkillInfo.h"
#include "platform/runtime/Color.h"
#include "platform/tween/Tween.h"

class Image;
class PlayerManager;

class PlayerCombatManager : public CharacterCombatManager {
public:
    PlayerManager* player = nullptr;
    SkillInfo currentSkill;
    int64_t manaDrainOnHit = 10;
    int64_t manaDrainOnKill = 50;
    // The skill button's image on the arena display (taken when the component starts).
    Image* skillBtn = nullptr;
    Color decreaseAlpha;  // not read
    bool isPowerPunch = false;
    // The skill may be started: false from its trigger until its cooldown has run.
    bool skillReady = true;
    Ref<GameObject> skill;
    RoutineHandle skillTimer;
    // What the buff added, under "damage", "magicDamage" and "hp".
    std::map<std::string, double> buffValue;
    float Skill3Multiplier = 0.5f;

    PrefInt currentIdSkill{SavedKeys::CurrentIdSkill, SavedKeys::CurrentIdSkillDefault};

    // The skill ids the game knows.
    static constexpr int kFirstSkill = 1;
    static constexpr int kLastSkill = 4;

    // What the fighting sets off in the arenas, which register with these (see Hook.h):
    // a second after the hero's death in the io arena or the boss fight, with that mode;
    static Hook<void(CurrentMiniGame)>& OnHeroDown();
    // a kill by the hero in the io arena (the arena adds the enemy's rewards to its totals).
    static Hook<void(CharacterManager& enemy)>& OnIoKill();

    void FindClosestTarget();
    void ProgressAttack();
    void BtnSkillModified();
    void DealDamage(std::string_view handPos) override;
    void TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) override;
    void GetBuffFromKillEnemy(CharacterManager* enemy) override;
    void ForceDead() override;
    void Revive() override;
    // Leaving an arena: revived, the bar hidden, the stats reloaded from the hero's levels.
    void TeleBack();
    // Equips skill id, ready at once (a running cooldown ends). An id the game does not know, or one
    // outside the skill table, is logged and changes nothing.
    void ChangeSkill(int id);
    void UseSkill();
    // The cast's event: the skill takes effect.
    void TriggerSkill();
    void FinishUsingSkill();
    void GetStatsBuffStats();
    void AddBuff();
    void EndBuffStats();
    Routine CountDownSkill();
    // A gain, despite the name.
    void DrainMana(int64_t num);
    // The skill's record, or null (logged) for an id outside what the game knows.
    static const SkillInfo* SkillRecord(int id);

    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnBuyItem(const MessageBuyItem& message);
    void HeroDown();
    // Ends a skill whose cast was cut short before it took effect (walked off, knocked down).
    void WatchCast();
    bool InHub() const;
    bool casting = false;  // the cast animation has been seen playing, its trigger not yet come
    int castSkill = 0;     // the id the cast was started with
    CurrentMiniGame deathMode = CurrentMiniGame::None;
    Tween cooldown;
    float cooldownFill = 0.0f;  // the cooldown's share left, also without a display
};
