#pragma once
// The world's audio: sources, the listener, master volume and pause, one mixer and one backend. At the end
// of every frame (late step) it starts what was asked to play, applies volumes, distance and pan to every
// voice, lets the backend advance, and collects voices that ended.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Vector3.h"
#include "platform/runtime/WorldSystem.h"

class AudioListener;
class AudioSource;
class NullAudioBackend;
class World;

class AudioSystem : public WorldSystem {
public:
    // A null backend when none is given.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's audio system; one with a null backend is added when it has none.
    static AudioSystem& Of(World& world);

    float masterVolume() const { return master; }
    void SetMasterVolume(float volume);  // clamped to 0..1; applies to what is playing
    // The volume of every source whose output group is `group` (a bus: "Music", "SFX"), on top of the
    // sources' own; 1 unless set. Clamped to 0..1; the change glides over one mixed buffer.
    float groupVolume(std::string_view group) const;
    void SetGroupVolume(std::string_view group, float volume);
    bool paused() const { return isPaused; }
    // Pauses every source except those that ignore the pause; new plays of paused sources wait too.
    void SetPaused(bool pause);

    AudioBackend& backend() const { return *out; }
    NullAudioBackend* nullBackend() const;  // the backend when it is the null one
    AudioMixer& mixer() const { return *mix; }
    ClipLibrary& clips() { return library; }

    // Loudness of a positioned sound at `distance`: 1 up to minDistance, then minDistance / distance,
    // constant past maxDistance.
    static float DistanceGain(float distance, float minDistance, float maxDistance);

    void LateStep(World& world) override;

    // Used by sources and listeners.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);
    void StopVoice(uint64_t id);
    double VoiceSeconds(uint64_t id) const { return mix->PositionSeconds(id); }

private:
    struct Gains {
        float scalar, left, right;
    };
    Gains GainsOf(const AudioSource& source) const;

    std::unique_ptr<AudioBackend> out;
    std::shared_ptr<AudioMixer> mix;
    ClipLibrary library;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    float master = 1.0f;
    std::map<std::string, float, std::less<>> groups;
    bool isPaused = false;
    bool warnedNoListener = false;
};
