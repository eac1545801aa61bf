#include "content/boxing/PunchAnimations.h"

#include <initializer_list>

#include "content/SceneBuilders.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/FightClipKit.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace PunchAnimations {

namespace {

// Built like the fight's clips, from the same guard and in the same pose terms (FightClipKit.h), and
// each strength its own blow, so a player sees which punch the meter gave: the low one a short push with
// the elbow still bent, the medium one a full cross, the maximum one a haymaker drawn far back with a
// lunge into it. Blow times grow with the strength.
constexpr float kLowHit = 0.2f;
constexpr float kMediumHit = 0.3f;
constexpr float kMaxHit = 0.45f;

using FightClipKit::Guard;
using FightClipKit::kHipsHeight;

void Hips(AnimationClip& clip, float t, float drop, float forward = 0.0f) {
    clip.Key("Hips", t, {0, 0, 0}, {0, kHipsHeight - drop, forward});
}

// Bouncing on the toes in guard, the right fist pumping back: waiting for the meter.
std::shared_ptr<AnimationClip> StartCharge() {
    auto clip = std::make_shared<AnimationClip>("StartCharge", 0.8f, true);
    for (float t : {0.0f, 0.8f}) {
        Guard(*clip, t);
        clip->Pose(t,
                   {{"RightUpperArm", {0, 5, -45}}, {"RightLowerArm", {0, 0, 120}}, {"Spine", {8, 25, 0}}});
        Hips(*clip, t, 0.08f);
    }
    Guard(*clip, 0.4f);
    return clip;
}

// A short push of the right fist, the elbow never straightening, hardly any turn of the body.
std::shared_ptr<AnimationClip> LowPunch() {
    auto clip = std::make_shared<AnimationClip>("LowPunch", 0.6f, false);
    Guard(*clip, 0.0f);
    clip->Pose(kLowHit,
               {{"RightUpperArm", {0, -72, -25}}, {"RightLowerArm", {0, 0, 55}}, {"Spine", {10, -8, 0}}});
    clip->Pose(0.32f,
               {{"RightUpperArm", {0, -72, -25}}, {"RightLowerArm", {0, 0, 55}}, {"Spine", {10, -8, 0}}});
    Guard(*clip, 0.6f);
    clip->Event(kLowHit, "PunchSandBag");
    return clip;
}

// A full cross: the fist pulled back to the shoulder, then the arm straight out with the body turning in.
std::shared_ptr<AnimationClip> MediumPunch() {
    auto clip = std::make_shared<AnimationClip>("MediumPunch", 0.75f, false);
    Guard(*clip, 0.0f);
    clip->Pose(0.14f,
               {{"RightUpperArm", {0, -15, -45}}, {"RightLowerArm", {0, 0, 125}}, {"Spine", {8, 22, 0}}});
    const std::initializer_list<AnimationClip::BoneEuler> blow = {{"RightUpperArm", {0, -88, 0}},
                                                                  {"RightLowerArm", {0, 0, 6}},
                                                                  {"Spine", {14, -30, 0}},
                                                                  {"LeftUpperLeg", {-26, 0, 0}},
                                                                  {"RightUpperLeg", {18, 0, 0}}};
    clip->Pose(kMediumHit, blow);
    clip->Pose(0.45f, blow);
    Guard(*clip, 0.75f);
    clip->Event(kMediumHit, "PunchSandBag");
    return clip;
}

// The haymaker: the right arm drawn far behind, the body coiled and low, then a lunge off the back leg with
// the arm straight and a little raised, the left arm flung back for balance.
std::shared_ptr<AnimationClip> MaxPunch() {
    auto clip = std::make_shared<AnimationClip>("MaxPunch", 1.0f, false);
    Guard(*clip, 0.0f);
    clip->Pose(0.26f, {{"RightUpperArm", {0, 40, -25}},
                       {"RightLowerArm", {0, 0, 120}},
                       {"LeftUpperArm", {0, 80, 10}},
                       {"Spine", {-8, 50, 0}},
                       {"LeftUpperLeg", {-30, 0, 0}},
                       {"RightUpperLeg", {25, 0, 0}}});
    Hips(*clip, 0.26f, 0.14f);
    const std::initializer_list<AnimationClip::BoneEuler> blow = {
        {"RightUpperArm", {0, -94, 12}}, {"RightLowerArm", {0, 0, 0}},  {"LeftUpperArm", {0, 25, 60}},
        {"Spine", {24, -45, 0}},         {"LeftUpperLeg", {-45, 0, 0}}, {"LeftLowerLeg", {40, 0, 0}},
        {"RightUpperLeg", {35, 0, 0}}};
    clip->Pose(kMaxHit, blow);
    Hips(*clip, kMaxHit, 0.16f, 0.1f);
    clip->Pose(0.68f, blow);
    Hips(*clip, 0.68f, 0.16f, 0.1f);
    Guard(*clip, 1.0f);
    clip->Event(kMaxHit, "PunchSandBag");
    return clip;
}

// An action plays once and hands back to "None" near its end.
void AddAction(AnimatorControllerLayer& layer, std::shared_ptr<AnimationClip> clip) {
    AnimatorState& s = layer.AddState(clip->name(), clip);
    AnimatorStateTransition& back = s.AddTransition("None");
    back.hasExitTime = true;
    back.exitTime = 0.9f;
    back.duration = 0.1f;
    back.hasFixedDuration = true;
}

// Before the hero (and any other character) takes the graph.
const SceneBuilders::Registration punchClips{{"punch-animations", SceneStep::Effects, [](GameSceneParts&) {
                                                  AddTo(*CharacterAnimations::Controller());
                                              }}};

}  // namespace

void AddTo(AnimatorController& characters) {
    if (characters.layerCount() == 0) return;
    AnimatorControllerLayer& base = characters.layer(0);
    if (base.FindStateIndex("StartCharge") >= 0) return;
    base.AddState("StartCharge", StartCharge());
    AddAction(base, LowPunch());
    AddAction(base, MediumPunch());
    AddAction(base, MaxPunch());
    characters.Resolve();
}

std::shared_ptr<AnimatorController> BagController() {
    static std::shared_ptr<AnimatorController> shared;
    if (shared) return shared;
    auto c = std::make_shared<AnimatorController>("PunchingBag");
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Still", nullptr);
    base.defaultState = "Still";
    // Knocked back on its hinge, then wobbling to rest.
    auto shake = std::make_shared<AnimationClip>("Shake", 1.0f, false);
    const float times[] = {0.0f, 0.06f, 0.22f, 0.4f, 0.58f, 0.76f, 0.95f};
    const float swings[] = {0, -38, 22, -14, 8, -4, 0};
    for (int k = 0; k < 7; ++k)
        shake->Key("Pad", times[k], {swings[k], 0, 0});
    AnimatorState& s = base.AddState("Shake", shake);
    AnimatorStateTransition& back = s.AddTransition("Still");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    back.duration = 0.0f;
    back.hasFixedDuration = true;
    c->Resolve();
    shared = c;
    return shared;
}

}  // namespace PunchAnimations
