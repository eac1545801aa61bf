/*
 * Builds the shared data of a state machine and turns the names in it into indices. Parameters and
 * layers are appended first, and callers fill the layers through the returned references. Resolve
 * then looks up each transition's destination, each condition's parameter and each state's speed
 * parameter by name hash, where the first match wins. Signature tells Resolve whether pieces were
 * added since its last run, so repeated calls cost only a count.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimatorHash.h"
#include "platform/runtime/Log.h"

// The reference points into a vector, so another AddParameter may invalidate it: set the defaults
// before adding the next one.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string parameterName,
                                                              AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.nameHash = AnimatorStringToHash(parameterName);
    p.name = std::move(parameterName);
    p.type = type;
    params.push_back(std::move(p));
    return params.back();
}

// Layers live in a deque, so references handed out earlier stay valid as more are added.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    AnimatorControllerLayer& l = controllerLayers.emplace_back();
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    return l;
}

int AnimatorController::FindParameterIndex(int nameHash) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Sums weighted counts of the pieces and ignores their contents, so changing a threshold leaves it
// the same. One parameter and one layer with one state, one transition and one condition give 7 +
// 131 + 1 + 31 + 13 + 1 = 184. The constant 1 keeps an empty controller from matching the initial
// resolvedSignature of 0.
size_t AnimatorController::Signature() const {
    size_t n = params.size() * 7 + controllerLayers.size() * 131 + 1;
    for (const auto& l : controllerLayers) {
        n += l.states.size() * 31 + l.anyStateTransitions.size() * 17;
        for (const auto& s : l.states) {
            n += s.transitions.size() * 13;
            for (const auto& t : s.transitions)
                n += t.conditions.size();
        }
        for (const auto& t : l.anyStateTransitions)
            n += t.conditions.size();
    }
    return n;
}

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

bool ModeFits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If:
        case Mode::IfNot:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    return false;
}
}  // namespace

void AnimatorController::Resolve() {
    size_t signature = Signature();
    // Stored before the work starts, so faults are logged once per signature and not for each
    // animator that takes the controller.
    if (signature == resolvedSignature) return;
    resolvedSignature = signature;

    // Compares each parameter with the earlier ones only, so a pair is reported once, under the
    // later index.
    for (size_t i = 0; i < params.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (params[j].nameHash == params[i].nameHash)
                Log::Error(
                    "[animation] controller '{}': parameter '{}' is declared twice; the first one is used",
                    controllerName, params[i].name);
    for (auto& layer : controllerLayers) {
        // A lookup by the state's own hash that lands on another index means an earlier state
        // already answers to it.
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.FindStateIndex(layer.states[i].nameHash) != static_cast<int>(i))
                Log::Error(
                    "[animation] controller '{}' layer '{}': state '{}' is declared twice; the first one is "
                    "used",
                    controllerName, layer.name, layer.states[i].name);
        if (!layer.defaultState.empty() && layer.FindStateIndex(layer.defaultState) < 0)
            Log::Error(
                "[animation] controller '{}' layer '{}': default state '{}' does not exist; the first state "
                "is used",
                controllerName, layer.name, layer.defaultState);
        auto fault = [&](const std::string& from, const std::string& what) {
            Log::Error("[animation] controller '{}' layer '{}' state '{}': {}", controllerName, layer.name,
                       from, what);
        };
        // A destinationIndex of -1 marks a transition as left out. It is looked up afresh on each
        // run, so a transition dropped earlier can become valid once its target state has been
        // added.
        auto resolveTransition = [&](AnimatorStateTransition& t, const std::string& from, bool anyState) {
            t.destinationIndex = layer.FindStateIndex(t.destinationState);
            if (t.destinationIndex < 0) {
                fault(from, "transition to unknown state '" + t.destinationState + "' left out");
                return;
            }
            for (auto& c : t.conditions) {
                c.parameterIndex = FindParameterIndex(AnimatorStringToHash(c.parameter));
                // The test for a negative index comes first because ModeFits needs a valid
                // position in params.
                if (c.parameterIndex < 0 ||
                    !ModeFits(c.mode, params[static_cast<size_t>(c.parameterIndex)].type)) {
                    fault(from, "transition to '" + t.destinationState + "' tests " +
                                    (c.parameterIndex < 0 ? "unknown" : "ill-typed") + " parameter '" +
                                    c.parameter + "', left out");
                    // One bad condition drops the whole transition; skipping just that condition
                    // would let it fire on fewer tests than were authored.
                    t.destinationIndex = -1;
                    return;
                }
            }
            // With nothing to wait for it would fire on every update.
            if (t.conditions.empty() && (anyState || !t.hasExitTime)) {
                // An exit time alone is enough for a state's own transition, but an any-state
                // transition needs a condition even when hasExitTime is set.
                fault(from, "transition to '" + t.destinationState +
                                "' has no condition and no exit time, left out");
                t.destinationIndex = -1;
            }
        };
        for (auto& s : layer.states) {
            // Cleared first, so a missing or non-float parameter leaves the state without a
            // multiplier instead of with an index from an earlier run.
            s.speedParameterIndex = -1;
            if (!s.speedParameter.empty()) {
                int i = FindParameterIndex(AnimatorStringToHash(s.speedParameter));
                if (i < 0 || params[static_cast<size_t>(i)].type != Type::Float)
                    fault(s.name,
                          "speed parameter '" + s.speedParameter + "' is not a float parameter, ignored");
                else
                    s.speedParameterIndex = i;
            }
            for (auto& t : s.transitions)
                resolveTransition(t, s.name, false);
        }
        for (auto& t : layer.anyStateTransitions)
            resolveTransition(t, "Any State", true);
    }
}
