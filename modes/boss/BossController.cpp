/*
 * Runs one boss fight from the choice of a boss to its payout. GetDataBoss must come first: it
 * sets currentIdBoss, which the placing, the rewards and the return position all read. EnterBoss
 * then either hands over to the inherited arena flow, for which the overrides here supply the
 * arena, boss and hero start, or sets up the tutorial fight itself. Hooks registered at file scope
 * tie in the boss's machine and the stations, and reach the controller through Running. BossIsDead
 * and PlayerIsDead share fightOver, so the first to arrive decides the result.
 */
#include "modes/boss/BossController.h"

#include <algorithm>
#include <charconv>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "combat/boss/BossStatsManager.h"
#include "core/BossProgress.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/BossMapInfo.h"
#include "core/ui/TriggerOpenUI.h"
#include "modes/boss/BossArena.h"
#include "modes/boss/UiEndBoss.h"
#include "modes/boss/UiEnterBoss.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "services/AnalyticManager.h"

namespace {
Ref<BossController> instance;

// Unlike i(), this neither searches the world nor creates a controller, so the hooks below do
// nothing when no boss arena is registered.
BossController* Running() {
    return dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
}

// What the boss's machine asks of the fight.
const Query<bool()>::Registration waiting(BossManager::FightWaiting(), [] {
    const BossController* boss = Running();
    return boss && boss->statusMiniGame == StatusMiniGame::Waiting;
});
const Query<bool()>::Registration passive(BossManager::TutorialPassive(), [] {
    const BossController* boss = Running();
    return boss && boss->isTutorial;
});
// A boss that fell a second ago.
const Hook<void(BossManager&)>::Registration bossDown(BossCombatManager::OnBossDown(),
                                                      [](BossManager& fallen) {
                                                          BossController* boss = Running();
                                                          // The fallen boss must be the one this fight placed;
                                                          // the fall of another BossManager must not end it.
                                                          if (boss && boss->currentBoss.get() == &fallen)
                                                              boss->BossIsDead();
                                                      });
// A boss station opens the entry panel for its boss.
const Hook<void(int)>::Registration station(TriggerOpenUI::OnBossPanel(), [](int id) {
    if (BossController* boss = Running())
        if (boss->uiEnterBoss) boss->uiEnterBoss->GetDataBoss(id);
});

void LogEvent(const char* event) {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent(event);
}
}  // namespace

// Looks in the stored reference first, then in the world, and creates a controller as the last
// resort. What it finds or makes is stored, so later calls skip the search. Null comes back only
// when there is no current world.
BossController* BossController::i() {
    if (BossController* boss = instance.get()) return boss;
    World* world = World::Current();
    if (!world) return nullptr;
    if (auto* found = world->FindObjectOfType<BossController>(true)) {
        instance = found;
        return found;
    }
    Log::Warning("[boss] no boss fight in the world; a new one has no bosses");
    auto* made = world->CreateGameObject("BossController")->AddComponent<BossController>();
    instance = made;
    return made;
}

Hook<void()>& BossController::OnTutorialFightOver() {
    // A local static is built on the first call, so code that registers during static
    // initialisation in another file still finds a live hook.
    static Hook<void()> hook;
    return hook;
}

int BossController::AvailableBoss() {
    return BossProgress::Available();
}

const ArenaDescription& BossController::Description() const {
    return BossArena::Description();
}

void BossController::Awake() {
    ArenaController::Awake();
    // The first controller to wake keeps the slot. OnDestroy empties it only if it still holds
    // this one, so a second controller going away can't clear the first.
    if (!instance) instance = this;
}

void BossController::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    ArenaController::OnDestroy();
}

// The id is checked before anything is written, so a refused id leaves the earlier selection,
// preview and stats as they were. Once accepted, the id also decides which boss PlaceBoss builds.
bool BossController::GetDataBoss(int id) {
    if (id < 0 || id >= static_cast<int>(levelBosses.size())) {
        Log::Error("[boss] there is no boss {} (the ladder has {})", id, levelBosses.size());
        return false;
    }
    currentIdBoss = id;
    if (bossRenderPosition) {
        // Facing the live view's camera, which looks along +z.
        bossRenderPosition->SetRotation(Quaternion::AngleAxis(180.0f, Vector3::up()));
        // Every earlier preview goes, also one made earlier in this frame (destruction waits for its end).
        for (Transform* child : bossRenderPosition->children())
            if (!child->gameObject()->IsDestroyQueued()) world()->Destroy(child->gameObject());
        // The preview list may be shorter than the ladder or have gaps; such a boss simply shows
        // no model, and its stats are still worked out.
        if (id < static_cast<int>(bossRenterText.size()) && bossRenterText[static_cast<size_t>(id)])
            world()->Instantiate(bossRenterText[static_cast<size_t>(id)], bossRenderPosition->position(),
                                 bossRenderPosition->rotation(), bossRenderPosition);
    }
    // Rows count levels from 1 while the level tables are indexed from 0, so level 5 reads index
    // 4.
    const int level = levelBosses[static_cast<size_t>(id)].level - 1;
    tempAttribute.levelArms = tempAttribute.levelMagic = tempAttribute.levelBody = level;
    if (DataController::i) {
        // Clamped as the boss's own loading clamps it, so the panel shows what the boss will fight with.
        const int rows = static_cast<int>(DataController::i->dataLevel.Arms.size());
        Attribute clamped = tempAttribute;
        // With 20 rows, a boss of level 25 gives index 24, which is clamped to 19. An empty table
        // is skipped because std::clamp needs its upper bound not to lie below the lower one.
        if (rows > 0)
            clamped.levelArms = clamped.levelMagic = clamped.levelBody = std::clamp(level, 0, rows - 1);
        tempBaseStats = DataController::i->CheckAttribue(clamped, 0);
    }
    // The doubled damage is stored first and the hit points are taken from it, so the order
    // matters. A base damage of 100 becomes 200, and the hit points become 15 x 200 = 3000, 30
    // times the original base.
    tempBaseStats.damageBase = tempBaseStats.damageTotal = 2.0 * tempBaseStats.damageBase;
    tempBaseStats.hpMax = 15.0 * tempBaseStats.damageTotal;
    return true;
}

void BossController::EnterBoss(CharacterManager* character) {
    if (!character) {
        Log::Error("[boss] EnterBoss without a hero");
        return;
    }
    // The boss's machine reads this state through FightWaiting. In the tutorial way it holds until
    // the boss is placed and the hero has been moved, and only the last line changes it to
    // Started.
    statusMiniGame = StatusMiniGame::Waiting;
    fightOver = false;
    if (!TutorialController::isTutorial()) {
        SpawnMap(character, currentIdBoss);
        return;
    }
    // The tutorial's fight opens at once: no transition, no booster.
    character->LeaveTriggers();
    if (bossMapInfo) bossMapInfo->gameObject()->SetActive(true);
    LogEvent("boss_enter");
    if (GameManager::i) GameManager::i->ChangeMiniGame(CurrentMiniGame::Boss);
    if (UIController::i && UIController::i->uIMinigame) UIController::i->uIMinigame->SetActive(true);
    PlaceBoss(bossMapInfo ? bossMapInfo->bossTutorialPos : nullptr);
    if (BossManager* boss = currentBoss.get()) {
        // The tutorial's own figures are written onto the boss just made, in place of what its
        // template carried. This has to follow PlaceBoss, which replaces currentBoss.
        boss->authoredHp = tutorialBoss.hpMax;
        boss->authoredDamage = tutorialBoss.damage;
    }
    character->Teleport(HeroStart());
    ShowHud(false);
    statusMiniGame = StatusMiniGame::Started;
}

void BossController::ExitBoss(CharacterManager* character) {
    ExitMap(character);
}

// The id passed in is ignored: the boss comes from currentIdBoss, as GetDataBoss left it. The
// arena is switched on before the boss is put into it.
MapInfo* BossController::BuildMap(int) {
    fightOver = false;
    if (bossMapInfo) bossMapInfo->gameObject()->SetActive(true);
    PlaceBoss(bossMapInfo ? bossMapInfo->bossPosition : nullptr);
    // The boss arena is no map instance of its own.
    return nullptr;
}

// Leaves currentBoss either on the new boss or empty, never on the last one. When it is empty,
// DamageShare gives 0 and no fallen boss can match the win hook.
void BossController::PlaceBoss(Transform* at) {
    if (BossManager* last = currentBoss.get()) world()->Destroy(last->gameObject());
    currentBoss.Reset();
    if (currentIdBoss < 0 || currentIdBoss >= static_cast<int>(bossTemplates.size()) ||
        !bossTemplates[static_cast<size_t>(currentIdBoss)]) {
        Log::Error("[boss] there is no template of boss {}", currentIdBoss);
        return;
    }
    if (!at) Log::Error("[boss] the boss arena has no place for the boss; it stands at the arena's origin");
    Transform* parent = bossMapInfo ? bossMapInfo->transform() : nullptr;
    // The place falls back in steps: the given transform, then the arena's own position, then the
    // world's origin.
    const Vector3 where = at ? at->position() : (parent ? parent->position() : Vector3::zero());
    GameObject* made = world()->Instantiate(bossTemplates[static_cast<size_t>(currentIdBoss)], where,
                                            Quaternion::identity(), parent);
    auto* boss = made ? made->GetComponent<BossManager>() : nullptr;
    if (!boss) {
        Log::Error("[boss] template of boss {} has no BossManager", currentIdBoss);
        return;
    }
    // The templates and the rows are separate lists and may differ in length; a boss without a row
    // keeps the level its template has.
    if (currentIdBoss < static_cast<int>(levelBosses.size()))
        boss->levelCurrent = levelBosses[static_cast<size_t>(currentIdBoss)].level;
    currentBoss = boss;
}

void BossController::RemoveMap() {
    if (bossMapInfo) bossMapInfo->gameObject()->SetActive(false);
}

Vector3 BossController::HeroStart() const {
    if (bossMapInfo && bossMapInfo->playerPosition) return bossMapInfo->playerPosition->position();
    Log::Error("[boss] the boss arena has no place for the hero");
    return bossMapInfo ? bossMapInfo->transform()->position() : Vector3(0, kMapHeight, 0);
}

void BossController::ShowHud(bool shown) {
    UIController* ui = UIController::i;
    if (!ui) return;
    for (GameObject* piece : {ui->top, ui->level, ui->money})
        if (piece) piece->SetActive(shown);
}

// A boss with 2000 hit points of which 500 are left gives 1500 / 2000 = 0.75. The negated test
// also turns away a NaN maximum, and the clamp covers current hit points below zero or above the
// maximum.
double BossController::DamageShare() const {
    const BossManager* boss = currentBoss.get();
    const CharacterStats* stats = boss ? boss->characterStats : nullptr;
    if (!stats || !(stats->baseStats.hpMax > 0.0)) return 0.0;
    const double share = (stats->baseStats.hpMax - stats->baseStats.hpCurrent) / stats->baseStats.hpMax;
    return std::clamp(share, 0.0, 1.0);
}

// The win is recorded before the panel is looked for, so progress counts even when the result
// can't be shown and the hero goes straight back. The tutorial leaves earlier and records nothing.
void BossController::BossIsDead() {
    if (fightOver) return;
    fightOver = true;
    CharacterManager* hero = Hero();
    if (TutorialController::isTutorial()) {
        OnTutorialFightOver()();
        if (hero) ExitBoss(hero);
        return;
    }
    LogEvent("boss_win");
    BossProgress::Beaten(currentIdBoss);
    if (!uiEndBoss || currentIdBoss < 0 || currentIdBoss >= static_cast<int>(levelBosses.size())) {
        Log::Error("[boss] no result panel or no row for boss {}; back to the hub", currentIdBoss);
        if (hero) ExitBoss(hero);
        return;
    }
    const LevelBoss& row = levelBosses[static_cast<size_t>(currentIdBoss)];
    // The panel may close after the controller or the hero is gone. The callback therefore holds
    // Refs and tests both instead of keeping raw pointers.
    Ref<BossController> self(this);
    Ref<CharacterManager> back(hero);
    uiEndBoss->SetStatusUI(true, row.moneyReward, row.expReward, [self, back] {
        if (self && back) self->ExitBoss(back.get());
    });
    ShowResult();
}

// The tutorial's loss ends just like its win: the hook is called, then the hero leaves. Other
// losses go on to the inherited handling, with FillResult supplying the figures.
void BossController::PlayerIsDead() {
    if (fightOver) return;
    fightOver = true;
    if (TutorialController::isTutorial()) {
        OnTutorialFightOver()();
        if (CharacterManager* hero = Hero()) ExitBoss(hero);
        return;
    }
    ArenaController::PlayerIsDead();
}

void BossController::OnEnterCovered(CharacterManager*) {
    // Description gives posBoss to the shared arena flow, so writing it here picks the station of
    // this boss. An id without a station front leaves the earlier value.
    if (GameManager::i && currentIdBoss >= 0 && currentIdBoss < static_cast<int>(stationFronts.size()))
        GameManager::i->posBoss = stationFronts[static_cast<size_t>(currentIdBoss)];
}

void BossController::OnHeroDown() {
    LogEvent("boss_lose");
}

// The floors apply to each amount separately. With a share of 0.3, 5000 money pays 1500, but 10
// experience would give 3 and is raised to 5; with a share of 0.1 the money would be 500 and is
// raised to 1000.
void BossController::FillResult(CharacterManager* hero) {
    if (!uiEndBoss || currentIdBoss < 0 || currentIdBoss >= static_cast<int>(levelBosses.size())) return;
    const LevelBoss& row = levelBosses[static_cast<size_t>(currentIdBoss)];
    const double f = DamageShare();
    const double money = std::max(f * row.moneyReward, kLossMoneyFloor);
    const double exp = std::max(f * row.expReward, kLossExpFloor);
    Ref<BossController> self(this);
    Ref<CharacterManager> back(hero);
    uiEndBoss->SetStatusUI(false, money, exp, [self, back] {
        if (self && back) self->ExitBoss(back.get());
    });
}

bool BossController::EnterForStart(const std::string& argument) {
    int id = -1;
    auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), id);
    // The whole text must be a number: "3x" stops early and an empty text fails to parse.
    // GetDataBoss comes last in the test because it also makes the selection, which must only
    // happen for a clean number.
    if (ec != std::errc() || end != argument.data() + argument.size() || !GetDataBoss(id)) {
        Log::Error("[boss] '{}' is not a boss id (0 to {})", argument,
                   static_cast<int>(levelBosses.size()) - 1);
        return false;
    }
    fightOver = false;
    // A tester's fight is one outside the tutorial (the tutorial's own fight ends without panels).
    if (TutorialController::isTutorial()) TutorialController::isTutorial(false);
    return ArenaController::EnterForStart(argument);
}
