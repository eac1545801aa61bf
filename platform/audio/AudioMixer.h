#pragma once
// Sums the playing voices into interleaved stereo float frames. The main thread starts, updates and stops
// voices; a device thread (or the null backend) calls Mix. One mutex guards the voice table: the main thread
// touches it once a frame and Mix holds it for one buffer. Clips are never released on the mixing thread:
// finished voices wait in the table until the main thread collects them. The sum passes the master limiter,
// so a pile of loud voices is held under full scale instead of clipping.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MasterLimiter.h"

struct VoiceParams {
    float left = 1.0f;  // channel gains, everything (volume, master, distance, pan) applied
    float right = 1.0f;
    float pitch = 1.0f;  // playback rate; 2 is an octave up and half as long
    bool loop = false;
    bool paused = false;
};

struct VoiceInfo {
    uint64_t id = 0;
    std::string clip;
    VoiceParams params;
    double seconds = 0.0;  // play position in the clip
    bool finished = false;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate);

    int sampleRate() const { return rate; }

    // Returns the voice id (never 0). A null or empty clip gives a voice that finishes at once.
    uint64_t Start(ClipRef clip, const VoiceParams& params, double startSeconds = 0.0);
    // Gain changes glide over one mixed buffer so they do not click.
    void Update(uint64_t id, const VoiceParams& params);
    void Stop(uint64_t id);
    void StopAll();

    // Ids of voices that played to their end since the last call; they leave the table here.
    std::vector<uint64_t> CollectFinished();
    bool IsActive(uint64_t id) const;
    double PositionSeconds(uint64_t id) const;
    std::vector<VoiceInfo> Voices() const;

    // Overwrites `frames` stereo frames (2 × frames floats), through the master limiter: never above
    // MasterLimiter::kCeiling.
    void Mix(float* out, int frames);
    // How far the limiter holds the mix down now (1: not at all). For meters and tests.
    float limiterGain() const;

private:
    struct Voice {
        uint64_t id;
        ClipRef clip;
        VoiceParams params;
        float gainLeft;  // gains reached so far; they move to params' over a buffer
        float gainRight;
        double position;  // in clip frames
        bool finished;
    };
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;
    void MixVoice(Voice& v, float* out, int frames);

    const int rate;
    mutable std::mutex mutex;
    std::vector<Voice> voices;
    std::vector<ClipRef> released;  // clips of stopped voices, dropped by the main thread
    uint64_t nextId = 1;
    MasterLimiter limiter;
};
