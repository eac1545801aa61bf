/*
 * Builds the slap fighters' animation clips from keyed poses and wires them into one animator
 * controller. Ready and Brace are full-body poses that the clips start from or return to, which
 * keeps the joins between clips smooth. Triggers start a slap, a hit or the win from any state,
 * and the Int parameters choose which slap plays. When its clip runs out, a slap leads through a
 * reaction to the waiting pose, and a hit leads back to Idle. Controller builds all this on its
 * first call and returns the same object afterwards.
 */
#include "content/slap/SlapAnimations.h"

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace SlapAnimations {

namespace {
using Clip = std::shared_ptr<AnimationClip>;
using Mode = AnimatorConditionMode;

// Local Euler angles of the T-posed skeleton: an arm's z lowers it (+ left, - right) and y swings it
// forward (+ left, - right); a forearm's z bends the elbow (- left, + right).
constexpr float kArmDown = 75.0f;
constexpr float kHips = 1.0f;  // rest height of the hips, metres in the model

Clip Make(const std::string& name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// `height` is an offset from the rest height, not an absolute position: -0.02 keys the hips at
// 0.98. The default arguments also reset the forward shift and the turn, so a plain call brings
// the hips back to the middle.
void Hips(AnimationClip& c, float t, float height, float forward = 0, Vector3 turn = {}) {
    c.Key("Hips", t, turn, {0, kHips + height, forward});
}

// Arms hanging, knees soft, weight settling.
void Ready(AnimationClip& c, float t, float breathe) {
    // `breathe` is in degrees for the arms and chest: 4 lifts the arms from 75 to 71 and tips the
    // chest back by 4. The same value lowers the hips slightly, to 0.964 instead of 0.98. Ready
    // keys the same twelve joints as Brace, so that either pose fully replaces the other.
    c.Pose(t, {{"LeftUpperArm", {0, 8, kArmDown - breathe}},
               {"LeftLowerArm", {0, 0, -12}},
               {"RightUpperArm", {0, -8, -kArmDown + breathe}},
               {"RightLowerArm", {0, 0, 18}},
               {"Chest", {-breathe, 0, 0}},
               {"Spine", {4, 0, 0}},
               {"Head", {0, 0, 0}},
               {"Neck", {0, 0, 0}},
               {"LeftUpperLeg", {-6, 0, -4}},
               {"RightUpperLeg", {6, 0, 4}},
               {"LeftLowerLeg", {8, 0, 0}},
               {"RightLowerLeg", {8, 0, 0}}});
    Hips(c, t, -0.02f - breathe * 0.004f);
}

// Hands clasped behind the back, chest out, chin up: offering the cheek.
void Brace(AnimationClip& c, float t, float sway) {
    // The head tilts against the chest by the same angle, so it stays level while the body sways:
    // a sway of 3 gives the chest +3 and the head -3.
    c.Pose(t, {{"LeftUpperArm", {0, -35, 70}},
               {"LeftLowerArm", {0, -70, -20}},
               {"RightUpperArm", {0, 35, -70}},
               {"RightLowerArm", {0, 70, 20}},
               {"Chest", {-8, 0, sway}},
               {"Spine", {-4, 0, 0}},
               {"Head", {-12, 0, -sway}},
               {"Neck", {0, 0, 0}},
               {"LeftUpperLeg", {-4, 0, -6}},
               {"RightUpperLeg", {4, 0, 6}},
               {"LeftLowerLeg", {4, 0, 0}},
               {"RightLowerLeg", {4, 0, 0}}});
    Hips(c, t, -0.01f);
}

// The first and last keys are the same pose, so the loop restarts without a jump. Keep them equal
// when changing the breathing.
Clip Idle() {
    Clip c = Make("Idle", 1.6f, true);
    Ready(*c, 0.0f, 0);
    Ready(*c, 0.8f, 4);
    Ready(*c, 1.6f, 0);
    return c;
}

Clip Wait() {
    Clip c = Make("WaitForGetSlapped01", 2.0f, true);
    Brace(*c, 0.0f, -3);
    Brace(*c, 1.0f, 3);
    Brace(*c, 2.0f, -3);
    return c;
}

// The right hand drawn back beside the head, then swept across at face height. `high` lifts the swing,
// `twist` turns the chest into it, `step` moves the hips in.
Clip Slap(const std::string& name, float length, float impact, float high, float twist, float step,
          float jump) {
    // All key times derive from `impact` and `length`, and they stay in order only while 0 <
    // impact < length. The wind-up is at 60% of the impact time and the follow-through 30% of the
    // way from impact to the end. With a length of 1.3 and an impact of 0.5 they would fall at 0.3
    // and 0.74.
    Clip c = Make(name, length);
    Ready(*c, 0.0f, 0);
    const float windUp = impact * 0.6f;
    // Negative z lowers the right arm, so `high` raises it: 30 gives +20 here, above the
    // horizontal, and +7 at impact. The chest turns from +twist here to -twist at impact, so a
    // twist of 30 sweeps 60 degrees.
    c->Pose(windUp, {{"RightUpperArm", {0, 45, -10 + high}},
                     {"RightLowerArm", {0, 40, 70}},
                     {"LeftUpperArm", {0, 30, 55}},
                     {"LeftLowerArm", {0, 0, -40}},
                     {"Chest", {-6, twist, 0}},
                     {"Spine", {-4, twist * 0.5f, 0}},
                     {"Head", {0, -twist * 0.6f, 0}}});
    // The hips crouch and draw back before going up and in. A jump of 0.12 first dips them by
    // 0.11, and a step of 0.2 first pulls them back by 0.06.
    Hips(*c, windUp, -0.05f - jump * 0.5f, -step * 0.3f);
    c->Pose(impact, {{"RightUpperArm", {0, -95, -8 + high * 0.5f}},
                     {"RightLowerArm", {0, -10, 8}},
                     {"LeftUpperArm", {0, -10, 60}},
                     {"LeftLowerArm", {0, 0, -30}},
                     {"Chest", {10, -twist, 0}},
                     {"Spine", {12, -twist * 0.5f, 0}},
                     {"Head", {0, twist * 0.3f, 0}}});
    Hips(*c, impact, jump, step);
    const float follow = impact + (length - impact) * 0.3f;
    // Only the striking arm and the trunk are keyed here. The left arm and the head go straight
    // from their impact pose to the final Ready.
    c->Pose(follow, {{"RightUpperArm", {0, -130, -25}},
                     {"RightLowerArm", {0, -20, 20}},
                     {"Chest", {12, -twist * 1.2f, 0}},
                     {"Spine", {14, -twist * 0.6f, 0}}});
    Hips(*c, follow, -0.03f, step);
    // Ready also keys the hips at forward 0, which takes back the step before the clip ends.
    Ready(*c, length, 0);
    // The event shares its time with the impact pose, so the blow is reported as the hand arrives.
    // Whatever handles the slap must use this exact name.
    c->Event(impact, "OnSlapHit");
    return c;
}

// After a normal slap: a shrug and a shake of the head.
Clip Sad() {
    Clip c = Make("SadAfterSlap", 1.2f);
    Ready(*c, 0.0f, 0);
    c->Pose(0.4f, {{"LeftUpperArm", {0, 20, 55}},
                   {"LeftLowerArm", {0, 60, -60}},
                   {"RightUpperArm", {0, -20, -55}},
                   {"RightLowerArm", {0, -60, 60}},
                   {"Chest", {6, 0, 0}},
                   {"Head", {18, 15, 0}}});
    // Only the head has a key here, turning from 15 to -15 for the shake. The arms are already on
    // their way from the shrug back to Ready.
    c->Pose(0.8f, {{"Head", {18, -15, 0}}});
    Ready(*c, 1.2f, 0);
    return c;
}

// After a mega slap: both fists up.
Clip Happy() {
    Clip c = Make("HappyAfterSlap", 1.4f);
    Ready(*c, 0.0f, 0);
    for (float t : {0.35f, 0.75f})
        c->Pose(t, {{"LeftUpperArm", {0, 10, -55}},
                    {"LeftLowerArm", {0, 0, -60}},
                    {"RightUpperArm", {0, -10, 55}},
                    {"RightLowerArm", {0, 0, 60}},
                    {"Chest", {-10, 0, 0}},
                    {"Head", {-15, 0, 0}}});
    // Between the two raised poses the arms drop from 55 to 30 degrees above the horizontal, and
    // the hips dip with them, which makes two separate pumps.
    c->Pose(0.55f, {{"LeftUpperArm", {0, 10, -30}}, {"RightUpperArm", {0, -10, 30}}});
    Hips(*c, 0.35f, 0.08f);
    Hips(*c, 0.55f, -0.02f);
    Hips(*c, 0.75f, 0.08f);
    Ready(*c, 1.4f, 0);
    return c;
}

// The head snapped aside and the body thrown after it; `size` scales it all.
Clip Hit(const std::string& name, float length, float size) {
    // Starts in Brace, the waiting fighter's pose, and ends in Ready, because the controller sends
    // it on to Idle. The snap comes at a fixed 0.08 seconds however long the clip is, so `length`
    // must stay above about 0.18 for the recovery key at 45% to come later. With a size of 1.8 the
    // head's turn of 45 becomes 81 degrees.
    Clip c = Make(name, length);
    Brace(*c, 0.0f, 0);
    const float snap = 0.08f;
    c->Pose(snap, {{"Head", {-10, -45 * size, 20 * size}},
                   {"Neck", {0, -20 * size, 10 * size}},
                   {"Chest", {-6, -20 * size, 10 * size}},
                   {"Spine", {-8, -10 * size, 8 * size}},
                   {"LeftUpperArm", {0, 0, 40}},
                   {"LeftLowerArm", {0, 0, -30}},
                   {"RightUpperArm", {0, 0, -40}},
                   {"RightLowerArm", {0, 0, 30}}});
    Hips(*c, snap, -0.04f * size, -0.05f * size, {0, -12 * size, 6 * size});
    c->Pose(length * 0.45f, {{"Head", {10, -20 * size, 8 * size}},
                             {"Neck", {0, -8 * size, 0}},
                             {"Chest", {10, -8 * size, 4 * size}},
                             {"Spine", {8, 0, 0}}});
    Hips(*c, length * 0.45f, -0.08f * size, -0.08f * size, {0, -6 * size, 0});
    Ready(*c, length, 0);
    return c;
}

// The same pose at 0 and 1 closes the loop, and the middle keys lower the arms while the hips rise
// by 0.1. Legs, spine and neck are not keyed.
Clip Win() {
    Clip c = Make("Win", 1.0f, true);
    for (float t : {0.0f, 1.0f}) {
        c->Pose(t, {{"LeftUpperArm", {0, 15, -60}},
                    {"LeftLowerArm", {0, 0, -20}},
                    {"RightUpperArm", {0, -15, 60}},
                    {"RightLowerArm", {0, 0, 20}},
                    {"Chest", {-8, 0, 0}},
                    {"Head", {-15, 0, 0}}});
        Hips(*c, t, 0);
    }
    c->Pose(0.5f, {{"LeftUpperArm", {0, 15, -45}}, {"RightUpperArm", {0, -15, 45}}});
    Hips(*c, 0.5f, 0.1f);
    return c;
}

// Leaves `from` without any trigger once 95% of its clip has played; a 1.3 second slap starts to
// fade at about 1.24. The fade is a fixed time and not a share of the clip.
AnimatorStateTransition& After(AnimatorState& from, const char* to, float fade = 0.2f) {
    AnimatorStateTransition& t = from.AddTransition(to);
    t.hasExitTime = true;
    t.exitTime = 0.95f;
    t.duration = fade;
    t.hasFixedDuration = true;
    return t;
}

// Can fire from any state, including the target itself, so a repeated trigger restarts the clip.
// The transition is returned so that the caller can add a further condition, as the slaps do with
// their id.
AnimatorStateTransition& OnTrigger(AnimatorControllerLayer& layer, const std::string& to, const char* trigger,
                                   float fade) {
    AnimatorStateTransition& t = layer.AddAnyStateTransition(to);
    t.AddCondition(Mode::If, 0, trigger);
    t.duration = fade;
    t.hasFixedDuration = true;
    t.canTransitionToSelf = true;
    return t;
}
}  // namespace

std::shared_ptr<AnimatorController> Controller() {
    static std::shared_ptr<AnimatorController> shared;
    // All callers share one controller, so a change made through one pointer shows in every
    // fighter that uses it.
    if (shared) return shared;
    auto c = std::make_shared<AnimatorController>("SlapFighter");
    for (const char* trigger : {"NormalSlap", "MegaSlap", "GetNormalSlap", "GetMegaSlap", "Win"})
        c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    c->AddParameter("IDNormalSlap", AnimatorControllerParameterType::Int);
    c->AddParameter("IDMegaSlap", AnimatorControllerParameterType::Int);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Idle", Idle());
    AnimatorState& wait = base.AddState("WaitForGetSlapped01", Wait());
    (void)wait;
    base.defaultState = "Idle";

    AnimatorState& sad = base.AddState("SadAfterSlap", Sad());
    After(sad, "WaitForGetSlapped01", 0.3f);
    AnimatorState& happy = base.AddState("HappyAfterSlap", Happy());
    After(happy, "WaitForGetSlapped01", 0.3f);

    // Normal slaps: a plain forehand, a higher one stepping in, a quick low one.
    const float normals[3][4] = {{0, 30, 0.05f, 0}, {18, 40, 0.12f, 0}, {-10, 22, 0.02f, 0}};
    for (int k = 0; k < 3; ++k) {
        const std::string name = "NormalSlap" + std::to_string(k);
        AnimatorState& s = base.AddState(name, Slap(name, 1.3f, kNormalImpact, normals[k][0], normals[k][1],
                                                    normals[k][2], normals[k][3]));
        After(s, "SadAfterSlap");
        // Both conditions must hold, the trigger and the matching id. Ids run from 0 to 2; with
        // any other value the trigger starts no slap, so the id should be set before the trigger.
        OnTrigger(base, name, "NormalSlap", 0.1f)
            .AddCondition(Mode::Equals, static_cast<float>(k), "IDNormalSlap");
    }
    // Mega slaps: big wind-ups, some with a hop; ids k and k + 4 share a clip.
    const float megas[kMegaClips][4] = {
        {30, 55, 0.15f, 0.0f}, {40, 65, 0.2f, 0.12f}, {20, 70, 0.1f, 0.2f}, {45, 60, 0.25f, 0.05f}};
    for (int k = 0; k < kMegaClips; ++k) {
        const std::string name = "MegaSlap" + std::to_string(k);
        AnimatorState& s = base.AddState(
            name, Slap(name, 1.9f, kMegaImpact, megas[k][0], megas[k][1], megas[k][2], megas[k][3]));
        After(s, "HappyAfterSlap");
        // Each clip gets one transition per id: k = 1 answers to ids 1 and 5, and together the
        // clips cover 0 to 7.
        for (int id = k; id < 8; id += kMegaClips)
            OnTrigger(base, name, "MegaSlap", 0.1f)
                .AddCondition(Mode::Equals, static_cast<float>(id), "IDMegaSlap");
    }
    AnimatorState& getNormal = base.AddState("GetNormalSlap", Hit("GetNormalSlap", 1.0f, 1.0f));
    After(getNormal, "Idle");
    OnTrigger(base, "GetNormalSlap", "GetNormalSlap", 0.05f);
    AnimatorState& getMega = base.AddState("GetMegaSlap", Hit("GetMegaSlap", 1.6f, 1.8f));
    After(getMega, "Idle");
    OnTrigger(base, "GetMegaSlap", "GetMegaSlap", 0.05f);
    // Win has no exit transition of its own, so it loops until another trigger fires.
    base.AddState("Win", Win());
    OnTrigger(base, "Win", "Win", 0.2f);
    // Transitions name their targets by string, so this comes after the last state and transition
    // has been added.
    c->Resolve();
    shared = c;
    return shared;
}

}  // namespace SlapAnimations
