#pragma once
// An authored state machine, built in code and shared by every animator that plays it.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorControllerLayer.h"
#include "platform/animation/AnimatorControllerParameter.h"

class AnimatorController {
public:
    explicit AnimatorController(std::string name) : controllerName(std::move(name)) {}

    const std::string& name() const { return controllerName; }

    AnimatorControllerParameter& AddParameter(std::string parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string layerName, float defaultWeight = 1.0f);

    const std::vector<AnimatorControllerParameter>& parameters() const { return params; }
    int FindParameterIndex(int nameHash) const;
    int layerCount() const { return static_cast<int>(controllerLayers.size()); }
    AnimatorControllerLayer& layer(int index) { return controllerLayers[static_cast<size_t>(index)]; }
    const AnimatorControllerLayer& layer(int index) const {
        return controllerLayers[static_cast<size_t>(index)];
    }

    // Links transitions, conditions and speed parameters to indices. Faults (unknown states or parameters,
    // a condition of the wrong kind, a transition that could never wait) are logged once, naming the
    // controller, layer and state, and the faulty piece is left out. Animators call it when they take the
    // controller; it only redoes its work after the controller grew.
    void Resolve();

private:
    size_t Signature() const;

    std::string controllerName;
    std::vector<AnimatorControllerParameter> params;
    std::deque<AnimatorControllerLayer> controllerLayers;
    size_t resolvedSignature = 0;
};
