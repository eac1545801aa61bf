#pragma once
// The backend of tests and headless runs: no device. Each frame it mixes the frame's share of samples (so
// voices end and loop exactly as they would on a device) and records every sound that started.
#include <vector>

#include "platform/audio/AudioBackend.h"

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = 48000);

    int sampleRate() const override { return rate; }
    void Attach(std::shared_ptr<AudioMixer> mixer) override { source = std::move(mixer); }
    void Advance(double seconds) override;
    void OnStarted(const PlayedSound& sound) override { played.push_back(sound); }

    // Every sound started so far, in order.
    const std::vector<PlayedSound>& Played() const { return played; }
    void ClearPlayed() { played.clear(); }

    // While capturing, mixed frames are kept (interleaved stereo) instead of dropped.
    void SetCapture(bool on) { capture = on; }
    const std::vector<float>& Captured() const { return captured; }
    void ClearCaptured() { captured.clear(); }
    // Mixes exactly `frames` frames now, outside the frame clock.
    void Pump(int frames);

    AudioMixer* mixer() const { return source.get(); }

private:
    int rate;
    std::shared_ptr<AudioMixer> source;
    std::vector<PlayedSound> played;
    bool capture = false;
    std::vector<float> captured;
    std::vector<float> scratch;
    double pendingFrames = 0.0;
};
