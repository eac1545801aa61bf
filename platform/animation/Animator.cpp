/*
 * Runs a controller's layered state machines and turns them into bone transforms. Setters store
 * parameter values, and Play or CrossFade leaves one pending request per layer; nothing moves
 * until Step. For each layer, Step applies the request, advances the playing states and any fade,
 * then tests transitions. Only after that does it sample clips into per-layer poses, blend them in
 * layer order and write the bones. Entries, exits and clip events gather in a shared notice queue,
 * which is delivered after the pose is written, and root motion is applied last.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorMoveReceiver.h"
#include "platform/animation/Skeleton.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// A frame spanning more passes of a looping clip than this fires its events this many times at most.
constexpr int kMaxEventPasses = 16;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Float:
            return "float";
        case Type::Int:
            return "int";
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
    }
    return "?";
}

// Exact: the engine's quaternion equality is approximate, and a slow turn must still be written.
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Depth-first, and t itself is not tested. A child's whole subtree is searched before the next
// sibling, so with duplicate names a deep match under the first child beats a direct child further
// along.
Transform* FindDescendant(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        if (c->name() == name) return c;
        if (Transform* d = FindDescendant(c, name)) return d;
    }
    return nullptr;
}
}  // namespace

Animator::~Animator() {
    Unregister();
}

// ---------------------------------------------------------------------------------------------------------
// Set-up

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    // Dispatch compares this number between callbacks, so a callback that swaps the controller
    // stops the rest of its batch.
    ++generation;
    values.clear();
    layers.clear();
    behaviours.clear();
    // Queued notices hold layer and state indices, and pointers to clips and events, that belong
    // to the old controller, so they cannot outlive it.
    notices.clear();
    // The slot tables are keyed by the old clips; the next Step rebuilds them.
    bonesBound = false;
    if (!controller) return;
    controller->Resolve();

    // values runs parallel to controller->parameters(): one entry per parameter at the same index.
    // It must be filled before Enter below, whose snapshot may read a speed parameter.
    for (const auto& p : controller->parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values.push_back(v);
    }
    // layers and behaviours are sized to the controller's layer count, so a layer index checked
    // against the controller is valid for them too. behaviours is indexed by layer, then by state,
    // and holds instances made for this animator alone.
    layers.resize(static_cast<size_t>(controller->layerCount()));
    behaviours.resize(layers.size());
    for (int li = 0; li < controller->layerCount(); ++li) {
        const auto& layer = controller->layer(li);
        layers[static_cast<size_t>(li)].weight = li == 0 ? 1.0f : layer.defaultWeight;
        auto& perState = behaviours[static_cast<size_t>(li)];
        perState.resize(layer.states.size());
        for (size_t si = 0; si < layer.states.size(); ++si)
            for (const auto& make : layer.states[si].behaviours)
                perState[si].push_back(make());
        int start = layer.DefaultStateIndex();
        // Without a default state the layer stays empty until a request names one. Otherwise the
        // entry notice is only queued here, and the behaviours hear it at the end of the next
        // Step.
        if (start >= 0) {
            LayerRuntime& r = layers[static_cast<size_t>(li)];
            r.current = Playback{start, 0.0, 0.0, true};
            Enter(li, r.current);
        }
    }
}

void Animator::OnEnable() {
    // A non-null system means this animator is registered, so a repeated enable does not register
    // it twice.
    if (!system && world()) {
        system = &AnimationSystem::For(*world());
        system->Register(this);
    }
}

void Animator::OnDisable() {
    Unregister();
}

void Animator::OnDestroy() {
    Unregister();
}

// Reached from disabling, destroying and the destructor. Clearing system turns the second and
// later calls into no-ops.
void Animator::Unregister() {
    if (system) system->Unregister(this);
    system = nullptr;
}

// Warns once per key, because callers may hit the same problem every frame. SetController does not
// clear the keys, so a problem already reported stays quiet under a new controller too.
void Animator::Fault(const std::string& key, const std::string& message) const {
    if (!reported.insert(key).second) return;
    Log::Warning("[animation] '{}': {}", (gameObject() ? name() : std::string("?")), message);
}

// ---------------------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(std::string_view paramName, Type type, const char* use) const {
    // Gives the index into values, or -1 after a warning. Setters then do nothing and getters
    // return zero or false, so a misspelt name never indexes out of range.
    if (!controller) {
        Fault("nocontroller", std::string(use) + " '" + std::string(paramName) + "' without a controller");
        return -1;
    }
    int i = controller->FindParameterIndex(AnimatorStringToHash(paramName));
    if (i < 0) {
        Fault("param:" + std::string(paramName),
              "controller '" + controller->name() + "' has no parameter '" + std::string(paramName) + "'");
        return -1;
    }
    Type actual = controller->parameters()[static_cast<size_t>(i)].type;
    // A trigger is stored as a bool, so SetBool and GetBool accept one. The reverse is refused:
    // SetTrigger on a plain bool would set a value that no transition clears.
    bool fits = actual == type || (type == Type::Bool && actual == Type::Trigger);
    if (!fits) {
        Fault("type:" + std::string(paramName), std::string(use) + " on " + TypeName(actual) +
                                                    " parameter '" + std::string(paramName) + "' ignored");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view n, float value) {
    int i = ParameterIndex(n, Type::Float, "SetFloat");
    if (i < 0) return;
    values[static_cast<size_t>(i)].f = value;
    // Drops the speed left from a damped call, so that the next one starts from rest.
    values[static_cast<size_t>(i)].velocity = 0.0f;
}

// Moves part of the way towards value on each call and keeps the smoothing speed in the parameter
// between calls, so the caller must repeat it every frame to arrive. A dampTime of zero or less
// sets the value at once, and a negative deltaTime counts as zero.
void Animator::SetFloat(std::string_view n, float value, float dampTime, float deltaTime) {
    int i = ParameterIndex(n, Type::Float, "SetFloat");
    if (i < 0) return;
    ParameterValue& v = values[static_cast<size_t>(i)];
    if (dampTime <= 0.0f) {
        v.f = value;
        v.velocity = 0.0f;
        return;
    }
    v.f = Mathf::SmoothDamp(v.f, value, v.velocity, dampTime, std::max(0.0f, deltaTime));
}

float Animator::GetFloat(std::string_view n) const {
    int i = ParameterIndex(n, Type::Float, "GetFloat");
    return i < 0 ? 0.0f : values[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view n, int value) {
    int i = ParameterIndex(n, Type::Int, "SetInteger");
    if (i >= 0) values[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view n) const {
    int i = ParameterIndex(n, Type::Int, "GetInteger");
    return i < 0 ? 0 : values[static_cast<size_t>(i)].i;
}

void Animator::SetBool(std::string_view n, bool value) {
    int i = ParameterIndex(n, Type::Bool, "SetBool");
    if (i >= 0) values[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view n) const {
    int i = ParameterIndex(n, Type::Bool, "GetBool");
    return i >= 0 && values[static_cast<size_t>(i)].b;
}

// The trigger stays set across updates until a transition that has it as a condition fires or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view n) {
    int i = ParameterIndex(n, Type::Trigger, "SetTrigger");
    if (i >= 0) values[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view n) {
    int i = ParameterIndex(n, Type::Trigger, "ResetTrigger");
    if (i >= 0) values[static_cast<size_t>(i)].b = false;
}

// Makes no type check and gives no warning, so it can be used to probe for a parameter before
// setting it.
bool Animator::HasParameter(std::string_view n) const {
    return controller && controller->FindParameterIndex(AnimatorStringToHash(n)) >= 0;
}

// ---------------------------------------------------------------------------------------------------------
// Requests

int Animator::LayerFor(std::string_view stateName, int layer, int& stateIndex) const {
    // A layer of zero or more restricts the search to that layer. A negative one searches from
    // layer 0 upwards, and the first layer with a state of that name wins. On failure both the
    // result and stateIndex are negative.
    stateIndex = -1;
    if (!controller) return -1;
    if (layer >= 0) {
        if (layer >= controller->layerCount()) return -1;
        stateIndex = controller->layer(layer).FindStateIndex(stateName);
        return stateIndex >= 0 ? layer : -1;
    }
    for (int li = 0; li < controller->layerCount(); ++li) {
        stateIndex = controller->layer(li).FindStateIndex(stateName);
        if (stateIndex >= 0) return li;
    }
    return -1;
}

void Animator::Enqueue(std::string_view stateName, int layer, Request request) {
    int state = -1;
    int li = LayerFor(stateName, layer, state);
    if (li < 0) {
        Fault("state:" + std::string(stateName),
              "no state '" + std::string(stateName) + "'" +
                  (layer >= 0 ? " on layer " + std::to_string(layer) : "") +
                  (controller ? " in controller '" + controller->name() + "'" : " (no controller)"));
        return;
    }
    // Callers pass -1 as the state, and the index found by name replaces it here.
    request.state = state;
    // There is one slot per layer, so a second request before the next Step replaces the first.
    // Requests on different layers do not disturb each other.
    layers[static_cast<size_t>(li)].pending = request;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // The request's fields are state, crossFade, fixed, duration and offset. The offset here is a
    // fraction of the clip; an infinite or NaN one means that no time was given.
    Enqueue(stateName, layer, Request{-1, false, false, 0.0f, normalizedTime});
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    Enqueue(stateName, layer, Request{-1, true, false, normalizedTransitionDuration, normalizedTimeOffset});
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    // With fixed set, both the duration and the offset are in seconds rather than fractions of a
    // state or clip.
    Enqueue(stateName, layer, Request{-1, true, true, fixedTransitionDuration, fixedTimeOffset});
}

// ---------------------------------------------------------------------------------------------------------
// Queries

const AnimatorState& Animator::StateOf(int layer, int state) const {
    return controller->layer(layer).states[static_cast<size_t>(state)];
}

// May be negative, which plays the state backwards. The animator's own speed is not included; Step
// multiplies it into the time step.
float Animator::StateSpeed(const AnimatorState& s) const {
    float m = s.speedParameterIndex >= 0 ? values[static_cast<size_t>(s.speedParameterIndex)].f : 1.0f;
    return s.speed * m;
}

// A state without a clip counts as one second long, so normalized times and exit times still work
// for it.
float Animator::ClipLength(const AnimatorState& s) {
    return s.motion ? s.motion->length() : 1.0f;
}

// Time one pass takes at the state's current speed, whatever the direction: a 2 s clip at speed
// -0.5 takes 4 s. Near zero speed the plain clip length is used, which avoids a division by zero.
float Animator::StateLengthSeconds(int layer, int state) const {
    const AnimatorState& s = StateOf(layer, state);
    float v = std::fabs(StateSpeed(s));
    return v > 1e-6f ? ClipLength(s) / v : ClipLength(s);
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    if (!controller || p.state < 0) return info;
    const AnimatorState& s = StateOf(layer, p.state);
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    // Not wrapped on a loop: 3 s into a 2 s clip gives 1.5, meaning halfway through the second
    // pass.
    info.normalizedTime = static_cast<float>(p.time / ClipLength(s));
    info.length = StateLengthSeconds(layer, p.state);
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameterIndex >= 0 ? values[static_cast<size_t>(s.speedParameterIndex)].f : 1.0f;
    info.loop = s.motion && s.motion->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Fault("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return {};
    }
    return Info(layer, layers[static_cast<size_t>(layer)].current);
}

// An unknown layer and a layer that is not fading both give the default info, here without a
// warning.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRuntime& r = layers[static_cast<size_t>(layer)];
    return r.inTransition ? Info(layer, r.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers[static_cast<size_t>(layer)].inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const LayerRuntime& r = layers[static_cast<size_t>(layer)];
    info.destinationHash = StateOf(layer, r.next.state).nameHash;
    info.duration = r.transitionDuration;
    // A duration of zero reports as complete instead of dividing by it.
    info.normalizedTime =
        r.transitionDuration > 0.0f ? Mathf::Clamp01(r.transitionElapsed / r.transitionDuration) : 1.0f;
    return info;
}

bool Animator::HasState(int layer, int stateNameHash) const {
    return controller && layer >= 0 && layer < controller->layerCount() &&
           controller->layer(layer).FindStateIndex(stateNameHash) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller) return -1;
    for (int i = 0; i < controller->layerCount(); ++i)
        if (controller->layer(i).name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The first layer is the base pose: always whole.
    if (layer <= 0 || layer >= layerCount()) return;
    layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

Transform* Animator::GetBoneTransform(std::string_view boneName) {
    if (!gameObject()) return nullptr;
    Skeleton* skeleton = GetComponent<Skeleton>();
    // The skeleton on this object is preferred to one further down. If neither knows the bone, the
    // search falls back to the names of all descendants.
    if (!skeleton) skeleton = GetComponentInChildren<Skeleton>(true);  // on the body model
    if (skeleton)
        if (Transform* t = skeleton->FindBone(boneName)) return t;
    return FindDescendant(transform(), boneName);
}

// ---------------------------------------------------------------------------------------------------------
// State changes

void Animator::Enter(int layer, const Playback& p) {
    // The info is taken now, not at delivery, because the playback may move on or be replaced
    // before Dispatch runs.
    notices.push_back(Notice{Notice::Kind::Enter, layer, p.state, Info(layer, p)});
}

void Animator::Exit(int layer, const Playback& p) {
    // An empty playback raises no notice, so callers can exit a layer's current state without
    // first checking that it has one.
    if (p.state >= 0) notices.push_back(Notice{Notice::Kind::Exit, layer, p.state, Info(layer, p)});
}

// Turns the pending request into a jump or a fade. Step calls it before advancing the layer, so
// the new state already moves in the same update.
void Animator::ApplyRequest(int layer) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    if (!r.pending) return;
    Request q = *r.pending;
    r.pending.reset();
    const bool timeGiven = !std::isinf(q.offset) && !std::isnan(q.offset);
    std::optional<double> start;
    // Start time in clip seconds: 0.5 on a 2 s clip becomes 1.0, while a fixed offset is used as
    // it is. The optional stays empty when no time was given, which Jump treats differently from
    // zero.
    if (timeGiven)
        start = q.fixed ? static_cast<double>(q.offset) : q.offset * ClipLength(StateOf(layer, q.state));

    if (!q.crossFade) {
        Jump(layer, q.state, start);
        return;
    }
    // Repeated cross-fades to where the layer already is or is heading must not restart it, or a caller
    // asking every frame would never get there.
    if (!timeGiven) {
        if (!r.inTransition && r.current.state == q.state) return;
        if (r.inTransition && r.next.state == q.state) return;
    }
    float seconds = q.duration;
    // A normalized duration is a fraction of the current state's length at its speed. For example,
    // 0.25 of a 2 s clip playing at speed 2 is 0.25 * 1 s = 0.25 s.
    if (!q.fixed)
        seconds = r.current.state >= 0 ? q.duration * StateLengthSeconds(layer, r.current.state) : 0.0f;
    // Written as a negation so that a NaN duration also takes the jump. BeginTransition therefore
    // only gets positive durations, which SampleLayer needs when it divides by them.
    if (!(seconds > 0.0f) || r.current.state < 0) {
        // Passing 0.0 rather than an empty time makes Jump restart the state even if it is the
        // source of the running fade.
        Jump(layer, q.state, start.value_or(0.0));
        return;
    }
    BeginTransition(layer, q.state, start.value_or(0.0), seconds);
}

// Switches the layer without a fade. With no start time, a state that is already playing keeps its
// time; with one, the state restarts even if it is current.
void Animator::Jump(int layer, int state, std::optional<double> startTime) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    if (!startTime) {
        // Keep the time of a state that is already playing.
        if (r.current.state == state && !r.frozenSource) {
            // The layer stays in the fade's source, so only the destination, which has already
            // been announced as entered, has to exit.
            if (r.inTransition) Exit(layer, r.next);
            r.next = {};
            r.inTransition = false;
            return;
        }
        // The requested state is the one being faded to, so the fade is completed at once and the
        // state keeps its time.
        if (r.inTransition && r.next.state == state) {
            FinishTransition(layer);
            return;
        }
    }
    // During a fade both states have been entered, so both must exit before the new one enters.
    if (r.inTransition) Exit(layer, r.next);
    Exit(layer, r.current);
    r.next = {};
    r.inTransition = false;
    r.frozenSource = false;
    double t = startTime.value_or(0.0);
    // Time and previous time start equal and the playback is marked fresh, which lets an event
    // lying exactly on the start time fire in the first update.
    r.current = Playback{state, t, t, true};
    Enter(layer, r.current);
}

void Animator::BeginTransition(int layer, int state, double startTime, float durationSeconds) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    if (r.inTransition) {
        // Interrupted: fade from the pose as it stands now. Only a request interrupts (the transition test
        // waits for a fade to end), and requests are applied before the layer advances, so a pose skipped at
        // the last update is sampled here at that update's times.
        if (r.poseStale) SampleLayer(layer);
        // Copies the blended pose and its mask as the source of the new fade. If A is fading to B
        // when C is requested, A exits, B becomes current and C fades in from the frozen mix of A
        // and B.
        r.frozen = r.pose;
        r.frozenMask = r.mask;
        Exit(layer, r.current);
        r.current = r.next;
        // While this is set, Step does not advance current and SampleLayer reads the frozen pose
        // instead. B in the case above only gets its exit when the new fade finishes.
        r.frozenSource = true;
    } else {
        r.frozenSource = false;
    }
    r.next = Playback{state, startTime, startTime, true};
    r.inTransition = true;
    r.transitionDuration = durationSeconds;
    r.transitionElapsed = 0.0f;
    Enter(layer, r.next);
}

// The destination becomes current with its time intact. It was announced as entered when the fade
// began, so only the old state raises a notice here.
void Animator::FinishTransition(int layer) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    Exit(layer, r.current);
    r.current = r.next;
    r.next = {};
    r.inTransition = false;
    r.frozenSource = false;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, int layer, const Playback& p) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s = StateOf(layer, p.state);
    double len = ClipLength(s);
    double now = p.time / len;
    bool loop = s.motion && s.motion->isLooping();
    // Compares total normalized time, unwrapped. On a loop, 1.5 is thus reached halfway through
    // the second pass and stays reached.
    if (!loop || t.exitTime >= 1.0f) return now >= t.exitTime;
    // On a loop an exit time inside the clip comes round once a pass: it must be crossed this update.
    double before = p.prevTime / len;
    // With exit time 0.75, going from 1.70 to 1.80 gives floor(1.05) = 1 against floor(0.95) = 0,
    // so it was crossed. From 1.80 to 1.90 both floors are 1, so it was not, and a condition that
    // failed at the crossing waits a whole pass. The second test rejects crossings in passes
    // before time zero. Backwards play never raises the floor, so it never passes here.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime) && now >= t.exitTime;
}

// All conditions must hold, and an empty list holds. Testing a trigger does not use it up. Each
// parameterIndex must be valid, as it indexes both values and the controller's parameters.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParameterValue& v = values[static_cast<size_t>(c.parameterIndex)];
        Type type = controller->parameters()[static_cast<size_t>(c.parameterIndex)].type;
        float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = v.b;
                break;
            case Mode::IfNot:
                ok = !v.b;
                break;
            case Mode::Greater:
                ok = number > c.threshold;
                break;
            case Mode::Less:
                ok = number < c.threshold;
                break;
            case Mode::Equals:
                // Equality is an integer comparison with the threshold rounded to the nearest
                // whole number: 2.6 is compared as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case Mode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Fires at most one transition per layer and update, and none while a fade is running. Any-state
// transitions are tried before the state's own, and within each list the first that qualifies
// wins.
void Animator::TestTransitions(int layer) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    if (r.inTransition || r.current.state < 0) return;
    const AnimatorControllerLayer& def = controller->layer(layer);
    const AnimatorStateTransition* chosen = nullptr;
    for (const auto& t : def.anyStateTransitions) {
        if (t.destinationIndex < 0) continue;
        // Without this, an any-state transition whose bool stays set would keep re-entering the
        // state it had just reached.
        if (!t.canTransitionToSelf && t.destinationIndex == r.current.state) continue;
        if (ExitTimeReached(t, layer, r.current) && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : StateOf(layer, r.current.state).transitions) {
            if (t.destinationIndex >= 0 && ExitTimeReached(t, layer, r.current) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    // The values are shared by all layers and Step visits layers in order, so a trigger used up
    // here is already clear when a higher layer is tested in the same update.
    if (!chosen) return;
    // The transition that fires uses up its triggers; others stay set.
    for (const auto& c : chosen->conditions)
        if (controller->parameters()[static_cast<size_t>(c.parameterIndex)].type == Type::Trigger)
            values[static_cast<size_t>(c.parameterIndex)].b = false;
    // Either plain seconds or a fraction of the source state's length; the offset below is a
    // fraction of the destination's clip.
    float seconds = chosen->hasFixedDuration ? chosen->duration
                                             : chosen->duration * StateLengthSeconds(layer, r.current.state);
    double start = chosen->offset * ClipLength(StateOf(layer, chosen->destinationIndex));
    if (seconds > 0.0f) {
        BeginTransition(layer, chosen->destinationIndex, start, seconds);
    } else {
        // A cut with no fade. The new state is not advanced until the next update, so it is
        // sampled at its start time now and is still fresh when its events are first collected.
        Exit(layer, r.current);
        r.current = Playback{chosen->destinationIndex, start, start, true};
        Enter(layer, r.current);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Playback

void Animator::AdvancePlayback(int layer, Playback& p, double deltaTime, bool collectEvents,
                               Vector3& rootPosition, Quaternion& rootRotation) {
    // Cleared first so that an empty layer or a state without a clip yields no root motion.
    rootPosition = Vector3::zero();
    rootRotation = Quaternion::identity();
    if (p.state < 0) return;
    const AnimatorState& s = StateOf(layer, p.state);
    p.prevTime = p.time;
    // Clip seconds, which run on past the end of the clip on a loop. Event collection, exit times
    // and root motion rely on the unwrapped interval from prevTime to time to see how many passes
    // were covered.
    p.time += deltaTime * StateSpeed(s);
    if (collectEvents) CollectEvents(layer, p);
    if (s.motion) s.motion->RootMotionDelta(p.prevTime, p.time, rootPosition, rootRotation);
    // Must follow CollectEvents, which reads the flag to decide whether an event at the start time
    // counts.
    p.fresh = false;
}

// Queues the events crossed by the last advance. Intervals are open at the starting end, so an
// event on the boundary between two updates fires once, not twice.
void Animator::CollectEvents(int layer, const Playback& p) {
    const AnimatorState& s = StateOf(layer, p.state);
    if (!s.motion || s.motion->events().empty()) return;
    const AnimationClip& clip = *s.motion;
    const auto& events = clip.events();
    const double len = clip.length();
    double t0 = p.prevTime, t1 = p.time;
    auto add = [&](const AnimationEvent& e) {
        notices.push_back(Notice{Notice::Kind::Event, layer, p.state, Info(layer, p), &e, &clip});
    };
    if (t1 < t0) {
        // Backwards: events in [t1, t0), latest first.
        if (!clip.isLooping()) {
            // Past either end of a one-shot clip both times clamp to the same value, so the
            // interval is empty and the end events do not repeat.
            t0 = std::clamp(t0, 0.0, len);
            t1 = std::clamp(t1, 0.0, len);
        }
        double lastCycle = std::floor(t0 / len);
        // The cap keeps the passes played first, those nearest t0, and drops the rest.
        double firstCycle = std::max(std::floor(t1 / len), lastCycle - kMaxEventPasses + 1);
        // A one-shot clip has a single pass, but t0 at the very end would give floor(len / len) =
        // 1.
        if (!clip.isLooping()) firstCycle = lastCycle = 0.0;
        for (double c = lastCycle; c >= firstCycle; c -= 1.0)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                double at = c * len + it->time;
                if (at >= t1 && at < t0) add(*it);
            }
        return;
    }
    // Forwards: events in (t0, t1], and at t0 too on a state's first update.
    if (!clip.isLooping()) {
        t0 = std::clamp(t0, 0.0, len);
        t1 = std::clamp(t1, 0.0, len);
        for (const auto& e : events)
            if ((e.time > t0 || (p.fresh && e.time == t0)) && e.time <= t1) add(e);
        return;
    }
    // For a 2 s loop with an event at 0.5, an update from 1.5 to 4.6 covers passes 0 to 2. The
    // event falls at 0.5, 2.5 and 4.5, and the last two lie in the interval, so it fires twice.
    double firstCycle = std::floor(t0 / len);
    double lastCycle = std::min(std::floor(t1 / len), firstCycle + kMaxEventPasses - 1);
    for (double c = firstCycle; c <= lastCycle; c += 1.0)
        for (const auto& e : events) {
            double at = c * len + e.time;
            if ((at > t0 || (p.fresh && at == t0)) && at <= t1) add(e);
        }
}

// Gives each distinct bone name one slot, shared by all clips, and records for each clip which
// slot each of its tracks drives. Poses, masks and rest poses are all indexed by slot.
void Animator::BindBones() {
    bonesBound = true;
    slotBones.clear();
    slotRest.clear();
    clipSlots.clear();
    std::unordered_map<std::string, int> slotOf;
    for (int li = 0; li < controller->layerCount(); ++li) {
        for (const auto& s : controller->layer(li).states) {
            // States sharing a clip need it bound only once.
            if (!s.motion || clipSlots.count(s.motion.get())) continue;
            std::vector<int> slots;
            for (const auto& track : s.motion->tracks()) {
                auto found = slotOf.find(track.bone);
                if (found != slotOf.end()) {
                    slots.push_back(found->second);
                    continue;
                }
                Transform* bone = GetBoneTransform(track.bone);
                if (!bone) {
                    Fault("bone:" + track.bone, "clip '" + s.motion->name() + "' animates bone '" +
                                                    track.bone + "', which it lacks");
                    // The -1 keeps the slot list parallel to the clip's tracks; SamplePlayback
                    // skips it.
                    slots.push_back(-1);
                    continue;
                }
                int slot = static_cast<int>(slotBones.size());
                slotOf.emplace(track.bone, slot);
                slotBones.emplace_back(bone);
                // The rest pose is whatever local pose the bone has at binding time. Blends fall
                // back on it where a clip or layer leaves the bone alone.
                slotRest.push_back(BonePose{bone->localPosition(), bone->localRotation()});
                slots.push_back(slot);
            }
            clipSlots.emplace(s.motion.get(), std::move(slots));
        }
    }
    const size_t n = slotBones.size();
    // Slot numbers may have changed, so old samples mean nothing now. A fade that was running from
    // a frozen pose continues from the rest pose, because its frozen mask is cleared too.
    for (auto& r : layers) {
        r.poseStale = false;
        r.pose.assign(n, BonePose{});
        r.mask.assign(n, 0);
        r.frozen.assign(n, BonePose{});
        r.frozenMask.assign(n, 0);
    }
    finalPose.assign(n, BonePose{});
    finalMask.assign(n, 0);
}

void Animator::SamplePlayback(const Playback& p, int layer, std::vector<BonePose>& pose,
                              std::vector<uint8_t>& mask) {
    // Only slots with mask 1 hold a valid pose. Clearing first means that an empty state or one
    // without a clip animates nothing, and whatever is left in pose is ignored.
    std::fill(mask.begin(), mask.end(), 0);
    if (p.state < 0) return;
    const AnimatorState& s = StateOf(layer, p.state);
    if (!s.motion) return;
    auto found = clipSlots.find(s.motion.get());
    if (found == clipSlots.end()) return;
    const auto& tracks = s.motion->tracks();
    float clipTime = s.motion->ClipTime(p.time);
    for (size_t k = 0; k < tracks.size(); ++k) {
        int slot = found->second[k];
        if (slot < 0) continue;
        pose[static_cast<size_t>(slot)] =
            s.motion->SampleTrack(tracks[k], clipTime, slotRest[static_cast<size_t>(slot)]);
        mask[static_cast<size_t>(slot)] = 1;
    }
}

// Computes the layer's pose from its playback times alone and advances nothing, so BeginTransition
// can call it late to recover a skipped sample.
void Animator::SampleLayer(int layer) {
    LayerRuntime& r = layers[static_cast<size_t>(layer)];
    r.poseStale = false;
    if (!r.inTransition) {
        SamplePlayback(r.current, layer, r.pose, r.mask);
        return;
    }
    // Source and destination; a bone only one of them animates blends against its rest pose.
    thread_local std::vector<BonePose> a, b;
    thread_local std::vector<uint8_t> ma, mb;
    // The scratch buffers are reused by animators with different bone counts, hence the resize.
    // Old contents do no harm, since each source rewrites its whole mask.
    a.resize(r.pose.size());
    b.resize(r.pose.size());
    ma.resize(r.pose.size());
    mb.resize(r.pose.size());
    if (r.frozenSource) {
        a = r.frozen;
        ma = r.frozenMask;
    } else {
        SamplePlayback(r.current, layer, a, ma);
    }
    SamplePlayback(r.next, layer, b, mb);
    float w = Mathf::Clamp01(r.transitionElapsed / r.transitionDuration);
    for (size_t i = 0; i < r.pose.size(); ++i) {
        r.mask[i] = ma[i] | mb[i];
        if (!r.mask[i]) continue;
        // For a bone that only the destination animates, a weight of 0.25 puts it a quarter of the
        // way from rest to the destination's pose.
        r.pose[i] = BonePose::Blend(ma[i] ? a[i] : slotRest[i], mb[i] ? b[i] : slotRest[i], w);
    }
}

// Combines the layers and writes the result to the bones. Returns false if an animated bone has
// been destroyed; the remaining bones are still written.
bool Animator::WritePose() {
    std::fill(finalMask.begin(), finalMask.end(), 0);
    for (size_t li = 0; li < layers.size(); ++li) {
        const LayerRuntime& r = layers[li];
        float w = li == 0 ? 1.0f : r.weight;
        if (w <= 0.0f) continue;
        for (size_t i = 0; i < finalPose.size(); ++i) {
            if (!r.mask[i]) continue;
            // A layer at full weight replaces what lies below. At partial weight it blends over
            // the lower layers or, if none of them animated the bone, over its rest pose: weight
            // 0.5 then gives halfway from rest.
            finalPose[i] = finalMask[i] || w < 1.0f
                               ? BonePose::Blend(finalMask[i] ? finalPose[i] : slotRest[i], r.pose[i], w)
                               : r.pose[i];
            finalMask[i] = 1;
        }
    }
    // Bones no layer animates right now are left where they are. Each bone and its lifetime token are heap
    // blocks of their own: they are fetched a few bones ahead.
    constexpr size_t kAhead = 4;
    const size_t count = finalPose.size();
    for (size_t i = 0; i < std::min(kAhead, count); ++i)
        slotBones[i].Prefetch();
    bool allThere = true;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) slotBones[i + kAhead].Prefetch();
        if (!finalMask[i]) continue;
        Transform* bone = slotBones[i].get();
        if (!bone) {
            allThere = false;
            continue;
        }
        // Bones already in place are not written again.
        if (!(bone->localPosition() == finalPose[i].position)) bone->SetLocalPosition(finalPose[i].position);
        if (!Same(bone->localRotation(), finalPose[i].rotation))
            bone->SetLocalRotation(finalPose[i].rotation);
    }
    return allThere;
}

// Runs one update. With pose false the state machines, events and root motion still run, but
// sampling is skipped unless bones were just bound or a notice is waiting. Returns whether the
// bones were posed.
bool Animator::Step(float deltaTime, bool pose) {
    if (!controller || !gameObject()) return false;
    // Keeps clips and behaviours alive should a callback replace the controller.
    std::shared_ptr<AnimatorController> keep = controller;
    if (!bonesBound) {
        BindBones();
        pose = true;
    }
    // The animator's speed scales everything, so a negative value plays all layers backwards and
    // zero halts states and fades alike.
    const double dt = static_cast<double>(deltaTime) * speed;

    for (int li = 0; li < layerCount(); ++li) {
        LayerRuntime& r = layers[static_cast<size_t>(li)];
        ApplyRequest(li);
        // An upper layer at weight zero keeps running and still reports entries and exits, but
        // raises no clip events.
        bool events = li == 0 || r.weight > 0.0f;
        Vector3 curPos, nextPos;
        Quaternion curRot, nextRot;
        if (!(r.inTransition && r.frozenSource)) AdvancePlayback(li, r.current, dt, events, curPos, curRot);
        float w = 0.0f;
        if (r.inTransition) {
            AdvancePlayback(li, r.next, dt, events, nextPos, nextRot);
            // Absolute, so that a fade also moves forward when playback runs backwards.
            r.transitionElapsed += static_cast<float>(std::fabs(dt));
            w = r.transitionDuration > 0.0f ? Mathf::Clamp01(r.transitionElapsed / r.transitionDuration)
                                            : 1.0f;
            // Finishing here lets the transition test below start from the new state in the same
            // update. w stays 1, so the root motion is taken wholly from the destination.
            if (w >= 1.0f) FinishTransition(li);
        }
        // Outside a fade w is 0 and the current state's motion is used unchanged.
        r.rootPosition = Vector3::LerpUnclamped(curPos, nextPos, w);
        r.rootRotation = Quaternion::SlerpUnclamped(curRot, nextRot, w);
        TestTransitions(li);
    }
    // A layer's sample depends on its own state only, so all layers are sampled once their state machines
    // have run; the notices are known by then.
    pose = pose || !notices.empty();
    // A waiting notice forces posing, because Dispatch runs afterwards and its callbacks should
    // find the bones at this update's times.
    for (int li = 0; li < layerCount(); ++li) {
        // A layer that is not sampled is marked stale, so that a request interrupting its fade
        // next time samples it before freezing the pose.
        if (pose)
            SampleLayer(li);
        else
            layers[static_cast<size_t>(li)].poseStale = true;
    }
    if (pose && !WritePose()) {
        // A destroyed bone means the body was replaced (a new skin): look the bones up again and pose the
        // new ones now. (Found while writing, which reads every bone anyway, rather than by a pass over every
        // bone's lifetime each update.)
        BindBones();
        for (int li = 0; li < layerCount(); ++li)
            SampleLayer(li);
        WritePose();
    }

    // Root motion comes from the base layer; upper layers pose limbs only.
    Vector3 local = layers.empty() ? Vector3::zero() : layers[0].rootPosition;
    lastDeltaRotation = layers.empty() ? Quaternion::identity() : layers[0].rootRotation;
    // The clip's offset is scaled by the object and turned into world space, using the rotation
    // from before this update's turn. With scale 2, a local step of 0.1 becomes 0.2 along the
    // object's facing. Both deltas are set even when they are not applied, and before any callback
    // runs.
    lastDeltaPosition = transform()->rotation() * Vector3::Scale(local, transform()->lossyScale());

    Dispatch();
    ApplyRootMotion();
    return pose;
}

// Rebuilds the three lists only when the object's set of components has changed, so calling it
// before each event costs little. Enabled state is not cached and must be tested at the call.
void Animator::GatherHandlers() {
    const GameObject* go = gameObject();
    if (handlersVersion == go->componentsVersion()) return;
    handlersVersion = go->componentsVersion();
    eventHandlers.clear();
    moveHandlers.clear();
    moveReceivers.clear();
    for (const auto& owned : go->AllComponents()) {
        Component* c = owned.get();
        if (!c || c == this) continue;
        if (c->HasFrameHook(FrameHook::AnimationEvent)) eventHandlers.push_back(c);
        if (c->HasFrameHook(FrameHook::AnimatorMove)) moveHandlers.push_back(c);
        if (dynamic_cast<AnimatorMoveReceiver*>(c)) moveReceivers.push_back(c);
    }
}

void Animator::Dispatch() {
    if (notices.empty()) return;
    std::vector<Notice> batch;
    // Swapping empties the queue first, so callbacks can add notices without disturbing the batch
    // being walked.
    batch.swap(notices);
    const uint64_t gen = generation;
    World* w = world();
    for (const Notice& n : batch) {
        // The controller was replaced by a callback, so the remaining layer and state indices no
        // longer match behaviours.
        if (generation != gen) break;
        if (n.kind == Notice::Kind::Event) {
            const AnimationEvent& e = *n.event;
            bool handled = false;
            // Only types that override OnAnimationEvent can handle one. A handler added by an earlier
            // event hears the later ones.
            GatherHandlers();
            for (size_t i = 0; i < eventHandlers.size(); ++i) {
                Component* c = eventHandlers[i];
                if (!c->isActiveAndEnabled()) continue;
                w->Guard(gameObject(), "animation event", [&] {
                    if (c->OnAnimationEvent(e.functionName, e.stringParameter)) handled = true;
                });
            }
            // Every enabled handler is offered the event, even after one has taken it. The warning
            // appears only if none did, and once per function name.
            if (!handled)
                Fault("event:" + e.functionName, "no component handles clip event '" + e.functionName +
                                                     "' (clip '" + n.clip->name() + "')");
            continue;
        }
        // Copied: a behaviour may replace the controller and with it the instances.
        auto list = behaviours[static_cast<size_t>(n.layer)][static_cast<size_t>(n.state)];
        // The generation is tested between notices, not here, so the state's other behaviours
        // still hear this one after the first has replaced the controller.
        for (const auto& b : list) {
            w->Guard(gameObject(), n.kind == Notice::Kind::Enter ? "OnStateEnter" : "OnStateExit", [&] {
                if (n.kind == Notice::Kind::Enter)
                    b->OnStateEnter(*this, n.info, n.layer);
                else
                    b->OnStateExit(*this, n.info, n.layer);
            });
        }
    }
    // Notices raised by the callbacks themselves wait for the next update.
}

void Animator::ApplyRootMotion() {
    // Needed again, as Dispatch may have returned without gathering, or its callbacks may have
    // added components.
    GatherHandlers();
    bool receiver = false;
    for (const Component* r : moveReceivers)
        if (r->isActiveAndEnabled()) {
            receiver = true;
            break;
        }
    // An enabled receiver takes over the movement: the handlers are called and the deltas are not
    // applied here, whatever applyRootMotion says.
    if (receiver) {
        // Only types that override OnAnimatorMove do anything with it. (Components leave the list at the end
        // of a frame, so none goes while it is walked.)
        World* w = world();
        for (size_t i = 0; i < moveHandlers.size(); ++i) {
            Component* c = moveHandlers[i];
            if (!c->isActiveAndEnabled()) continue;
            w->Guard(gameObject(), "OnAnimatorMove", [&] { c->OnAnimatorMove(); });
        }
        return;
    }
    if (!applyRootMotion) return;
    // The position delta is already in world space, while the rotation delta is local and so
    // multiplies on the right. Zero deltas leave the transform unwritten.
    if (lastDeltaPosition.sqrMagnitude() > 0.0f)
        transform()->SetPosition(transform()->position() + lastDeltaPosition);
    if (!Same(lastDeltaRotation, Quaternion::identity()))
        transform()->SetRotation(transform()->rotation() * lastDeltaRotation);
}
