#pragma once
// Immutable mono float samples with a name and a rate. Shared: a playing voice keeps its clip alive even
// when the library lets it go.
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    int sampleRate() const { return rate; }
    int frames() const { return static_cast<int>(data.size()); }
    // Seconds.
    float length() const { return static_cast<float>(data.size()) / static_cast<float>(rate); }
    const std::vector<float>& samples() const { return data; }

private:
    std::string clipName;
    int rate;
    std::vector<float> data;
};

using ClipRef = std::shared_ptr<const AudioClip>;
