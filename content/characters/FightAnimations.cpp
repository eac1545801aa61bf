/*
 * Builds the fighters' punch, hurt, stand-up, revive and skill clips from timed key poses and adds
 * them to a layer as states. Punches leave the guard, fire DealDamage with the name of the
 * striking hand at the impact, and return to the guard; skills fire TriggerSkill instead. Skill2
 * and Skill4 end in a pose that a looping hold clip carries on, and Palms and Spin write that pose
 * for both clips so that they join.
 */
#include "content/characters/FightAnimations.h"

#include "content/characters/FightClipKit.h"

namespace FightAnimations {

namespace {
using FightClipKit::Back;
using FightClipKit::Clip;
using FightClipKit::Guard;
using FightClipKit::Held;
using FightClipKit::kHipsHeight;
using FightClipKit::Make;

// A straight punch of the left arm (left) or right arm, the torso turning into it.
Clip Straight(const char* name, bool left, float twist, float lift) {
    Clip c = Make(name, 0.42f);
    Guard(*c, 0.0f);
    // Mirrors the twist: Punch1 passes 25 and turns the spine to 25 degrees, Punch2 passes 30 and
    // turns it to -30.
    const float s = left ? 1.0f : -1.0f;
    if (left) {
        c->Pose(kPunchImpact, {{"LeftUpperArm", {0, 88, -lift}}, {"LeftLowerArm", {0, 0, -8}}});
    } else {
        c->Pose(kPunchImpact, {{"RightUpperArm", {0, -88, lift}}, {"RightLowerArm", {0, 0, 8}}});
    }
    c->Key("Spine", kPunchImpact, {14, twist * s, 0});
    Guard(*c, 0.42f);
    // The event shares the impact pose's time, and its argument has to name the arm posed above.
    c->Event(kPunchImpact, "DealDamage", left ? "LeftHand" : "RightHand");
    return c;
}

// A left hook. The elbow stays bent, going from 60 to 85 degrees, while the spine turns from -15
// to 40 and sweeps the arm round.
Clip Hook() {
    Clip c = Make("Punch3", 0.45f);
    Guard(*c, 0.0f);
    // This wind-up needs kPunchImpact to be later than 0.07, and Uppercut's needs it later than
    // 0.08; otherwise the blow would come before the draw-back.
    c->Pose(0.07f, {{"LeftUpperArm", {0, 20, -5}}, {"LeftLowerArm", {0, 60, 0}}, {"Spine", {8, -15, 0}}});
    c->Pose(kPunchImpact,
            {{"LeftUpperArm", {0, 75, -8}}, {"LeftLowerArm", {0, 85, 0}}, {"Spine", {12, 40, 0}}});
    Guard(*c, 0.45f);
    c->Event(kPunchImpact, "DealDamage", "LeftHand");
    return c;
}

Clip Uppercut() {
    Clip c = Make("Punch4", 0.48f);
    Guard(*c, 0.0f);
    c->Pose(0.08f,
            {{"RightUpperArm", {0, -40, -70}}, {"RightLowerArm", {0, 0, 100}}, {"Spine", {20, 15, 0}}});
    // The hips are keyed apart from the pose because their key also carries a position, here the
    // drop in height.
    c->Key("Hips", 0.08f, {0, 0, 0}, {0, kHipsHeight - 0.1f, 0});
    c->Pose(kPunchImpact,
            {{"RightUpperArm", {0, -80, 30}}, {"RightLowerArm", {0, 0, 95}}, {"Spine", {-6, -25, 0}}});
    c->Key("Hips", kPunchImpact, {0, 0, 0}, {0, kHipsHeight + 0.02f, 0});
    Guard(*c, 0.48f);
    c->Event(kPunchImpact, "DealDamage", "RightHand");
    return c;
}

// The heavy blow: the torso swings from 45 to -40 degrees, 85 in all, and the hips go down and
// 0.06 forward with it. kPowerPunchImpact has to lie between the wind-up at 0.25 and the hold at
// 0.55.
Clip PowerPunch() {
    Clip c = Make("PowerPunch", 0.8f);
    Guard(*c, 0.0f);
    c->Pose(0.25f, {{"RightUpperArm", {0, 25, -35}},
                    {"RightLowerArm", {0, 0, 120}},
                    {"LeftUpperArm", {0, 80, 10}},
                    {"Spine", {-5, 45, 0}},
                    {"LeftUpperLeg", {-30, 0, 0}},
                    {"RightUpperLeg", {25, 0, 0}}});
    c->Key("Hips", 0.25f, {0, 0, 0}, {0, kHipsHeight - 0.12f, 0});
    c->Pose(kPowerPunchImpact, {{"RightUpperArm", {0, -92, 8}},
                                {"RightLowerArm", {0, 0, 0}},
                                {"LeftUpperArm", {0, 30, 60}},
                                {"Spine", {22, -40, 0}},
                                {"LeftUpperLeg", {-40, 0, 0}},
                                {"LeftLowerLeg", {35, 0, 0}},
                                {"RightUpperLeg", {30, 0, 0}}});
    c->Key("Hips", kPowerPunchImpact, {0, 0, 0}, {0, kHipsHeight - 0.16f, 0.06f});
    c->Pose(0.55f, {{"RightUpperArm", {0, -92, 8}}, {"RightLowerArm", {0, 0, 0}}, {"Spine", {20, -38, 0}}});
    Guard(*c, 0.8f);
    c->Event(kPowerPunchImpact, "DealDamage", "RightHand");
    return c;
}

// lean > 0: folded forward (a blow from behind or the side); < 0: thrown back (a blow from the front).
Clip Hurt(const char* name, float lean) {
    Clip c = Make(name, 0.4f);
    Guard(*c, 0.0f);
    // One number drives the recoil: 28 gives a spine pitch of 28, a sideways tilt of 8.4 and a
    // head pitch of 22.4; -28 turns the three around. The arms do not depend on it.
    c->Pose(0.08f, {{"Spine", {lean, 0, lean * 0.3f}},
                    {"Head", {lean * 0.8f, 0, 0}},
                    {"LeftUpperArm", {0, 30, 40}},
                    {"RightUpperArm", {0, -30, -40}}});
    Guard(*c, 0.4f);
    return c;
}

// From the floor, lying on the front (faceDown) or the back, to the guard.
Clip StandUp(const char* name, bool faceDown) {
    Clip c = Make(name, kStandUpLength);
    const float pitch = faceDown ? 90.0f : -90.0f;
    const float arms = faceDown ? -20.0f : 20.0f;
    // Starts flat on the floor instead of in the guard, with pitch 90 or -90 and the hips 0.16 up,
    // to follow on from a lying body.
    c->Key("Hips", 0.0f, {pitch, 0, 0}, {0, 0.16f, 0});
    c->Pose(0.0f, {{"LeftUpperArm", {0, 0, 75}},
                   {"RightUpperArm", {0, 0, -75}},
                   {"Spine", {0, 0, 0}},
                   {"LeftUpperLeg", {0, 0, 0}},
                   {"RightUpperLeg", {0, 0, 0}},
                   {"LeftLowerLeg", {0, 0, 0}},
                   {"RightLowerLeg", {0, 0, 0}}});
    c->Key("Hips", 0.35f, {pitch * 0.75f, 0, 0}, {0, 0.3f, 0});
    c->Pose(0.35f, {{"LeftUpperArm", {0, arms, 40}},
                    {"RightUpperArm", {0, -arms, -40}},
                    {"Spine", {faceDown ? 10.0f : -30.0f, 0, 0}},
                    {"LeftUpperLeg", {-95, 0, 0}},
                    {"RightUpperLeg", {-60, 0, 0}},
                    {"LeftLowerLeg", {120, 0, 0}},
                    {"RightLowerLeg", {90, 0, 0}}});
    // From here both variants share the same keys, so faceDown matters only up to 0.35.
    // kStandUpLength has to be greater than 0.75.
    c->Key("Hips", 0.75f, {15, 0, 0}, {0, 0.72f, 0});
    c->Pose(0.75f, {{"Spine", {35, 0, 0}},
                    {"LeftUpperLeg", {-70, 0, 0}},
                    {"RightUpperLeg", {-20, 0, 0}},
                    {"LeftLowerLeg", {70, 0, 0}},
                    {"RightLowerLeg", {40, 0, 0}}});
    Guard(*c, kStandUpLength);
    return c;
}

// Starts in a deep crouch, not the guard, opens up with raised arms at 0.6 and then settles into
// the guard. It fires no event.
Clip Revive() {
    Clip c = Make("Revive", 1.2f);
    c->Key("Hips", 0.0f, {0, 0, 0}, {0, 0.55f, 0});
    c->Pose(0.0f, {{"Spine", {50, 0, 0}},
                   {"Head", {30, 0, 0}},
                   {"LeftUpperLeg", {-90, 0, 0}},
                   {"RightUpperLeg", {-90, 0, 0}},
                   {"LeftLowerLeg", {120, 0, 0}},
                   {"RightLowerLeg", {120, 0, 0}},
                   {"LeftUpperArm", {0, 40, 70}},
                   {"RightUpperArm", {0, -40, -70}}});
    c->Key("Hips", 0.6f, {0, 0, 0}, {0, kHipsHeight, 0});
    c->Pose(0.6f, {{"Spine", {-10, 0, 0}},
                   {"Head", {-15, 0, 0}},
                   {"LeftUpperLeg", {0, 0, 0}},
                   {"RightUpperLeg", {0, 0, 0}},
                   {"LeftLowerLeg", {0, 0, 0}},
                   {"RightLowerLeg", {0, 0, 0}},
                   {"LeftUpperArm", {0, 10, -60}},
                   {"RightUpperArm", {0, -10, 60}},
                   {"LeftLowerArm", {0, 0, -30}},
                   {"RightLowerArm", {0, 0, 30}}});
    Guard(*c, 1.2f);
    return c;
}

// Ground slam: a crouch, a jump with both fists raised, the slam.
Clip Skill1() {
    Clip c = Make("Skill1", 1.0f);
    Guard(*c, 0.0f);
    // The height of the hips draws the jump: 0.75 in the crouch, 1.9 at the top, 0.7 at the slam.
    c->Key("Hips", 0.12f, {0, 0, 0}, {0, 0.75f, 0});
    c->Pose(0.12f, {{"LeftUpperLeg", {-60, 0, 0}},
                    {"RightUpperLeg", {-60, 0, 0}},
                    {"LeftLowerLeg", {90, 0, 0}},
                    {"RightLowerLeg", {90, 0, 0}}});
    c->Key("Hips", 0.4f, {0, 0, 0}, {0, 1.9f, 0});
    c->Pose(0.4f, {{"LeftUpperArm", {0, 20, -150}},
                   {"RightUpperArm", {0, -20, 150}},
                   {"LeftLowerArm", {0, 0, 0}},
                   {"RightLowerArm", {0, 0, 0}},
                   {"Spine", {-15, 0, 0}},
                   {"LeftUpperLeg", {-20, 0, 0}},
                   {"RightUpperLeg", {-20, 0, 0}},
                   {"LeftLowerLeg", {40, 0, 0}},
                   {"RightLowerLeg", {40, 0, 0}}});
    c->Key("Hips", 0.6f, {0, 0, 0}, {0, 0.7f, 0});
    c->Pose(0.6f, {{"LeftUpperArm", {0, 60, 40}},
                   {"RightUpperArm", {0, -60, -40}},
                   {"Spine", {45, 0, 0}},
                   {"LeftUpperLeg", {-80, 0, 0}},
                   {"RightUpperLeg", {-40, 0, 0}},
                   {"LeftLowerLeg", {90, 0, 0}},
                   {"RightLowerLeg", {110, 0, 0}}});
    Guard(*c, 1.0f);
    // Same time as the slam pose at 0.6; the literals have to change together, or the effect would
    // come before or after the fists land.
    c->Event(0.6f, "TriggerSkill");
    return c;
}

// Both palms thrust forward; the hold keeps them there while the beam runs.
void Palms(AnimationClip& c, float t, float tremble) {
    // tremble moves both arms in mirror: 2.5 gives -1.5 on the left and 1.5 on the right, against
    // -4 and 4 at rest.
    c.Pose(t, {{"LeftUpperArm", {0, 78, -4 + tremble}},
               {"RightUpperArm", {0, -78, 4 - tremble}},
               {"LeftLowerArm", {0, 10, 0}},
               {"RightLowerArm", {0, -10, 0}},
               {"Spine", {12, 0, 0}},
               {"LeftUpperLeg", {-25, 0, 0}},
               {"RightUpperLeg", {20, 0, 0}},
               {"LeftLowerLeg", {20, 0, 0}}});
}
Clip Skill2() {
    Clip c = Make("Skill2", 0.45f);
    Guard(*c, 0.0f);
    c->Pose(0.15f, {{"LeftUpperArm", {0, 20, 30}}, {"RightUpperArm", {0, -20, -30}}, {"Spine", {-10, 0, 0}}});
    Palms(*c, 0.3f, 0.0f);
    // The repeated pose lets the clip end exactly where Skill2Hold begins.
    Palms(*c, 0.45f, 0.0f);
    c->Event(0.3f, "TriggerSkill");
    return c;
}
Clip Skill2Hold() {
    Clip c = Make("Skill2Hold", 0.3f, true);
    Palms(*c, 0.0f, 0.0f);
    Palms(*c, 0.15f, 2.5f);
    Palms(*c, 0.3f, 0.0f);
    return c;
}

// Both arms flexed over the shoulders.
Clip Skill3() {
    Clip c = Make("Skill3", 1.0f);
    Guard(*c, 0.0f);
    c->Pose(0.45f, {{"LeftUpperArm", {0, 0, -15}},
                    {"RightUpperArm", {0, 0, 15}},
                    {"LeftLowerArm", {0, 0, -100}},
                    {"RightLowerArm", {0, 0, 100}},
                    {"Spine", {-12, 0, 0}},
                    {"Head", {-20, 0, 0}}});
    // The elbows tighten by 10 degrees and the spine by 3 between 0.45 and 0.75, so the flex keeps
    // moving while it is held.
    c->Pose(0.75f, {{"LeftUpperArm", {0, 0, -15}},
                    {"RightUpperArm", {0, 0, 15}},
                    {"LeftLowerArm", {0, 0, -110}},
                    {"RightLowerArm", {0, 0, 110}},
                    {"Spine", {-15, 0, 0}}});
    Guard(*c, 1.0f);
    c->Event(0.45f, "TriggerSkill");
    return c;
}

// Arms out and the whole body turning about the hips.
void Spin(AnimationClip& c, float t, float yaw) {
    c.Key("Hips", t, {0, yaw, 0}, {0, kHipsHeight - 0.05f, 0});
    c.Pose(t, {{"LeftUpperArm", {0, 10, 5}},
               {"RightUpperArm", {0, -10, -5}},
               {"LeftLowerArm", {0, 20, 0}},
               {"RightLowerArm", {0, -20, 0}},
               {"Spine", {5, 0, 0}}});
}
// The trigger comes at 0.15, halfway into the spin pose, and the clip ends at yaw 0, where
// Skill4Hold starts.
Clip Skill4() {
    Clip c = Make("Skill4", 0.3f);
    Guard(*c, 0.0f);
    Spin(*c, 0.3f, 0.0f);
    c->Event(0.15f, "TriggerSkill");
    return c;
}
// One turn in 0.45 seconds, 800 degrees per second, kept even by linear keys. Steps of 120 degrees
// stay below half a turn, so the shorter way from one key to the next is the way of the spin.
Clip Skill4Hold() {
    Clip c = Make("Skill4Hold", 0.45f, true);
    c->SetInterpolation(KeyInterpolation::Linear);
    Spin(*c, 0.0f, 0.0f);
    Spin(*c, 0.15f, 120.0f);
    Spin(*c, 0.3f, 240.0f);
    Spin(*c, 0.45f, 360.0f);
    return c;
}

// Names the state after its clip, so the name given to Make is also the name of the state.
AnimatorState& Action(AnimatorControllerLayer& layer, Clip clip) {
    AnimatorState& s = layer.AddState(clip->name(), clip);
    Back(s);
    return s;
}
}  // namespace

void Add(AnimatorControllerLayer& layer) {
    Action(layer, Straight("Punch1", true, 25.0f, 4.0f));
    Action(layer, Straight("Punch2", false, 30.0f, 2.0f));
    Action(layer, Hook());
    Action(layer, Uppercut());
    Action(layer, PowerPunch());
    Action(layer, Hurt("Damage", 28.0f));
    Action(layer, Hurt("DamageBack", -28.0f));
    Action(layer, StandUp("StandUpFaceDown", true));
    Action(layer, StandUp("StandUpFaceUp", false));
    Action(layer, Revive());
    Action(layer, Skill1());
    Held(layer, Skill2(), Skill2Hold());
    Action(layer, Skill3());
    Held(layer, Skill4(), Skill4Hold());
}

}  // namespace FightAnimations
