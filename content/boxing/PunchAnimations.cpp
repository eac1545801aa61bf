#include "content/boxing/PunchAnimations.h"

#include "content/SceneBuilders.h"
#include "content/characters/CharacterAnimations.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace PunchAnimations {

namespace {

struct Arm {
    Vector3 upper, lower;
};
// Fists up by the chin, elbows in.
constexpr Arm kGuardLeft{{-50, 0, 70}, {0, 125, 0}};
constexpr Arm kGuardRight{{-50, 0, -70}, {0, -125, 0}};
// The right fist drawn back past the shoulder for the big one.
constexpr Arm kCockedRight{{-20, 40, -80}, {0, -140, 0}};
// The right arm straight out at the target.
constexpr Arm kStraightRight{{0, -84, -4}, {0, -6, 0}};
constexpr Arm kHalfRight{{-20, -60, -30}, {0, -50, 0}};

void Stance(AnimationClip& clip, float t, Arm left, Arm right, float twist, float lean, float crouch) {
    clip.Pose(t, {{"LeftUpperArm", left.upper},
                  {"LeftLowerArm", left.lower},
                  {"RightUpperArm", right.upper},
                  {"RightLowerArm", right.lower},
                  {"Chest", {0, twist, 0}},
                  {"Spine", {lean, 0, 0}},
                  {"LeftUpperLeg", {-18 - crouch, 0, 0}},
                  {"RightUpperLeg", {14 - crouch, 0, 0}},
                  {"LeftLowerLeg", {crouch * 1.6f, 0, 0}},
                  {"RightLowerLeg", {crouch * 1.6f, 0, 0}}});
}

// Bouncing on the toes in guard, the right fist pumping back: waiting for the meter.
std::shared_ptr<AnimationClip> StartCharge() {
    auto clip = std::make_shared<AnimationClip>("StartCharge", 0.8f, true);
    Stance(*clip, 0.0f, kGuardLeft, kCockedRight, 24, 8, 8);
    Stance(*clip, 0.4f, kGuardLeft, kGuardRight, 14, 6, 14);
    Stance(*clip, 0.8f, kGuardLeft, kCockedRight, 24, 8, 8);
    return clip;
}

// A punch: the wind-up, the blow at `hit` (when "PunchSandBag" runs), a hold and the guard again.
std::shared_ptr<AnimationClip> Punch(const char* name, float length, float hit, Arm windUp, Arm blow,
                                     float twistBack, float twistHit, float lean) {
    auto clip = std::make_shared<AnimationClip>(name, length, false);
    Stance(*clip, 0.0f, kGuardLeft, kGuardRight, 10, 6, 10);
    Stance(*clip, hit * 0.6f, kGuardLeft, windUp, twistBack, 4, 14);
    Stance(*clip, hit, kGuardLeft, blow, twistHit, lean, 6);
    Stance(*clip, hit + (length - hit) * 0.45f, kGuardLeft, blow, twistHit, lean, 6);
    Stance(*clip, length, kGuardLeft, kGuardRight, 0, 4, 4);
    clip->Event(hit, "PunchSandBag");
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
    AddAction(base, Punch("LowPunch", 0.7f, 0.3f, kGuardRight, kHalfRight, 12, -12, 4));
    AddAction(base, Punch("MediumPunch", 0.8f, 0.35f, kGuardRight, kStraightRight, 22, -22, 10));
    AddAction(base, Punch("MaxPunch", 1.0f, 0.45f, kCockedRight, kStraightRight, 40, -32, 18));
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
