/*
 * Builds the bosses' cast clips from key poses and puts them into a layer as states. A cast leaves
 * the guard, winds up, reaches its main pose and fires TriggerSkill there or shortly before. Three
 * casts play through and return to the guard; the spin and the charge end in a pose that a looping
 * second clip takes over. Spin and Charge write the poses for both clips of such a pair, which
 * keeps the join smooth.
 */
#include "content/characters/BossAnimations.h"

#include "content/characters/FightClipKit.h"

namespace BossAnimations {

namespace {
using FightClipKit::Back;
using FightClipKit::Clip;
using FightClipKit::Guard;
using FightClipKit::Held;
using FightClipKit::kHipsHeight;
using FightClipKit::Make;

// Both arms straight up, chest out, looking up at the sky the strikes fall from.
void ArmsRaised(AnimationClip& c, float t) {
    c.Pose(t, {{"LeftUpperArm", {0, 10, -80}},
               {"LeftLowerArm", {0, 0, -10}},
               {"RightUpperArm", {0, -10, 80}},
               {"RightLowerArm", {0, 0, 10}},
               {"Spine", {-12, 0, 0}},
               {"Head", {-25, 0, 0}},
               {"LeftUpperLeg", {-10, 0, 0}},
               {"RightUpperLeg", {10, 0, 0}}});
}
Clip StrikeCall() {
    Clip c = Make("SkillBoss1", 1.1f);
    Guard(*c, 0.0f);
    c->Key("Hips", 0.25f, {0, 0, 0}, {0, kHipsHeight - 0.12f, 0});
    ArmsRaised(*c, kStrikeCall);
    c->Key("Hips", kStrikeCall, {0, 0, 0}, {0, kHipsHeight, 0});
    // Repeats the raised pose so that it holds from 0.55 to 0.8 seconds before the guard returns.
    ArmsRaised(*c, 0.8f);
    Guard(*c, 1.1f);
    // Event and pose use the same constant, so they move together; it has to stay between the keys
    // at 0.25 and 0.8.
    c->Event(kStrikeCall, "TriggerSkill");
    return c;
}

// The right hand drawn back to the hip, then thrust out open.
Clip Blast() {
    Clip c = Make("SkillBoss2", 0.9f);
    Guard(*c, 0.0f);
    c->Pose(0.3f, {{"RightUpperArm", {0, 40, -60}}, {"RightLowerArm", {0, 0, 100}}, {"Spine", {5, -30, 0}}});
    c->Pose(kBlast, {{"RightUpperArm", {0, -90, 5}}, {"RightLowerArm", {0, 0, 0}}, {"Spine", {14, 25, 0}}});
    c->Pose(0.7f, {{"RightUpperArm", {0, -88, 5}}, {"RightLowerArm", {0, 0, 0}}, {"Spine", {12, 20, 0}}});
    Guard(*c, 0.9f);
    c->Event(kBlast, "TriggerSkill");
    return c;
}

// Both arms crossed before the chest, then flung out wide.
Clip Volley() {
    Clip c = Make("SkillBoss3", 1.0f);
    Guard(*c, 0.0f);
    c->Pose(0.35f, {{"LeftUpperArm", {0, 100, 30}},
                    {"LeftLowerArm", {0, 0, -60}},
                    {"RightUpperArm", {0, -100, -30}},
                    {"RightLowerArm", {0, 0, 60}},
                    {"Spine", {15, 0, 0}}});
    c->Pose(kVolley, {{"LeftUpperArm", {0, 45, -5}},
                      {"LeftLowerArm", {0, 0, 0}},
                      {"RightUpperArm", {0, -45, 5}},
                      {"RightLowerArm", {0, 0, 0}},
                      {"Spine", {-10, 0, 0}},
                      {"Head", {-10, 0, 0}}});
    // Keeps only the upper arms out; the spine, head and forearms have no key here and are not
    // held.
    c->Pose(0.8f, {{"LeftUpperArm", {0, 45, -5}}, {"RightUpperArm", {0, -45, 5}}});
    Guard(*c, 1.0f);
    c->Event(kVolley, "TriggerSkill");
    return c;
}

// Arms out and the whole body turning about the hips.
void Spin(AnimationClip& c, float t, float yaw) {
    c.Key("Hips", t, {0, yaw, 0}, {0, kHipsHeight - 0.08f, 0});
    c.Pose(t, {{"LeftUpperArm", {0, 0, 10}},
               {"RightUpperArm", {0, 0, -10}},
               {"LeftLowerArm", {0, 15, 0}},
               {"RightLowerArm", {0, -15, 0}},
               {"Spine", {10, 0, 0}},
               {"LeftUpperLeg", {-25, 0, 0}},
               {"RightUpperLeg", {-25, 0, 0}},
               {"LeftLowerLeg", {30, 0, 0}},
               {"RightLowerLeg", {30, 0, 0}}});
}
// The hips first turn 40 degrees back, then reach yaw 0 at the end, which is the first key of
// SpinHold. The trigger at 0.35 comes while the body is still unwinding, not at the final pose.
Clip SpinUp() {
    Clip c = Make("SkillBoss4", 0.5f);
    Guard(*c, 0.0f);
    c->Key("Hips", 0.2f, {0, -40, 0}, {0, kHipsHeight - 0.15f, 0});
    Spin(*c, 0.5f, 0.0f);
    c->Event(kSpinUp, "TriggerSkill");
    return c;
}
// One turn in 0.4 seconds, or 900 degrees per second. Linear keys keep that speed even, and 360
// degrees looks the same as 0, so the loop has no visible seam.
Clip SpinHold() {
    Clip c = Make("SkillBoss4Hold", 0.4f, true);
    c->SetInterpolation(KeyInterpolation::Linear);
    Spin(*c, 0.0f, 0.0f);
    Spin(*c, 0.1333f, 120.0f);
    Spin(*c, 0.2667f, 240.0f);
    Spin(*c, 0.4f, 360.0f);
    return c;
}

// Head down, shoulder forward, fists low: the charge.
void Charge(AnimationClip& c, float t, float stride) {
    // stride swaps the legs: at 0 the thighs are at -40 and 10 degrees, at 45 they are at 5 and
    // -35.
    c.Pose(t, {{"LeftUpperArm", {0, 30, 70}},
               {"LeftLowerArm", {0, 0, -60}},
               {"RightUpperArm", {0, -30, -70}},
               {"RightLowerArm", {0, 0, 60}},
               {"Spine", {40, 0, 0}},
               {"Head", {10, 0, 0}},
               {"LeftUpperLeg", {-40 + stride, 0, 0}},
               {"RightUpperLeg", {10 - stride, 0, 0}},
               {"LeftLowerLeg", {30, 0, 0}},
               {"RightLowerLeg", {40, 0, 0}}});
    c.Key("Hips", t, {0, 0, 0}, {0, kHipsHeight - 0.12f, 0});
}
Clip ChargeUp() {
    Clip c = Make("SkillBoss5", 0.9f);
    Guard(*c, 0.0f);
    c->Pose(0.35f, {{"Spine", {-10, 0, 0}}, {"Head", {-15, 0, 0}}});
    Charge(*c, kCharge, 0.0f);
    // Holds the charge pose to the end, where ChargeHold starts with the same values.
    Charge(*c, 0.9f, 0.0f);
    c->Event(kCharge, "TriggerSkill");
    return c;
}
// Goes from stride 0 to 45 and back in 0.3 seconds; equal first and last keys close the loop.
Clip ChargeHold() {
    Clip c = Make("SkillBoss5Hold", 0.3f, true);
    Charge(*c, 0.0f, 0.0f);
    Charge(*c, 0.15f, 45.0f);
    Charge(*c, 0.3f, 0.0f);
    return c;
}

}  // namespace

void Add(AnimatorControllerLayer& layer) {
    Back(layer.AddState("SkillBoss1", StrikeCall()));
    Back(layer.AddState("SkillBoss2", Blast()));
    Back(layer.AddState("SkillBoss3", Volley()));
    Held(layer, SpinUp(), SpinHold());
    Held(layer, ChargeUp(), ChargeHold());
}

}  // namespace BossAnimations
