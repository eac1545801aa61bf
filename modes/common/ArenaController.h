#pragma once
// The arena flow the io arena, the battle royale and the boss fight share, written once: the entry panel
// calls SpawnMap; the screen transition covers; the map instance is built far above the hub, the mode
// changes (ChangeMiniGame), the hero is placed and the spawning routine starts; the screen uncovers on
// the booster panel, whose choice starts the fight; the hero's death opens the revive panel (or the
// result panel), the result panel pays and calls ExitMap, which takes the hero back to the hub.
// A mode derives, states its ArenaDescription and overrides only the hooks where it differs.
#include <functional>
#include <string>
#include <vector>

#include "core/StartSituations.h"
#include "core/StatusMiniGame.h"
#include "modes/common/ArenaDescription.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

class ArenaResultPanel;
class CharacterManager;
class MapInfo;
class UIRevive;

class ArenaController : public Component {
public:
    // Where every arena map is instantiated: far above the hub, so that both navigation surfaces and all
    // colliders can stay loaded at once.
    static constexpr float kMapHeight = 10000.0f;

    StatusMiniGame statusMiniGame = StatusMiniGame::Waiting;
    std::vector<Template> mapMiniGame;  // the arena maps, by map id
    Ref<MapInfo> currentMap;            // the map instance in use, or none
    UIRevive* uiRevive = nullptr;
    ArenaResultPanel* uiResult = nullptr;
    RoutineHandle spawning;

    // The arena controller of that mode in the running world, or null.
    static ArenaController* Of(CurrentMiniGame mode);
    // The one of the mode now played, or null in the hub.
    static ArenaController* Current();

    virtual const ArenaDescription& Description() const = 0;

    // Enter on map `id` with the hero: Waiting, then the transition (see the file comment).
    void SpawnMap(CharacterManager* character, int id);
    // Back to the hub through the transition. Nothing happens when the screen uncovers.
    void ExitMap(CharacterManager* character);
    // The result panel, or ExitMap (logged) for a mode without one, so that the hero never stays behind.
    void ShowResult();
    // The hero has died; invoked by name a second after the death. Offers the revive panel when the mode
    // does (outside the tutorial), else shows the result panel; fills the result panel either way.
    virtual void PlayerIsDead();
    // The revive panel's advert was watched: a full refill, the hero revived and placed at RevivePoint.
    virtual void ReviveHero(CharacterManager* hero);
    // The revive panel was declined or ran out: the result panel, already filled.
    virtual void ReviveDeclined();
    // The booster panel's advert for one booster was watched; the fight starts after it.
    enum class Booster { Attack, Power, Hp };
    virtual void BoosterBought(Booster booster);

    // A start situation family for this mode ("io" with map ids): entering it presses the mode's fight
    // button for the argument's map and declines the booster, so the fight runs at once.
    static StartSituations::Family StartFamily(std::string name, CurrentMiniGame mode, std::string summary,
                                               std::function<std::vector<std::string>()> arguments);
    // What the start situation does with its argument: a map id, then SpawnMap with the booster declined.
    // False (logged) when the argument is not a map of this arena or there is no hero.
    virtual bool EnterForStart(const std::string& argument);

    void Awake() override;
    void OnDestroy() override;

protected:
    // Screen covered on entry, before the mode changes: reset the mode's counters, show its display part.
    virtual void OnEnterCovered(CharacterManager* /*hero*/) {}
    // The map instance of map `id` (the previous one is gone); null (logged) when there is no such map.
    virtual MapInfo* BuildMap(int id);
    // Removes the map instance (its bots go with it).
    virtual void RemoveMap();
    // Where the hero starts on the map: its centre.
    virtual Vector3 HeroStart() const;
    // Started with each entry once the hero stands on the map; stopped on exit. None by default.
    virtual Routine SpawningBot();
    // The fight is over for the hero: fill the result panel with what it pays and what runs on its close
    // (usually ExitMap of the hero).
    virtual void FillResult(CharacterManager* hero) = 0;
    // The hero is down, right after the revive or result panel is shown (analytics of the death).
    virtual void OnHeroDown() {}
    // Where a revived hero stands: the map centre.
    virtual Vector3 RevivePoint(CharacterManager* hero);
    // Screen covered on the way back, after the hero is in the hub again and the mode is None.
    virtual void OnExitCovered(CharacterManager* /*hero*/) {}
    // The hero as it comes back: alive and its stats reloaded, the fight's boosters gone.
    virtual void TeleBack(CharacterManager* hero);

    // The hero of the game manager, or null (logged).
    CharacterManager* Hero() const;
    // The fight starts: Started, the booster panel hidden.
    void StartFight();

private:
    void EnterCovered(CharacterManager* hero, int id);
    void EnterUncovered();
    void LeaveCovered(CharacterManager* hero);
    void SetHudPieces(bool shown);
    bool declineBoosterOnce = false;
    bool leaving = false;  // an exit is under way: a second ExitMap waits for nothing and is ignored
    bool registered = false;
};
