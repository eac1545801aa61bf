#pragma once
// Evens out a rendered loop before it is played: a look-ahead limiter that sees each peak coming, so the
// gain glides down over `lookAhead` seconds to meet it and back up over `release` seconds, and no sample
// ends above the ceiling. The loop is treated as a circle, so the gain at its end flows into its start and
// the seam stays seamless. Offline: the whole loop at once.
#include <vector>

namespace LoopLimiter {

// `samples` holds `channels` interleaved channels. Returns the smallest gain applied (1: untouched).
float Process(std::vector<float>& samples, int channels, int sampleRate, float ceiling,
              float lookAhead = 0.005f, float release = 0.15f);

}  // namespace LoopLimiter
