#pragma once
// Plays through SDL's audio device: stereo 32-bit float, pulled by SDL's callback thread. Initialises only
// SDL's audio subsystem, so it works with or without a window.
#include <SDL.h>

#include <memory>

#include "platform/audio/AudioBackend.h"

class SdlAudioBackend : public AudioBackend {
public:
    // Null (with a "[audio] ..." log line) when no device opens; callers fall back to the null backend.
    static std::unique_ptr<SdlAudioBackend> Open(int preferredRate = 48000);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int sampleRate() const override { return rate; }
    void Attach(std::shared_ptr<AudioMixer> mixer) override;

private:
    SdlAudioBackend(SDL_AudioDeviceID device, int rate);
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device;
    int rate;
    // Read by the callback; changed only while the device is locked.
    std::shared_ptr<AudioMixer> mixer;
};
