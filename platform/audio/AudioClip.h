#pragma once
// Immutable float samples with a name, a rate and one (mono) or two (interleaved stereo) channels. Shared:
// a playing voice keeps its clip alive even when the library lets it go.
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, int channels = 1);

    const std::string& name() const { return clipName; }
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    // Sample frames (one sample per channel each).
    int frames() const { return static_cast<int>(data.size()) / channelCount; }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(rate); }
    const std::vector<float>& samples() const { return data; }

private:
    std::string clipName;
    int rate;
    int channelCount;
    std::vector<float> data;
};

using ClipRef = std::shared_ptr<const AudioClip>;
