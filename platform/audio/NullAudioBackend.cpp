#include "platform/audio/NullAudioBackend.h"

#include <cassert>
#include <cmath>

NullAudioBackend::NullAudioBackend(int sampleRate) : rate(sampleRate) {
    assert(sampleRate > 0);
}

void NullAudioBackend::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    // Whole frames only; the remainder carries, so a run of 1/60 s frames mixes exactly rate/60 per frame.
    pendingFrames += seconds * rate;
    const double whole = std::floor(pendingFrames + 1e-6);
    pendingFrames -= whole;
    if (pendingFrames < 0.0) pendingFrames = 0.0;
    Pump(static_cast<int>(whole));
}

void NullAudioBackend::Pump(int frames) {
    if (!source || frames <= 0) return;
    scratch.resize(2 * static_cast<size_t>(frames));
    source->Mix(scratch.data(), frames);
    if (capture) captured.insert(captured.end(), scratch.begin(), scratch.end());
}
