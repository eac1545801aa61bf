#include "platform/audio/LoopLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace LoopLimiter {

float Process(std::vector<float>& samples, int channels, int sampleRate, float ceiling, float lookAhead,
              float release) {
    const int64_t frames = static_cast<int64_t>(samples.size()) / std::max(1, channels);
    if (frames == 0) return 1.0f;
    // The gain each frame needs on its own.
    std::vector<double> gain(static_cast<size_t>(frames), 1.0);
    bool any = false;
    for (int64_t i = 0; i < frames; ++i) {
        double peak = 0.0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak,
                            static_cast<double>(std::fabs(samples[static_cast<size_t>(i * channels + c)])));
        if (peak > ceiling) {
            gain[static_cast<size_t>(i)] = ceiling / peak;
            any = true;
        }
    }
    if (!any) return 1.0f;
    // Backwards: before a peak the gain falls in a straight line over the look-ahead, reaching the peak's
    // need on time. Forwards: after it the gain recovers exponentially. Each pass only lowers gains, so
    // every frame keeps at most what it needs; two laps carry the ramps across the loop's seam.
    const double attackStep = 1.0 / std::max(1.0, static_cast<double>(lookAhead) * sampleRate);
    const double recover = 1.0 - std::exp(-1.0 / (static_cast<double>(release) * sampleRate));
    for (int64_t k = 2 * frames - 1; k >= 0; --k) {
        const size_t i = static_cast<size_t>(k % frames);
        const size_t next = static_cast<size_t>((k + 1) % frames);
        gain[i] = std::min(gain[i], gain[next] + attackStep);
    }
    for (int64_t k = 0; k < 2 * frames; ++k) {
        const size_t i = static_cast<size_t>(k % frames);
        const size_t before = static_cast<size_t>((k + frames - 1) % frames);
        gain[i] = std::min(gain[i], gain[before] + (1.0 - gain[before]) * recover);
    }
    double lowest = 1.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double g = gain[static_cast<size_t>(i)];
        lowest = std::min(lowest, g);
        for (int c = 0; c < channels; ++c) {
            float& s = samples[static_cast<size_t>(i * channels + c)];
            s = static_cast<float>(s * g);
        }
    }
    return static_cast<float>(lowest);
}

}  // namespace LoopLimiter
