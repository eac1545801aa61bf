/*
 * Checks two ways of moving the hero that do not come from the stick: the root motion of an
 * animation clip and a navigation agent. The first test swaps in a small controller built in code,
 * plays its Roll without and then with root motion, and expects the None state to hand control
 * back. The second builds a walkable area at kHome, lets the agent lead while the stick pushes
 * another way, then switches the agent off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterCombatManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/ResetActionFlag.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/runtime/World.h"
#include "tests/game/hero/HeroFixture.h"

namespace {

// Idle, and a half-second "Roll" whose clip carries the character 100 units forward, then "None".
std::shared_ptr<AnimatorController> RollingController() {
    auto c = std::make_shared<AnimatorController>("Rolling");
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    AnimatorControllerLayer& layer = c->AddLayer("Base Layer");
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    idle->Key("Hips", 0.0f, Vector3::zero());
    auto roll = std::make_shared<AnimationClip>("Roll", 0.5f, false);
    roll->Key("Hips", 0.0f, Vector3::zero()).Key("Hips", 0.5f, Vector3(90, 0, 0));
    // Root motion is a separate track from the Hips keys, and it alone holds the 100 units that
    // the test measures.
    roll->RootMotion(0.0f, Vector3::zero()).RootMotion(0.5f, Vector3(0, 0, 100));
    layer.AddState("Idle", idle);
    AnimatorState& rolling = layer.AddState("Roll", roll);
    AnimatorStateTransition& out = rolling.AddTransition("None");
    // Exit time 1 with no fade means None is entered once the clip has played through, after half
    // a second.
    out.hasExitTime = true;
    out.exitTime = 1.0f;
    out.duration = 0.0f;
    AnimatorState& none = layer.AddState("None", nullptr);
    // Entering None is what clears the action flags. With Speed below 0.1 the state then passes on
    // to Idle by itself.
    none.AddBehaviour<ResetActionFlag>();
    none.AddTransition("Idle").AddCondition(AnimatorConditionMode::Less, 0.1f, "Speed");
    layer.defaultState = "Idle";
    return c;
}

class HeroAnimation : public HeroFixture {};

TEST_F(HeroAnimation, RootMotionMovesTheHeroOnlyWhenAskedAndNoneHandsControlBack) {
    hero->anim->SetController(RollingController());
    game.StepFrames(2);

    hero->characterAnimatorManager->PlayTargetActionAnimation("Roll", true, false, false, false, 0.0f);
    EXPECT_TRUE(hero->isPerformingAction);
    EXPECT_FALSE(hero->canMove);
    Run(1.0f);
    EXPECT_NEAR(HeroPosition().z, 0.0f, 0.5f) << "the clip's motion is ignored without root motion";
    EXPECT_FALSE(hero->isPerformingAction) << "entering None reset the flags";

    // Set by hand to show that entering None clears a stun along with the movement flags.
    hero->characterCombatManager->stunned = true;
    // Only the third argument differs from the first play; it sets applyRootMotion.
    hero->characterAnimatorManager->PlayTargetActionAnimation("Roll", true, true, false, false, 0.0f);
    EXPECT_TRUE(hero->applyRootMotion);
    EXPECT_FALSE(hero->canRotate);
    Run(1.0f);
    // The frame that enters "None" has its flags reset before its motion is applied: one frame short.
    EXPECT_NEAR(HeroPosition().z, 100.0f, 4.0f) << "moved through the controller by the clip";
    EXPECT_NEAR(HeroPosition().y, 0.0f, 1.0f);
    EXPECT_FALSE(hero->isPerformingAction);
    EXPECT_FALSE(hero->applyRootMotion);
    EXPECT_TRUE(hero->canRotate);
    EXPECT_TRUE(hero->canMove);
    EXPECT_FALSE(hero->characterCombatManager->stunned);
}

TEST_F(HeroAnimation, WhileItsAgentIsOnTheHeroFollowsItAndIgnoresTheStick) {
    GameObject* ground = game.world().CreateGameObject("TestWalkArea");
    // Kept inactive while it is configured, so the surface is enabled only with its settings and
    // geometry in place.
    ground->SetActive(false);
    ground->transform()->SetPosition(kHome);
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->collectColliders = false;
    surface->settings.agentRadius = 30.0f;
    surface->settings.agentHeight = 180.0f;
    surface->settings.agentClimb = 30.0f;
    surface->settings.cellSize = 10.0f;
    surface->settings.cellHeight = 5.0f;
    surface->settings.minRegionArea = 400.0f;
    surface->settings.mergeRegionArea = 2000.0f;
    NavMeshSourceGeometry floor;
    // The box is 20 high and centred 10 below kHome, which puts its top at the hero's ground
    // level.
    floor.AddBox(kHome + Vector3(0, -10, 0), Vector3(2000, 20, 2000));
    surface->AddSourceGeometry(floor);
    ground->SetActive(true);

    NavMeshAgent* agent = hero->agent;
    ASSERT_NE(agent, nullptr);
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination(kHome + Vector3(500, 0, 0)));
    // The stick pushes along +z while the destination lies along +x, so any influence of the stick
    // would show up in z.
    hands->MoveStick(Vector2(0.0f, 1.0f));
    Run(5.0f);
    EXPECT_NEAR(HeroPosition().x, 500.0f, 10.0f);
    EXPECT_NEAR(HeroPosition().z, 0.0f, 10.0f) << "the stick did not move it";
    // A zero local position means the agent has not drifted away from its parent.
    EXPECT_EQ(agent->transform()->localPosition(), Vector3::zero());

    agent->SetEnabled(false);
    const Vector3 parked = HeroPosition();
    Run(0.5f);
    EXPECT_GT(HeroPosition().z - parked.z, 100.0f) << "the stick drives it again";
    hands->ReleaseStick();
}

}  // namespace
