#include "platform/audio/SdlAudioBackend.h"

#include <cstring>
#include <string>

#include "platform/runtime/Log.h"

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int preferredRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("[audio] cannot start SDL audio: {}", SDL_GetError());
        return nullptr;
    }
    // The object exists before the device so the callback's user data can point at it.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(0, preferredRate));
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have;
    SDL_zero(have);
    // Opened paused; Attach starts it once there is a mixer.
    backend->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (backend->device == 0) {
        Log::Error("[audio] cannot open an audio device: {}", SDL_GetError());
        return nullptr;  // the destructor quits the subsystem
    }
    backend->rate = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Debug("[audio] SDL device open: {} Hz, {} frames per buffer, driver {}", have.freq, have.samples,
               (driver ? driver : "?"));
    return backend;
}

SdlAudioBackend::SdlAudioBackend(SDL_AudioDeviceID device, int rate) : device(device), rate(rate) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the mixer is not read after this.
    if (device != 0) SDL_CloseAudioDevice(device);
    mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Attach(std::shared_ptr<AudioMixer> next) {
    SDL_LockAudioDevice(device);
    mixer = std::move(next);
    SDL_UnlockAudioDevice(device);
    SDL_PauseAudioDevice(device, mixer ? 0 : 1);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (backend->mixer && frames > 0) {
        backend->mixer->Mix(reinterpret_cast<float*>(stream), frames);
    } else {
        std::memset(stream, 0, static_cast<size_t>(bytes));
    }
}
