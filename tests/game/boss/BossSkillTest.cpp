// The bosses' five skills in a real fight: when the first comes, what each throws and whom it strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "combat/boss/CollisionEffect.h"
#include "combat/boss/FlyingProjectile.h"
#include "core/data/DataController.h"
#include "modes/boss/BossController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "tests/game/boss/BossFixture.h"

namespace {

// Adds two probes to the boss fixture: the projectiles now in the world, and the heading of a
// direction. The tests hold the hero still, set `skillIsReady` by hand where the cooldown is not
// the subject, and then run the game until the cast shows.
class BossSkillTest : public BossFixture {
protected:
    // Searches the world afresh at each call, so an empty result means that no projectile is left.
    // Pointers from an earlier call may be stale once frames have run.
    std::vector<FlyingProjectile*> Projectiles() {
        return game->world().FindObjectsOfType<FlyingProjectile>();
    }
    // Angle about the vertical axis in degrees, from -180 to 180: 0 along +z and growing towards
    // +x, so (1, 0, 1) gives 45. The height of the vector plays no part.
    static float Yaw(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
};

TEST_F(BossSkillTest, TheFirstSkillComesNoEarlierThanItsCooldown) {
    Boot();
    ASSERT_TRUE(boss()->EnterForStart("0"));
    // The boss starts while the screen covers; its timer runs from then.
    ASSERT_TRUE(RunUntil([&] { return fighter() != nullptr; }, 2.0));
    game->StepFrames(1);
    // Taken one frame after the fighter appears and before the hero is placed, so the two seconds
    // stepped next count towards the cooldown.
    const double started = Time::time();
    game->Step(2.0f);
    HoldHero();
    PlaceHeroBeforeBoss(70.0f);
    const float coolDown = combat()->skillInfo.coolDown;
    // With a cooldown near zero the closing comparison would hold whatever the boss did.
    ASSERT_GT(coolDown, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return fighter()->isUsingSkill; }, coolDown + 6.0));
    EXPECT_GE(Time::time() - started, coolDown);
}

TEST_F(BossSkillTest, SkillThreeFiresThreeProjectiles30DegreesApartEachStrikingAtMostOnce) {
    Boot();
    EnterFight(2);
    ASSERT_EQ(combat()->idSkill, 3);
    HoldHero();
    // Standing through blows, the hero could be struck by every projectile that reaches it.
    hero()->characterCombatManager->hyperArmor = true;
    // From 600 units away, a shot turned 30 degrees aside passes about 600 * sin 30 = 300 units
    // from the hero, so the outer two miss.
    PlaceHeroBeforeBoss(600.0f);
    combat()->skillIsReady = true;
    ASSERT_TRUE(RunUntil([&] { return fighter()->isUsingSkill; }, 5.0));
    EXPECT_EQ(combat()->warningZone.size(), 3u) << "three arrows on the ground until the skill ends";
    std::vector<FlyingProjectile*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 3u);
    std::vector<float> yaws;
    for (FlyingProjectile* shot : shots)
        yaws.push_back(Yaw(shot->transform()->forward()));
    // The search need not return the shots in firing order. Sorted, neighbours can be compared:
    // headings of -30, 0 and 30 give two gaps of 30.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_NEAR(yaws[1] - yaws[0], 30.0f, 0.5f);
    EXPECT_NEAR(yaws[2] - yaws[1], 30.0f, 0.5f);
    const double hp = HeroHp();
    RunGame(2.5);
    EXPECT_TRUE(Projectiles().empty()) << "each gone: struck or arrived";
    EXPECT_NEAR(BlowsSince(hp), 1.0, 1e-6) << "only the middle one flies at the hero, and it strikes once";
}

TEST_F(BossSkillTest, AProjectilePassesThroughItsBossAndStrikesOnlyItsFirstCollision) {
    Boot();
    EnterFight(1);
    ASSERT_EQ(combat()->idSkill, 2);
    HoldHero();
    hero()->characterCombatManager->hyperArmor = true;
    PlaceHeroBeforeBoss(500.0f);
    combat()->skillIsReady = true;
    ASSERT_TRUE(RunUntil([&] { return !Projectiles().empty(); }, 5.0));
    // The effect is used again right after the blow, so the test relies on the projectile
    // outliving the frame in which it strikes.
    CollisionEffect* effect = Projectiles().front()->GetComponent<CollisionEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->user.get(), fighter());
    const double hp = HeroHp();
    ASSERT_TRUE(RunUntil([&] { return HeroHp() < hp; }, 2.0));
    EXPECT_FALSE(effect->notDealDamageYet);
    // Called by hand with `notDealDamageYet` already false. The total must still be one blow after
    // another second of play.
    effect->OnFirstParticleCollision();  // a later collision
    RunGame(1.0);
    EXPECT_NEAR(BlowsSince(hp), 1.0, 1e-6);
}

TEST_F(BossSkillTest, SkillFourNeverPunchesWalksAtTheHeroAndStrikesOnContact) {
    Boot();
    EnterFight(4);
    // The argument of EnterFight is not the skill id: 4 gives skill 4, but 3 gives skill 5 and 2
    // gives skill 3. Hence each of these tests checks the id first.
    ASSERT_EQ(combat()->idSkill, 4);
    HoldHero();
    PlaceHeroBeforeBoss(60.0f);
    // Within punching reach for a while: a boss with skill 4 never punches.
    const double hp = HeroHp();
    RunGame(3.0);
    EXPECT_EQ(combat()->countPunch, 0);
    EXPECT_EQ(HeroHp(), hp);
    PlaceHeroBeforeBoss(500.0f);
    combat()->skillIsReady = true;
    ASSERT_TRUE(RunUntil([&] { return fighter()->isUsingSkill; }, 5.0));
    EXPECT_EQ(combat()->warningZone.size(), 1u) << "a ring about the boss";
    const float startGap =
        Vector3::Distance(hero()->transform()->position(), fighter()->transform()->position());
    // `hp` still serves as the starting health, because the three seconds within reach were shown
    // to cost nothing.
    ASSERT_TRUE(RunUntil([&] { return HeroHp() < hp; }, 4.5)) << "it comes at the hero and strikes";
    Vector3 gap = hero()->transform()->position() - fighter()->transform()->position();
    // Only the distance along the ground counts here, so a difference in height between the two
    // cannot widen the gap.
    gap.y = 0;
    EXPECT_LT(gap.magnitude(), startGap);
    EXPECT_LE(gap.magnitude(), BossCombatManager::kTornadoContactRadius + 30.0f + 60.0f);
    EXPECT_TRUE(hero()->characterCombatManager->stunned) << "a knock-down";
    EXPECT_NEAR(BlowsSince(hp), 1.0, 1e-6) << "once per knock-down";
    EXPECT_EQ(combat()->countPunch, 0);
}

TEST_F(BossSkillTest, SkillFiveLeavesItsMarkerWhereItLayAndDashesItsDistance) {
    Boot();
    EnterFight(3);
    ASSERT_EQ(combat()->idSkill, 5);
    HoldHero();
    PlaceHeroBeforeBoss(700.0f);
    // The hero steps aside once the boss aims, out of the dash's way.
    combat()->skillIsReady = true;
    ASSERT_TRUE(RunUntil([&] { return !combat()->warningZone.empty(); }, 5.0));
    Transform* marker = combat()->warningZone.front()->transform();
    // The marker is already out when the hero moves 300 units to the boss's right, which leaves
    // the path ahead clear.
    hero()->Teleport(hero()->transform()->position() + fighter()->transform()->right() * 300.0f);
    ASSERT_TRUE(RunUntil([&] { return fighter()->isUsingSkill; }, 3.0));
    // Marker, position and heading are all read once the cast has begun, so turning or walking
    // while aiming does not count as part of the dash.
    const Vector3 markerAt = marker->position();
    const Vector3 from = fighter()->transform()->position();
    const Vector3 forward = fighter()->transform()->forward();
    EXPECT_EQ(marker->parent(), nullptr) << "detached";
    const SkillBossInfo& info = combat()->skillInfo;
    RunGame(info.timeCast + 0.2);
    EXPECT_LT(Vector3::Distance(marker->position(), markerAt), 0.5f) << "the marker stayed on the ground";
    // Projected on the heading at the start, the move should be `castDistance` times `timeCast`,
    // so `castDistance` acts as a speed. At 400 for 1.5 seconds that would be 600, give or take
    // 60. The run lasts 0.2 seconds longer than the cast, which would show a dash that went on.
    const Vector3 moved = fighter()->transform()->position() - from;
    EXPECT_NEAR(Vector3::Dot(moved, forward), info.castDistance * info.timeCast,
                info.castDistance * info.timeCast * 0.1f);
}

TEST_F(BossSkillTest, ASkillIdOutsideTheFiveCastsNothingLogsOnceAndKeepsItsTimer) {
    Boot();
    EnterFight(0);
    HoldHero();
    PlaceHeroBeforeBoss(70.0f);
    // Replaces the id after the fight has been set up, so the boss is otherwise an ordinary one.
    combat()->idSkill = 9;
    // Two rounds are needed: the flag must drop again each time, while the log line is counted
    // once over both.
    for (int round = 0; round < 2; ++round) {
        combat()->skillIsReady = true;
        ASSERT_TRUE(RunUntil([&] { return !combat()->skillIsReady; }, 3.0)) << "the timer restarted";
        EXPECT_TRUE(combat()->warningZone.empty());
        EXPECT_TRUE(Projectiles().empty());
    }
    EXPECT_EQ(game->log().Count("none of the five boss skills"), 1);
}

}  // namespace
