/*
 * Tests how parameters steer the animator: triggers that fire transitions, damped floats, a
 * parameter that scales a state's speed, and the messages for wrong names and types. Parameters,
 * states and transitions are authored on the controller before Start; afterwards a test sets
 * values on the animator and steps the world to see their effect. The last test needs no animator
 * and resolves a controller directly.
 */
#include "AnimationFixture.h"
#include "platform/runtime/Log.h"

namespace {

class AnimatorTriggers : public AnimationTest {
protected:
    Animator* a = nullptr;
    // Builds a round trip: Attack takes Idle to Punch, and the end of the half-second punch leads
    // back. The indices into states follow the order of the AddState calls. Both transitions last
    // 0 s, so a change is complete within one step and In sees it at once.
    void SetUp() override {
        controller->AddParameter("Attack", AnimatorControllerParameterType::Trigger);
        base.AddState("Idle", Hold("Idle", 0.0f));
        base.AddState("Punch", Hold("Punch", 90.0f, 0.5f, false));
        base.states[0].AddTransition("Punch").AddCondition(AnimatorConditionMode::If, 0, "Attack").duration =
            0;
        auto& back = base.states[1].AddTransition("Idle");
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        back.duration = 0;
        a = Start();
    }
    bool In(const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(AnimatorTriggers, FiringTransitionConsumesTheTriggerOnce) {
    a->SetTrigger("Attack");
    // GetBool on a trigger tells whether it is still pending.
    EXPECT_TRUE(a->GetBool("Attack"));
    world.Step(0.0625f);
    EXPECT_TRUE(In("Punch"));
    EXPECT_FALSE(a->GetBool("Attack"));
    Frames(8);  // the half-second punch ends and goes back
    EXPECT_TRUE(In("Idle"));
    Frames(16);
    EXPECT_TRUE(In("Idle")) << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTriggers, UnusedTriggerWaitsUntilATransitionTestsItOrItIsReset) {
    a->SetTrigger("Attack");
    world.Step(0.0625f);
    a->SetTrigger("Attack");  // the punch has no use for it
    // A quarter of a second in, the punch is still running and no transition out of it tests
    // Attack, so the trigger stays pending. Eight more frames pass the end of the clip.
    Frames(4);
    EXPECT_TRUE(In("Punch"));
    EXPECT_TRUE(a->GetBool("Attack"));
    Frames(8);  // back in Idle, which takes it at once
    EXPECT_TRUE(In("Punch"));
    EXPECT_FALSE(a->GetBool("Attack"));

    // One second outlasts the second punch and leaves the animator in Idle, where a pending
    // trigger would fire at the next step. The reset comes before any step, so nothing does.
    Frames(16);
    a->SetTrigger("Attack");
    a->ResetTrigger("Attack");
    Frames(4);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimationTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
    controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
    base.AddState("Idle", Hold("Idle", 0.0f));
    Animator* a = Start();
    const float dt = 0.02f;
    float previous = 0.0f;
    // With a damping time of 0.1 s and a step of 0.02 s, one call covers less than half the way to
    // the target. The damping happens inside SetFloat, so the value can be read without stepping
    // the world.
    a->SetFloat("Speed", 1.0f, 0.1f, dt);
    float first = a->GetFloat("Speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    for (int i = 0; i < 50; ++i) {
        previous = a->GetFloat("Speed");
        a->SetFloat("Speed", 1.0f, 0.1f, dt);
        EXPECT_GE(a->GetFloat("Speed"), previous);
        EXPECT_LE(a->GetFloat("Speed"), 1.0f);
    }
    EXPECT_NEAR(a->GetFloat("Speed"), 1.0f, 0.01f);
    // Without a damping time the value is set at once.
    a->SetFloat("Speed", 0.25f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.25f);
}

TEST_F(AnimationTest, SpeedParameterMultipliesTheStateSpeed) {
    controller->AddParameter("AttackSpeed", AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
    base.AddState("Punch", Hold("Punch", 0.0f)).speedParameter = "AttackSpeed";
    base.states[0].speed = 2.0f;
    Animator* a = Start();
    a->SetFloat("AttackSpeed", 0.5f);
    Frames(4, 0.125f);
    // State speed 2 times parameter 0.5 gives 1, so four frames of 0.125 s play half of the
    // one-second clip. With the parameter at 3 the product is 6, and the next half second adds 3
    // passes: 3.5. normalizedTime keeps counting across loops and does not wrap to below 1.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->SetFloat("AttackSpeed", 3.0f);
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.5f);
}

TEST_F(AnimationTest, WrongParametersAreLoggedOnceAndIgnored) {
    controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
    base.AddState("Idle", Hold("Idle", 0.0f));
    Animator* a = Start();
    Log::Capture log;
    a->SetFloat("Sped", 1.0f);
    a->SetFloat("Sped", 2.0f);
    // The type is checked as well as the name: a trigger call on a float is logged and leaves its
    // value at 0.
    a->SetTrigger("Speed");
    EXPECT_EQ(log.Count("no parameter 'Sped'"), 1);
    EXPECT_EQ(log.Count("SetTrigger on float parameter 'Speed'"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
}

TEST(AnimatorController, FaultyTransitionsAreLeftOutWithTheirPlaceNamed) {
    Log::Capture log;
    AnimatorController c("Boss");
    c.AddParameter("Speed", AnimatorControllerParameterType::Float);
    auto& layer = c.AddLayer("Base Layer");
    layer.AddState("Idle", nullptr);
    layer.states[0].AddTransition("Run");  // no such state
    // A float tested as a bool.
    layer.states[0].AddTransition("Idle").AddCondition(AnimatorConditionMode::If, 0, "Speed");
    layer.AddAnyStateTransition("Idle");  // would always fire
    layer.AddState("Idle", nullptr);      // twice
    // The faults are only looked for here, once everything is declared.
    c.Resolve();
    EXPECT_EQ(
        log.Count("controller 'Boss' layer 'Base Layer' state 'Idle': transition to unknown state 'Run'"), 1);
    EXPECT_EQ(log.Count("ill-typed parameter 'Speed'"), 1);
    EXPECT_EQ(log.Count("state 'Any State': transition to 'Idle' has no condition"), 1);
    EXPECT_EQ(log.Count("state 'Idle' is declared twice"), 1);
    // A negative destinationIndex marks a transition as left out. That includes the one to Idle, a
    // state that exists, because its condition is ill-typed.
    for (const auto& t : layer.states[0].transitions)
        EXPECT_LT(t.destinationIndex, 0);
    c.Resolve();
    // The total also shows that the states without a clip add no message to the four faults above.
    EXPECT_EQ(log.Count("[animation]"), 4) << "resolved once";
}

}  // namespace
