#pragma once
// A named call made when playback crosses `time` (seconds into the clip): every component of the animated
// object is offered `functionName` with `stringParameter`.
#include <string>

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
};
