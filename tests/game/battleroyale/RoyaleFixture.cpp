/*
 * Boots a whole game and drives a battle royale in it through the game's own controllers. Boot
 * comes first, then Levels, then EnterFighting, which leaves a running fight for the map and bot
 * helpers. The accessors look the controller, hero and map up again at every call, so they follow
 * the current game. Deaths go through TakeDamage with the victim's remaining hit points, so the
 * game's own death handling runs.
 */
#include "tests/game/battleroyale/RoyaleFixture.h"

#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/ui/MapInfo.h"
#include "meta/missions/DailyTaskController.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "modes/common/ArenaController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

void RoyaleFixture::Boot(std::string start) {
    game.emplace(12345, std::move(start));
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    game->Step(5.5f);
    // An ASSERT that fails below leaves Boot but not the test that called it.
    game->world().MakeCurrent();
    ASSERT_NE(royale(), nullptr);
    ASSERT_NE(hero(), nullptr);
}

BattleRoyalController* RoyaleFixture::royale() {
    return dynamic_cast<BattleRoyalController*>(ArenaController::Of(CurrentMiniGame::BattleRoyale));
}

PlayerManager* RoyaleFixture::hero() {
    return GameManager::i ? GameManager::i->player : nullptr;
}

MapInfo* RoyaleFixture::map() {
    return royale()->currentMap.get();
}

Vector3 RoyaleFixture::Center() {
    return map()->center->position();
}

void RoyaleFixture::Levels(std::vector<InfoLevel> rows) {
    royale()->battleRoyaleData.infoLevels = std::move(rows);
}

InfoLevel RoyaleFixture::Row(int bots) {
    InfoLevel row;
    row.infoBots = {{bots, 1, 1}};
    row.drainOnKillPercent = 0.1f;
    row.rewardWinMoney = 1000;
    row.rewardWinExp = 100;
    return row;
}

void RoyaleFixture::EnterFighting(int id) {
    BaseStats& stats = hero()->characterStats->baseStats;
    // Current and maximum rise together, so the hero does not start with more hit points than its
    // maximum.
    stats.hpBase = stats.hpMax = stats.hpCurrent = 1e9;
    // The qualified name picks the base class's entry, whatever BattleRoyalController declares
    // under that name.
    ASSERT_TRUE(royale()->ArenaController::EnterForStart(std::to_string(id)));
    // The cap of 1200 frames turns a fight that never gets going into a failed assert below
    // instead of an endless loop.
    for (int frame = 0;
         frame < 1200 && !(royale()->Checking() && royale()->statusMiniGame == StatusMiniGame::Started);
         ++frame)
        game->StepFrames(1);
    ASSERT_NE(map(), nullptr);
    ASSERT_EQ(royale()->statusMiniGame, StatusMiniGame::Started);
    ASSERT_TRUE(royale()->Checking()) << "every bot placed";
}

std::vector<EnemyManager*> RoyaleFixture::Bots() {
    return royale()->Bots();
}

std::vector<EnemyManager*> RoyaleFixture::LiveBots() {
    std::vector<EnemyManager*> live;
    for (EnemyManager* bot : Bots())
        if (!bot->characterCombatManager->isDead) live.push_back(bot);
    return live;
}

void RoyaleFixture::Fell(EnemyManager* bot) {
    // The blow points from the hero towards the bot.
    bot->characterCombatManager->TakeDamage(bot->characterStats->baseStats.hpCurrent,
                                            bot->transform()->position() - hero()->transform()->position(),
                                            hero(), false);
    ASSERT_TRUE(bot->characterCombatManager->isDead);
}

std::vector<EnemyManager*> RoyaleFixture::LeaveStanding(int standing) {
    std::vector<EnemyManager*> live = LiveBots();
    EXPECT_GE(static_cast<int>(live.size()), standing);
    std::vector<EnemyManager*> felled;
    // The list was taken before the first blow, so deaths do not shift the indices. With five
    // alive and `standing` 2, bots 2, 3 and 4 fall and the first two stay.
    for (size_t k = static_cast<size_t>(standing); k < live.size(); ++k) {
        Fell(live[k]);
        felled.push_back(live[k]);
    }
    return felled;
}

void RoyaleFixture::HeroFalls() {
    PlayerManager* h = hero();
    // The amount is read at the moment of the blow, so it is fatal even after EnterFighting has
    // raised the hero to 1e9.
    h->characterCombatManager->TakeDamage(h->characterStats->baseStats.hpCurrent, Vector3::up(), nullptr,
                                          true);
    ASSERT_TRUE(h->characterCombatManager->isDead);
}

bool RoyaleFixture::InHub() {
    return GameManager::i->currentMiniGame == CurrentMiniGame::None;
}

int RoyaleFixture::Mission(int id) {
    return DailyTaskController::Progress(id);
}
