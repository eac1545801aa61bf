#pragma once
// Where mixed sound goes. The audio system owns one backend and one mixer; the backend pulls frames from
// the mixer (a device callback) or is advanced by the frame clock (the null backend).
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/PlayedSound.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int sampleRate() const = 0;
    // The mixer to pull from from now on; null detaches it (the backend stops pulling before returning).
    virtual void Attach(std::shared_ptr<AudioMixer> mixer) = 0;
    // Called at the end of every frame with the frame's real seconds.
    virtual void Advance(double /*seconds*/) {}
    virtual void OnStarted(const PlayedSound& /*sound*/) {}
};
