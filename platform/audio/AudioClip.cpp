/*
 * Takes over the sample buffer and drops an unpaired last sample from stereo data, so every frame
 * has both channels.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, int channels)
    : clipName(std::move(name)), rate(sampleRate), channelCount(channels), data(std::move(samples)) {
    assert(sampleRate > 0);
    assert(channels == 1 || channels == 2);
    // A stereo clip holds whole frames.
    if (channelCount == 2 && data.size() % 2 != 0) data.pop_back();
}
