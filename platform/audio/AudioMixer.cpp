/*
 * Mixes voices into stereo buffers. Start appends a voice, Update replaces its target parameters,
 * and Mix advances each unfinished, unpaused voice before the limiter handles the sum. A voice
 * that runs out is only flagged finished; CollectFinished later reports its id and removes it. The
 * public methods that touch the table take the mutex, while the private helpers expect it to be
 * held already.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

AudioMixer::AudioMixer(int sampleRate) : rate(sampleRate), limiter(sampleRate) {
    assert(sampleRate > 0);
}

// Takes no lock, since the mutex is not recursive and callers already hold it. The pointer is good
// only until voices next changes.
AudioMixer::Voice* AudioMixer::Find(uint64_t id) {
    for (Voice& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(uint64_t id) const {
    for (const Voice& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

uint64_t AudioMixer::Start(ClipRef clip, const VoiceParams& params, double startSeconds) {
    std::lock_guard lock(mutex);
    const uint64_t id = nextId++;
    // Worked out before clip is moved away below. An empty voice is born finished, so MixVoice
    // never touches its null clip or wraps by a zero length.
    const bool empty = !clip || clip->frames() == 0;
    const double position = empty ? 0.0 : std::max(0.0, startSeconds) * clip->sampleRate();
    // The reached gains start equal to the targets, so a new voice begins at its requested level
    // instead of ramping up.
    voices.push_back({id, std::move(clip), params, params.left, params.right, position, empty});
    return id;
}

void AudioMixer::Update(uint64_t id, const VoiceParams& params) {
    std::lock_guard lock(mutex);
    // An id that has left the table is ignored. The reached gains stay as they are, which gives
    // the next mixed buffer its ramp start.
    if (Voice* v = Find(id)) v->params = params;
}

void AudioMixer::Stop(uint64_t id) {
    std::lock_guard lock(mutex);
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices.end()) return;
    // Parking the reference keeps the clip alive until CollectFinished or StopAll empties the
    // list.
    released.push_back(std::move(it->clip));
    voices.erase(it);
}

void AudioMixer::StopAll() {
    // Declared outside the locked block, so the swapped-out voices are destroyed after the mutex
    // is free.
    std::vector<Voice> gone;
    {
        std::lock_guard lock(mutex);
        gone.swap(voices);
        released.clear();
    }
}

std::vector<uint64_t> AudioMixer::CollectFinished() {
    std::vector<uint64_t> ids;
    std::vector<ClipRef> drop;
    {
        std::lock_guard lock(mutex);
        for (auto it = voices.begin(); it != voices.end();) {
            if (it->finished) {
                ids.push_back(it->id);
                drop.push_back(std::move(it->clip));
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
        drop.insert(drop.end(), std::make_move_iterator(released.begin()),
                    std::make_move_iterator(released.end()));
        released.clear();
    }
    return ids;  // `drop` releases the clips here, outside the lock
}

bool AudioMixer::IsActive(uint64_t id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v && !v->finished;
}

double AudioMixer::PositionSeconds(uint64_t id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v && v->clip ? v->position / v->clip->sampleRate() : 0.0;
}

std::vector<VoiceInfo> AudioMixer::Voices() const {
    std::lock_guard lock(mutex);
    std::vector<VoiceInfo> out;
    out.reserve(voices.size());
    for (const Voice& v : voices) {
        out.push_back({v.id, v.clip ? v.clip->name() : std::string(), v.params,
                       v.clip ? v.position / v.clip->sampleRate() : 0.0, v.finished});
    }
    return out;
}

void AudioMixer::Mix(float* out, int frames) {
    // Voices add to the buffer, so it must start silent, even when nothing plays.
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    if (frames <= 0) return;
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        if (!v.finished && !v.params.paused) MixVoice(v, out, frames);
    }
    limiter.Process(out, frames);
}

float AudioMixer::limiterGain() const {
    std::lock_guard lock(mutex);
    return limiter.gain();
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const std::vector<float>& data = v.clip->samples();
    const int channels = v.clip->channels();
    const int64_t length = v.clip->frames();
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 2 in a 44100 Hz mixer
    // gives 2 * 22050 / 44100 = 1. Negative pitch counts as 0, which holds the position still.
    const double step = std::max(0.0f, v.params.pitch) * v.clip->sampleRate() / rate;
    const float startLeft = v.gainLeft, startRight = v.gainRight;
    const float endLeft = v.params.left, endRight = v.params.right;
    const float invFrames = 1.0f / static_cast<float>(frames);
    // Sample `channel` of clip frame `index`, linearly blended towards the next frame (the first one when
    // looping past the end).
    auto read = [&](int64_t index, float frac, int channel) {
        const float here = data[static_cast<size_t>(index * channels + channel)];
        float after = 0.0f;
        if (index + 1 < length) {
            after = data[static_cast<size_t>((index + 1) * channels + channel)];
        } else if (v.params.loop) {
            after = data[static_cast<size_t>(channel)];
        }
        return here * (1.0f - frac) + after * frac;
    };
    for (int i = 0; i < frames; ++i) {
        if (v.position >= static_cast<double>(length)) {
            if (!v.params.loop) {
                v.finished = true;
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 250.5 in a 100-frame clip
            // becomes 50.5.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        const int64_t index = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(index));
        const float left = read(index, frac, 0);
        const float right = channels == 2 ? read(index, frac, 1) : left;
        // Counting from i + 1 makes the last frame land on the target gain: four frames give 0.25,
        // 0.5, 0.75 and 1.
        const float u = static_cast<float>(i + 1) * invFrames;
        out[2 * i] += left * (startLeft + (endLeft - startLeft) * u);
        out[2 * i + 1] += right * (startRight + (endRight - startRight) * u);
        v.position += step;
    }
    // Checked again after the loop, so a voice that ends exactly with the buffer is flagged now
    // and not one buffer later.
    if (!v.finished && v.position >= static_cast<double>(length)) {
        if (v.params.loop) {
            v.position = std::fmod(v.position, static_cast<double>(length));
        } else {
            v.finished = true;
        }
    }
    v.gainLeft = endLeft;
    v.gainRight = endRight;
}
