/*
 * Drives a booted game for the io arena tests. Boot must come first: the other helpers look up the
 * arena and the hero afresh and use them without a null check. Plan goes before an entry helper,
 * because it replaces the arena's spawn list. An ASSERT that fails inside a helper returns from
 * that helper alone, so the test body goes on.
 */
#include "tests/game/io/IoFixture.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/ui/MapInfo.h"
#include "modes/common/ArenaController.h"
#include "modes/io/IoController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

void IoFixture::Boot(std::string start) {
    game.emplace(12345, std::move(start));
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    game->Step(5.5f);
    game->world().MakeCurrent();
    ASSERT_NE(io(), nullptr);
    ASSERT_NE(hero(), nullptr);
}

IoController* IoFixture::io() {
    return dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
}

PlayerManager* IoFixture::hero() {
    return GameManager::i ? GameManager::i->player : nullptr;
}

MapInfo* IoFixture::map() {
    return io()->currentMap.get();
}

Vector3 IoFixture::Center() {
    return map()->center->position();
}

void IoFixture::Plan(std::vector<LogicSpawnBot> plan) {
    io()->logicSpawnBots = std::move(plan);
}

void IoFixture::EnterWaiting(int id) {
    io()->SpawnMap(hero(), id);
    game->Step(2.1f);
    ASSERT_NE(map(), nullptr);
    ASSERT_TRUE(Shown(std::string(kBooster) + "BtnNoTks"));
}

void IoFixture::EnterFighting(int id) {
    ASSERT_TRUE(io()->EnterForStart(std::to_string(id)));
    game->Step(2.1f);
    ASSERT_NE(map(), nullptr);
    ASSERT_EQ(io()->statusMiniGame, StatusMiniGame::Started);
}

bool IoFixture::WaitForBots(size_t count) {
    for (int frame = 0; frame < 600; ++frame) {
        if (Bots().size() >= count) return true;
        game->StepFrames(1);
    }
    // Counts once more, since a bot may have appeared in the last of the 600 steps.
    return Bots().size() >= count;
}

std::vector<EnemyManager*> IoFixture::Bots() {
    return io()->Bots();
}

void IoFixture::KillByHero(EnemyManager* bot) {
    // Read before the blow, so the damage equals what is left; the direction runs from the hero
    // towards the bot.
    const double hp = bot->characterStats->baseStats.hpCurrent;
    bot->characterCombatManager->TakeDamage(
        hp, bot->transform()->position() - hero()->transform()->position(), hero(), false);
    ASSERT_TRUE(bot->characterCombatManager->isDead);
}

void IoFixture::HeroDies() {
    PlayerManager* h = hero();
    h->characterCombatManager->TakeDamage(h->characterStats->baseStats.hpCurrent, Vector3::up(), nullptr,
                                          true);
    ASSERT_TRUE(h->characterCombatManager->isDead);
    RunGame(1.1);
}

void IoFixture::RunGame(double seconds) {
    const double end = Time::time() + seconds;
    // The cap of 36,000 frames ends the loop even if game time stands still. The small margin
    // keeps a rounding error in the times from costing one more frame.
    for (int frame = 0; frame < 60 * 600 && Time::time() < end - 1e-6; ++frame)
        game->StepFrames(1);
}
