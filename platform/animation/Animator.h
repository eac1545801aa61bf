#pragma once
// Plays an AnimatorController on its object: advances the state machine of every layer, blends the
// layers' poses into the bones (a Skeleton on the object or below it, else descendants found by name), fires
// clip events and state behaviours, and hands root motion to the character.
//
// Order of one update (Advance), after the AnimationSystem's post-update call:
//   per layer: the last Play/CrossFade request, then playback advances (events collected), a finished
//   transition hands over, the layer's transitions are tested, the pose is sampled;
//   then the layers' poses are written to the bones; then state exits/enters and clip events are
//   dispatched in the order they happened; then root motion (OnAnimatorMove, or the transform).
// Play and CrossFade only record a request, so calling them from an event or a behaviour is safe; the
// last request on a layer wins. Disabling the animator freezes it where it is: state, parameters and
// requests are kept and it resumes when enabled again.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/AnimatorTransitionInfo.h"
#include "platform/animation/BonePose.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class AnimationSystem;

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    // Means "no time given": Play keeps the time of a state that is already playing, CrossFade leaves
    // a state that is already playing (or already being faded to) alone; other states start at 0.
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller) {
        SetController(std::move(controller));
    }
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    float speed = 1.0f;  // multiplies every state's speed and transition progress
    // Without an AnimatorMoveReceiver on the object, root motion moves the transform while this is set.
    bool applyRootMotion = false;
    UpdateMode updateMode = UpdateMode::Normal;

    // Starts every layer in its default state with the parameters at their defaults.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller; }
    bool isInitialized() const { return controller != nullptr; }

    // Parameters. An unknown name or a parameter of another kind is logged once and ignored.
    void SetFloat(std::string_view name, float value);
    // Moves towards value with a critically damped spring: dampTime is roughly the time to get there.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // bools and triggers
    // Stays set until a transition that tests it fires (which consumes it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // layer -1: the first layer that has the state. normalizedTime: fraction of the state's length.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    // A fade lasting normalizedTransitionDuration of the current state's length; 0 switches at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    // The same in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = kNoTime);

    // During a transition, the current state is the one being faded out.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool HasState(int layer, int stateNameHash) const;

    int layerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Root motion of the last update: the move in world space, and the turn in the character's own frame
    // (apply as rotation * deltaRotation).
    Vector3 deltaPosition() const { return lastDeltaPosition; }
    Quaternion deltaRotation() const { return lastDeltaRotation; }

    // A bone of the Skeleton on this object or below it (the body model), else a descendant with that
    // name; nullptr if none.
    Transform* GetBoneTransform(std::string_view boneName);
    // Bones are looked up at the first update, and again after one of them was destroyed (a replaced
    // body). Call it after adding bones, so the next update finds them (their pose then is the rest pose).
    void Rebind() { bonesBound = false; }

    // This animator's own instance of a behaviour, on any state.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : behaviours)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One update of deltaTime seconds (the AnimationSystem calls it each frame; tests may too).
    void Advance(float deltaTime) { Step(deltaTime, true); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;

    // Advance; without `pose` the bones keep their last pose this time (the system's level of detail),
    // while states, transitions, clip events and root motion run as ever. An update that binds the bones
    // or has a state change or a clip event to dispatch poses them anyway, so a handler reading a bone
    // (where the fist is as its blow lands) finds it exactly where a full update puts it. True if posed.
    bool Step(float deltaTime, bool pose);

    struct Playback {
        int state = -1;
        double time = 0.0;  // seconds into the clip, unbounded: loops keep counting
        double prevTime = 0.0;
        bool fresh = false;  // not advanced since it started: an event at its start time still fires
    };
    struct Request {
        int state = -1;
        bool crossFade = false;
        bool fixed = false;
        float duration = 0.0f;
        float offset = kNoTime;
    };
    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        bool frozenSource = false;  // an interrupted fade: the source is the pose at the interruption
        float transitionDuration = 0.0f;
        float transitionElapsed = 0.0f;
        float weight = 1.0f;
        std::optional<Request> pending;
        std::vector<BonePose> pose, frozen;
        bool poseStale = false;  // `pose` was not sampled at the last update
        std::vector<uint8_t> mask, frozenMask;
        Vector3 rootPosition{};
        Quaternion rootRotation{};
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;
    };
    struct Notice {
        enum class Kind { Enter, Exit, Event } kind;
        int layer;
        int state;
        AnimatorStateInfo info;
        const AnimationEvent* event = nullptr;
        const AnimationClip* clip = nullptr;
    };

    void Unregister();
    void Fault(const std::string& key, const std::string& message) const;
    int ParameterIndex(std::string_view name, AnimatorControllerParameterType type, const char* use) const;
    int LayerFor(std::string_view stateName, int layer, int& stateIndex) const;
    void Enqueue(std::string_view stateName, int layer, Request request);

    const AnimatorState& StateOf(int layer, int state) const;
    float StateSpeed(const AnimatorState& s) const;
    static float ClipLength(const AnimatorState& s);
    float StateLengthSeconds(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Playback& p) const;

    void Enter(int layer, const Playback& p);
    void Exit(int layer, const Playback& p);
    void ApplyRequest(int layer);
    void Jump(int layer, int state, std::optional<double> startTime);
    void BeginTransition(int layer, int state, double startTime, float durationSeconds);
    void FinishTransition(int layer);
    bool ExitTimeReached(const AnimatorStateTransition& t, int layer, const Playback& p) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void TestTransitions(int layer);
    void AdvancePlayback(int layer, Playback& p, double deltaTime, bool collectEvents, Vector3& rootPosition,
                         Quaternion& rootRotation);
    void CollectEvents(int layer, const Playback& p);
    void SamplePlayback(const Playback& p, int layer, std::vector<BonePose>& pose,
                        std::vector<uint8_t>& mask);
    void SampleLayer(int layer);

    void BindBones();
    // False if an animated bone is gone (it writes the others).
    bool WritePose();
    // The object's components whose types take clip events or root motion, and its root motion receivers,
    // in component order; gathered again when the object's components change.
    void GatherHandlers();
    void Dispatch();
    void ApplyRootMotion();

    std::shared_ptr<AnimatorController> controller;
    uint64_t generation = 0;  // bumped by SetController, so stale notices are dropped
    std::vector<ParameterValue> values;
    std::vector<LayerRuntime> layers;
    std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours;
    std::vector<Notice> notices;

    // Bones animated by any clip of the controller, with their pose when bound.
    bool bonesBound = false;
    std::vector<Ref<Transform>> slotBones;
    std::vector<BonePose> slotRest;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipSlots;  // per track; -1: bone missing
    std::vector<BonePose> finalPose;
    std::vector<uint8_t> finalMask;

    uint64_t handlersVersion = UINT64_MAX;
    std::vector<Component*> eventHandlers, moveHandlers, moveReceivers;

    Vector3 lastDeltaPosition{};
    Quaternion lastDeltaRotation{};

    AnimationSystem* system = nullptr;
    mutable std::unordered_set<std::string> reported;
};
