#include "platform/audio/AudioClip.h"

#include <cassert>

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), data(std::move(samples)) {
    assert(sampleRate > 0);
}
