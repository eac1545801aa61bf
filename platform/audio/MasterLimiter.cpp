/*
 * Applies one gain to both sides of a stereo frame, so the image does not shift, and carries it in
 * `current` from call to call, so the mix may arrive in blocks of any size.
 */
#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

MasterLimiter::MasterLimiter(int sampleRate) {
    assert(sampleRate > 0);
    // Each frame closes this share of the gap to 1; after kReleaseSeconds about 37% of the gap is
    // left.
    release = 1.0 - std::exp(-1.0 / (static_cast<double>(kReleaseSeconds) * sampleRate));
}

void MasterLimiter::Process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        if (!std::isfinite(left)) left = 0.0f;
        if (!std::isfinite(right)) right = 0.0f;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const double allowed = peak > kCeiling ? static_cast<double>(kCeiling) / peak : 1.0;
        current = std::min(allowed, current + (1.0 - current) * release);
        if (current > 0.99999) current = 1.0;  // recovered: what follows passes bit for bit
        left = static_cast<float>(left * current);
        right = static_cast<float>(right * current);
    }
}
