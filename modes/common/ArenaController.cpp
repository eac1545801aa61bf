/*
 * Carries the hero from the hub into an arena and back. SpawnMap and ExitMap hand callbacks to the
 * screen transition, and the map, the mode and the hero's place change while the screen is
 * covered. Controllers enter themselves in a table by mode in Awake; the two registrations below
 * use it to route a hero's death and the bots' waiting question to the right arena. statusMiniGame
 * turns Waiting in SpawnMap and Started in StartFight, and that value is what holds or releases
 * the bots.
 */
#include "modes/common/ArenaController.h"

#include <array>
#include <charconv>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "core/ui/MapInfo.h"
#include "modes/common/ArenaResultPanel.h"
#include "modes/common/UIBooster.h"
#include "modes/common/UIRevive.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "services/AnalyticManager.h"

namespace {
std::array<ArenaController*, CurrentMiniGameCount> controllers{};

// Gives -1 for anything outside 1 to CurrentMiniGameCount - 1, so a caller must test for a
// negative slot before it indexes the table.
int SlotOf(CurrentMiniGame mode) {
    const int slot = static_cast<int>(mode);
    return slot > 0 && slot < CurrentMiniGameCount ? slot : -1;
}

// The hero's death reaches the arena of the mode it happened in a second later.
const Hook<void(CurrentMiniGame)>::Registration heroDown(PlayerCombatManager::OnHeroDown(),
                                                         [](CurrentMiniGame mode) {
                                                             if (ArenaController* arena =
                                                                     ArenaController::Of(mode))
                                                                 arena->PlayerIsDead();
                                                         });

// Bots stay idle while the arena of their mode waits to start.
const Query<bool(CurrentMiniGame)>::Registration waiting(EnemyManager::ArenaWaiting(),
                                                         [](CurrentMiniGame mode) {
                                                             const ArenaController* arena =
                                                                 ArenaController::Of(mode);
                                                             // A mode without a registered controller answers
                                                             // false, so this query holds no bots idle there.
                                                             return arena && arena->statusMiniGame ==
                                                                                 StatusMiniGame::Waiting;
                                                         });
}  // namespace

ArenaController* ArenaController::Of(CurrentMiniGame mode) {
    const int slot = SlotOf(mode);
    return slot < 0 ? nullptr : controllers[slot];
}

ArenaController* ArenaController::Current() {
    return GameManager::i ? Of(GameManager::i->currentMiniGame) : nullptr;
}

void ArenaController::Awake() {
    const int slot = SlotOf(Description().mode);
    if (slot < 0) {
        Log::Error("[arena] '{}' states mode {}, which is no arena", name(),
                   static_cast<int>(Description().mode));
        return;
    }
    // The first controller of a mode keeps the slot. A later one returns with `registered` still
    // false, so its OnDestroy cannot clear the entry of the first.
    if (controllers[slot] && controllers[slot] != this) {
        Log::Error("[arena] a second controller of mode {} ('{}') is ignored", ToString(Description().mode),
                   name());
        return;
    }
    controllers[slot] = this;
    registered = true;
}

void ArenaController::OnDestroy() {
    const int slot = SlotOf(Description().mode);
    if (registered && slot >= 0 && controllers[slot] == this) controllers[slot] = nullptr;
}

CharacterManager* ArenaController::Hero() const {
    CharacterManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!hero) Log::Error("[arena] {}: there is no hero", ToString(Description().mode));
    return hero;
}

void ArenaController::SpawnMap(CharacterManager* character, int id) {
    if (!character) {
        Log::Error("[arena] {}: SpawnMap without a hero", ToString(Description().mode));
        return;
    }
    // Set before the transition begins, so a Started left over from the last fight no longer
    // answers the bots' query while the screen closes.
    statusMiniGame = StatusMiniGame::Waiting;
    // The transition may run the callbacks later, when the controller or the hero could be gone;
    // they hold Refs and test them instead of keeping plain pointers.
    Ref<ArenaController> self(this);
    Ref<CharacterManager> hero(character);
    auto closed = [self, hero, id] {
        if (self && hero) self->EnterCovered(hero.get(), id);
    };
    auto opened = [self] {
        if (self) self->EnterUncovered();
    };
    if (UIController::i)
        UIController::i->TeleportToAnotherLocationTransition(closed, opened);
    else {
        // Without an interface both stages run at once and in the same order, so the entry still
        // completes.
        closed();
        opened();
    }
}

void ArenaController::EnterCovered(CharacterManager* hero, int id) {
    const ArenaDescription& d = Description();
    // The hub's triggers go to sleep with the hub below: the hero leaves them first, as a walk out would.
    hero->LeaveTriggers();
    if (!d.analyticsEnter.empty() && AnalyticManager::i)
        AnalyticManager::i->LogEventContent(d.analyticsEnter);
    OnEnterCovered(hero);
    if (UIController::i && UIController::i->uIMinigame) UIController::i->uIMinigame->SetActive(true);
    if (GameManager::i) GameManager::i->ChangeMiniGame(d.mode);
    // The old map goes before currentMap is overwritten; after that nothing here could find it to
    // destroy it.
    RemoveMap();
    currentMap = BuildMap(id);
    // Must follow BuildMap, because HeroStart reads currentMap. When the build failed, the hero
    // goes to the fallback point at kMapHeight.
    hero->Teleport(HeroStart());
    // Stops the routine of an earlier entry before its handle is replaced; otherwise two spawning
    // routines could run side by side.
    StopCoroutine(spawning);
    spawning = StartCoroutine(SpawningBot());
    SetHudPieces(false);
}

void ArenaController::EnterUncovered() {
    // The flag is used up by this entry whichever branch follows, so the next ordinary entry
    // offers the booster panel again.
    const bool decline = declineBoosterOnce;
    declineBoosterOnce = false;
    UIBooster* booster = UIController::i && UIController::i->uIBooster
                             ? UIController::i->uIBooster->GetComponent<UIBooster>()
                             : nullptr;
    if (TutorialController::isTutorial() || decline || !booster) {
        if (!booster && !TutorialController::isTutorial() && !decline)
            Log::Warning("[arena] {}: no booster panel; the fight starts at once",
                         ToString(Description().mode));
        StartFight();
        return;
    }
    // The status stays Waiting from here until StartFight is called, so the bots remain idle while
    // the panel is open.
    booster->gameObject()->SetActive(true);
    booster->BoosterSetup(*this);
}

void ArenaController::StartFight() {
    statusMiniGame = StatusMiniGame::Started;
    if (UIController::i && UIController::i->uIBooster) UIController::i->uIBooster->SetActive(false);
}

MapInfo* ArenaController::BuildMap(int id) {
    // With three maps the ids 0 to 2 pass; -1, 3 or an empty template slot is logged and gives
    // null.
    if (id < 0 || id >= static_cast<int>(mapMiniGame.size()) || !mapMiniGame[id]) {
        Log::Error("[arena] {}: there is no map {} (the arena has {})", ToString(Description().mode), id,
                   mapMiniGame.size());
        return nullptr;
    }
    // The null parent matters: RemoveMap climbs to the topmost transform and destroys it, so a map
    // placed under another object would take that object with it.
    GameObject* map =
        world()->Instantiate(mapMiniGame[id], Vector3(0, kMapHeight, 0), Quaternion::identity(), nullptr);
    MapInfo* info = map ? map->GetComponentInChildren<MapInfo>(true) : nullptr;
    if (!info) Log::Error("[arena] map template '{}' has no MapInfo", mapMiniGame[id].name);
    return info;
}

void ArenaController::RemoveMap() {
    if (MapInfo* map = currentMap.get()) {
        // The whole instance: MapInfo may sit below its root.
        Transform* root = map->transform();
        while (root->parent())
            root = root->parent();
        world()->Destroy(root->gameObject());
    }
    currentMap.Reset();
}

Vector3 ArenaController::HeroStart() const {
    MapInfo* map = currentMap.get();
    // With no map, this is the same point at which BuildMap places its instances, (0, 10000, 0).
    if (!map) return Vector3(0, kMapHeight, 0);
    return map->center ? map->center->position() : map->transform()->position();
}

Vector3 ArenaController::RevivePoint(CharacterManager*) {
    return HeroStart();
}

Routine ArenaController::SpawningBot() {
    // The co_return makes this a coroutine that ends at once, so EnterCovered can start it without
    // asking whether the mode spawns bots.
    co_return;
}

void ArenaController::ShowResult() {
    if (uiResult) {
        uiResult->gameObject()->SetActive(true);
        return;
    }
    Log::Error("[arena] {}: no result panel; back to the hub", ToString(Description().mode));
    ExitMap(Hero());
}

void ArenaController::PlayerIsDead() {
    // A mode that allows revival but has no revive panel set goes straight to the result, so the
    // hero is not left waiting on nothing.
    const bool revive = Description().revive && !TutorialController::isTutorial() && uiRevive;
    if (revive)
        uiRevive->gameObject()->SetActive(true);
    else
        ShowResult();
    OnHeroDown();
    // Done even while the revive panel is open, which is why ReviveDeclined only has to show the
    // result.
    if (CharacterManager* hero = Hero()) FillResult(hero);
}

void ArenaController::ReviveHero(CharacterManager* hero) {
    if (!hero) return;
    // Stats and combat manager are each optional; a hero lacking either is still moved to the
    // revive point.
    if (CharacterStats* stats = hero->characterStats) stats->HealthValueChange(stats->baseStats.hpMax);
    if (CharacterCombatManager* combat = hero->characterCombatManager) combat->Revive();
    hero->Teleport(RevivePoint(hero));
}

void ArenaController::ReviveDeclined() {
    ShowResult();
}

void ArenaController::BoosterBought(Booster booster) {
    CharacterManager* hero = Hero();
    CharacterStats* stats = hero ? hero->characterStats : nullptr;
    if (!stats) return;
    // Each doubles its stat for this fight; the stats are reloaded on the way back.
    switch (booster) {
        case Booster::Attack:
            // The amount added is the base value itself: a damageTotal of 120 is buffed by 120,
            // giving 240.
            stats->BuffDamage(stats->baseStats.damageTotal);
            break;
        case Booster::Power:
            stats->BuffMagicDamage(stats->baseStats.magicDamageTotal);
            break;
        case Booster::Hp:
            stats->BuffHP(stats->baseStats.hpMax);
            break;
    }
}

void ArenaController::ExitMap(CharacterManager* character) {
    if (!character) {
        Log::Error("[arena] {}: ExitMap without a hero", ToString(Description().mode));
        return;
    }
    // Covers the time between the request and the covered screen, so a second call cannot start
    // another transition or run LeaveCovered twice.
    if (leaving) {
        Log::Warning("[arena] {}: already on the way back to the hub", ToString(Description().mode));
        return;
    }
    leaving = true;
    Ref<ArenaController> self(this);
    Ref<CharacterManager> hero(character);
    auto closed = [self, hero] {
        if (!self) return;
        // Cleared before the hero is tested, so an exit whose hero has vanished does not block
        // later ones.
        self->leaving = false;
        if (hero) self->LeaveCovered(hero.get());
    };
    if (UIController::i)
        UIController::i->TeleportToAnotherLocationTransition(closed, nullptr);
    else
        closed();
}

void ArenaController::LeaveCovered(CharacterManager* hero) {
    // Stopped before RemoveMap, so the routine cannot go on spawning once its map is destroyed.
    StopCoroutine(spawning);
    if (UIController::i && UIController::i->uIMinigame) UIController::i->uIMinigame->SetActive(false);
    if (GameManager::i) GameManager::i->ChangeMiniGame(CurrentMiniGame::None);
    RemoveMap();
    const ArenaDescription& d = Description();
    // hubReturn is a pointer to a member, so each arena picks its own Vector3 of the game manager;
    // when it is null this teleport is skipped.
    if (GameManager::i && d.hubReturn) hero->Teleport(GameManager::i->*d.hubReturn);
    TeleBack(hero);
    SetHudPieces(true);
    if (!d.tutorialStep.empty() && TutorialController::isTutorial()) {
        if (TutorialController::CurrentStepName() == d.tutorialStep)
            TutorialController::NextStepInState(2);
        else
            TutorialController::Draw();
    }
    OnExitCovered(hero);
}

void ArenaController::TeleBack(CharacterManager* hero) {
    // The cast also gives null for a missing combat manager; such a hero skips Revive below and
    // just has its data reloaded.
    if (auto* fighter = dynamic_cast<PlayerCombatManager*>(hero->characterCombatManager)) {
        fighter->TeleBack();
        return;
    }
    if (CharacterCombatManager* combat = hero->characterCombatManager) combat->Revive();
    hero->LoadData();
}

void ArenaController::SetHudPieces(bool shown) {
    UIController* ui = UIController::i;
    if (!ui) return;
    const ArenaDescription& d = Description();
    // A piece is touched only if the description hides it, so the way back does not switch on
    // something this arena never switched off.
    if (d.hidesTop && ui->top) ui->top->SetActive(shown);
    if (d.hidesLevel && ui->level) ui->level->SetActive(shown);
    if (d.hidesMoney && ui->money) ui->money->SetActive(shown);
}

bool ArenaController::EnterForStart(const std::string& argument) {
    int id = -1;
    auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), id);
    // The whole text must be a number: "2" passes if there are at least three maps, "2x" stops
    // before its end, "-1" parses but is below 0, and empty or overflowing text sets an error
    // code.
    if (ec != std::errc() || end != argument.data() + argument.size() || id < 0 ||
        id >= static_cast<int>(mapMiniGame.size())) {
        Log::Error("[arena] {}: '{}' is not a map id (0 to {})", ToString(Description().mode), argument,
                   static_cast<int>(mapMiniGame.size()) - 1);
        return false;
    }
    CharacterManager* hero = Hero();
    if (!hero) return false;
    // Set after the checks that can fail, so a refused start does not leave the flag behind to
    // skip the booster panel of a later entry.
    declineBoosterOnce = true;
    SpawnMap(hero, id);
    return true;
}

StartSituations::Family ArenaController::StartFamily(std::string name, CurrentMiniGame mode,
                                                     std::string summary,
                                                     std::function<std::vector<std::string>()> arguments) {
    StartSituations::Family family;
    family.name = std::move(name);
    family.summary = std::move(summary);
    family.arguments = std::move(arguments);
    // Captures the mode, not a controller: the lookup happens on entering, so the family can be
    // built before any controller has registered in Awake.
    family.enter = [mode](World&, const std::string& argument) {
        ArenaController* controller = Of(mode);
        if (!controller) {
            Log::Error("[arena] no controller of mode {} in the game scene", ToString(mode));
            return false;
        }
        return controller->EnterForStart(argument);
    };
    return family;
}
