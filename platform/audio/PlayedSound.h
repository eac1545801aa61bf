#pragma once
// What a backend is told when a voice starts: enough for a test or a headless run to check what played,
// when and how loud.
#include <string>

#include "platform/runtime/Vector3.h"

struct PlayedSound {
    std::string clip;
    std::string source;  // name of the object holding the source
    double time = 0.0;   // scaled game time of the frame the play was asked for
    int frame = 0;
    // Effective loudness when it started: source volume × one-shot scale × master × distance attenuation,
    // 0 when muted. Taken at the end of the frame, so a volume set right after Play counts.
    float volume = 0.0f;
    float sourceVolume = 0.0f;  // the source's own volume setting
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool positioned = false;  // spatial blend above 0
    Vector3 position;
    float minDistance = 0.0f;
    bool ignoreListenerPause = false;
    std::string outputGroup;
};
