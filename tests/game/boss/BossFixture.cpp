/*
 * Boots a whole game and runs a boss fight in it for the tests. Boot comes first and EnterFight
 * next, since the boss exists only after an entry and the helpers that place the hero or measure
 * blows dereference it. Waiting is done in game time, stepping frame by frame, with a cap on
 * frames so that a stalled clock cannot hang a test.
 */
#include "tests/game/boss/BossFixture.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "modes/boss/BossController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

void BossFixture::Boot() {
    game.emplace(12345);
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    game->Step(5.5f);
    game->world().MakeCurrent();
    ASSERT_NE(boss(), nullptr);
    ASSERT_NE(hero(), nullptr);
}

BossController* BossFixture::boss() {
    return dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
}

PlayerManager* BossFixture::hero() {
    return GameManager::i ? GameManager::i->player : nullptr;
}

BossManager* BossFixture::fighter() {
    return boss()->currentBoss.get();
}

BossCombatManager* BossFixture::combat() {
    return fighter() ? fighter()->bossCombatManager : nullptr;
}

void BossFixture::EnterFight(int id) {
    ASSERT_TRUE(boss()->EnterForStart(std::to_string(id)));
    // Lets the transition play out, so the fight has started when the checks run.
    game->Step(2.1f);
    ASSERT_NE(fighter(), nullptr);
    ASSERT_EQ(boss()->statusMiniGame, StatusMiniGame::Started);
    ASSERT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::Boss);
}

void BossFixture::HoldHero() {
    PlayerManager* h = hero();
    // The punch delay is made huge and counted from now, and the punch flag is cleared as well, so
    // neither the timer nor a punch already allowed sets the hero off.
    h->characterCombatManager->timeDelayPunch = 1e9f;
    h->characterCombatManager->timePunch = Time::time();
    h->characterCombatManager->canPunch = false;
    BaseStats& s = h->characterStats->baseStats;
    s.hpBase = s.hpMax = s.hpCurrent = 1e7;
}

void BossFixture::PlaceHeroBeforeBoss(float distance) {
    Transform* b = fighter()->transform();
    hero()->Teleport(b->position() + b->forward() * distance);
    game->StepFrames(1);
}

void BossFixture::RunGame(double seconds) {
    const double end = Time::time() + seconds;
    // The small tolerance keeps rounding in the summed frame times from costing one extra frame.
    for (int frame = 0; frame < 60 * 600 && Time::time() < end - 1e-6; ++frame)
        game->StepFrames(1);
}

bool BossFixture::RunUntil(const std::function<bool()>& pred, double seconds) {
    const double end = Time::time() + seconds;
    for (int frame = 0; frame < 60 * 600 && Time::time() < end; ++frame) {
        // Tested before each step, so a condition that already holds costs no frame; the last call
        // below covers the final step.
        if (pred()) return true;
        game->StepFrames(1);
    }
    return pred();
}

double BossFixture::HeroHp() {
    return hero()->characterStats->baseStats.hpCurrent;
}

double BossFixture::BlowsSince(double before) {
    // Gives 1 for a plain blow and 2 for a doubled one. Take `before` from HeroHp ahead of the
    // blow.
    return (before - HeroHp()) / fighter()->characterStats->baseStats.damageTotal;
}

bool BossFixture::Logged(const std::string& name) {
    for (const AnalyticsEvent& e : game->analytics().events)
        if (e.name == name) return true;
    return false;
}
