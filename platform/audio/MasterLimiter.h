#pragma once
// The last stage of the mix: keeps the summed voices under a ceiling without clipping them. A peak above
// the ceiling pulls the gain down at once (so no sample ever passes it); the gain then recovers over the
// release time. Quiet passages pass untouched. Not thread-safe: one mixing thread owns it.
class MasterLimiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.15f;

    explicit MasterLimiter(int sampleRate);

    // Interleaved stereo, in place. A sample that is not finite becomes silence.
    void Process(float* samples, int frames);
    // 1 while nothing is being held down.
    float gain() const { return static_cast<float>(current); }
    void Reset() { current = 1.0; }

private:
    // Share of the way back to 1 the gain moves each frame. Double: in float the steps near 1 round away
    // and the gain would never come all the way back.
    double release;
    double current = 1.0;
};
