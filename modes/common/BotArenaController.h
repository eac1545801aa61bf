#pragma once
// An arena where the hero brawls a crowd of bots on one of its maps (the io arena, the battle royale):
// the bot template, the spawning routine over the mode's bot groups, the spawn point search, the bots of
// the map and the mode's part of the arena display. A mode states its groups and what a placed bot gets.
//
// Spawning (one sample a frame): the groups from the last to the first; a sampled point is taken when it
// lies on the walkable ground, at least 300 from the map's centre and at least 200 from the bot placed
// last. A revived hero stands where a fallen bot would come back.
#include <string_view>
#include <vector>

#include "modes/common/ArenaController.h"
#include "modes/common/ArenaSpawns.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"
#include "platform/runtime/World.h"

class CharacterCombatManager;
class EnemyManager;
class UIMinigame;

class BotArenaController : public ArenaController {
public:
    static constexpr float kNoSpawnNearCenter = 300.0f;  // no bot starts this close to the hero's start
    static constexpr float kSpawnSpacing = 200.0f;       // nor this close to the bot placed before it
    static constexpr float kRespawnFromCenter = ArenaSpawns::kFromCenter;  // respawns keep this far off
    static constexpr int kRespawnTries = ArenaSpawns::kTries;

    Template botTemplate;
    Ref<EnemyManager> enemy;  // the bot placed last in this fight
    Vector3 hit{};            // the last sampled spawn point

    // A point of the map's walkable ground at least 200 from its centre; revives the character. The
    // search is bounded: without such ground it falls back to the walkable point nearest the centre (logged).
    Vector3 FindSpawnPos(CharacterCombatManager& characterCombatManager);
    // center + a random point of the ball of radius range, moved to the nearest walkable point; false
    // (and the zero vector) when there is none.
    bool RandomPoint(Vector3 center, float range, Vector3& result);
    // The bots of the current map.
    std::vector<EnemyManager*> Bots() const;

protected:
    // The mode's name at the head of its log lines ("io").
    virtual std::string_view LogTag() const = 0;
    // How many bots each group brings, group by group; read once as the spawning starts.
    virtual std::vector<int> SpawnGroups() = 0;
    // A bot of group `group` stands on the map (it is `enemy` already).
    virtual void OnBotPlaced(EnemyManager& bot, int group) = 0;
    // Every group stands on the map, or the template made no bot.
    virtual void OnAllPlaced() {}
    // The mode's part of the arena display.
    virtual GameObject* OwnDisplay(const UIMinigame& display) const = 0;

    // Entry: no bot placed yet, the mode's display part shown and the other bot arena's hidden, the hero's
    // bar shown. Exit: the display part and the hero's bar hidden.
    void OnEnterCovered(CharacterManager* hero) override;
    void OnExitCovered(CharacterManager* hero) override;
    Routine SpawningBot() override;
    Vector3 RevivePoint(CharacterManager* hero) override;

    // The controller of type T of the running world: the stored one, one found in the world, or a new one
    // (logged as `what`: it has no maps).
    template <class T>
    static T* Instance(Ref<T>& stored, const char* objectName, std::string_view tag, std::string_view what) {
        if (T* arena = stored.get()) return arena;
        World* world = World::Current();
        if (!world) return nullptr;
        if (auto* found = world->FindObjectOfType<T>(true)) {
            stored = found;
            return found;
        }
        Log::Warning("[{}] no {} in the world; a new one has no maps", tag, what);
        auto* made = world->CreateGameObject(objectName)->template AddComponent<T>();
        stored = made;
        return made;
    }
};
