#pragma once
// A sound emitter on an object. Play starts the clip (restarting it when it already plays); PlayOneShot
// layers a clip over whatever plays, following the source's volume, pitch and position while it lasts.
// Starts take effect at the end of the frame (the audio system's late step), so settings changed right after
// Play in the same frame apply from the first sample. Disabling the source stops its sounds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

class AudioSystem;

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays `clip` each time the source is enabled
    // Keeps playing while the audio system is paused (music, interface sounds).
    bool ignoreListenerPause = false;
    // 0: plain stereo at full volume; 1: fully positioned (attenuated and panned from the listener).
    float spatialBlend = 0.0f;
    // Full volume up to minDistance; beyond it the volume falls as minDistance / distance, and stops
    // falling at maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // The bus the source plays on (AudioSystem::SetGroupVolume), recorded with each play.
    std::string outputGroup;

    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(ClipRef oneShot, float volumeScale = 1.0f);

    // The clip is playing (or starts this frame) and is not paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id = 0;  // mixer voice; 0 while pending
        ClipRef clip;
        float scale = 1.0f;
        bool oneShot = false;
        double requestedTime = 0.0;
        int requestedFrame = 0;
    };
    bool Usable(const char* what);
    void QueueVoice(ClipRef c, float scale, bool oneShot);
    void StopVoices();

    std::vector<Voice> voices;  // the clip's voice (not one-shot) is at most one of them
    bool paused = false;
    AudioSystem* system = nullptr;
};
