/*
 * Builds clips from timed keys and samples them. The authoring calls pass each time through
 * CheckedTime and insert in time order, which the sampling code relies on for its searches. For
 * playback, ClipTime folds an unbounded time into the clip, SampleTrack blends the two keys around
 * it, and RootMotionDelta adds up the root curve between two playback times. Sampling is const and
 * keeps no playback state, so animators can share a clip.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

namespace {
constexpr float kMinLength = 1e-4f;
// A frame spanning more loops than this is treated as spanning this many; root motion beyond it is noise.
constexpr int kMaxRootCycles = 64;

// Keeps `keys` sorted. An equal time goes after those already there, so events at one time keep
// their authored order, and two bone keys at 0.5 s make a jump: the pose blends towards the first
// and continues from the second.
template <class Keys>
void InsertSorted(Keys& keys, typename Keys::value_type key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const auto& k) { return t < k.time; });
    keys.insert(at, std::move(key));
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : clipName(std::move(name)), clipLength(length), loop(loop) {
    // Written as a negated comparison so that a NaN length also fails and gets the minimum;
    // ClipTime and RootMotionDelta divide by the length.
    if (!(clipLength >= kMinLength)) {
        Log::Warning("[animation] clip '{}': length {} is not positive, using {}", clipName, length,
                     kMinLength);
        clipLength = kMinLength;
    }
}

float AnimationClip::CheckedTime(float time, const char* what) {
    if (time >= 0.0f && time <= clipLength) return time;
    Log::Warning("[animation] clip '{}': {} at {} s lies outside 0..{} s, clamped", clipName, what, time,
                 clipLength);
    // NaN fails both range tests above and would break the sorted order, so it becomes 0 instead
    // of going through the clamp.
    return std::isnan(time) ? 0.0f : Mathf::Clamp(time, 0.0f, clipLength);
}

// Finds the bone's track by exact name or appends an empty one. Adding another track can move the
// vector's storage, so use the returned reference at once.
AnimationClip::BoneTrack& AnimationClip::TrackFor(std::string_view bone) {
    for (auto& t : boneTracks)
        if (t.bone == bone) return t;
    boneTracks.push_back(BoneTrack{std::string(bone), {}});
    return boneTracks.back();
}

AnimationClip& AnimationClip::Key(std::string_view bone, float time, Vector3 localEuler) {
    InsertSorted(TrackFor(bone).keys, BoneKey{CheckedTime(time, "key"), Quaternion::Euler(localEuler), {}});
    return *this;
}

AnimationClip& AnimationClip::Key(std::string_view bone, float time, Vector3 localEuler,
                                  Vector3 localPosition) {
    InsertSorted(TrackFor(bone).keys,
                 BoneKey{CheckedTime(time, "key"), Quaternion::Euler(localEuler), localPosition});
    return *this;
}

AnimationClip& AnimationClip::Pose(float time, std::initializer_list<BoneEuler> bones) {
    for (const BoneEuler& b : bones)
        Key(b.bone, time, b.localEuler);
    return *this;
}

// `position` is the total displacement since the clip's start, not a step from the previous key: 2
// units at 1 s and 4 at 2 s is a steady 2 units a second.
AnimationClip& AnimationClip::RootMotion(float time, Vector3 position, float yawDegrees) {
    InsertSorted(rootKeys,
                 RootKey{CheckedTime(time, "root key"), position, Quaternion::Euler(0, yawDegrees, 0)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName, std::string stringParameter) {
    InsertSorted(clipEvents, AnimationEvent{CheckedTime(time, "event"), std::move(functionName),
                                            std::move(stringParameter)});
    return *this;
}

// A looping clip of 1 s maps 2.5 to 0.5 and -0.25 to 0.75, since floor rounds down for reverse
// play too; a clip that does not loop holds its ends. The clamp catches rounding at the edges.
float AnimationClip::ClipTime(double playbackTime) const {
    if (!loop) return static_cast<float>(std::clamp(playbackTime, 0.0, static_cast<double>(clipLength)));
    double cycles = std::floor(playbackTime / clipLength);
    return static_cast<float>(
        std::clamp(playbackTime - cycles * clipLength, 0.0, static_cast<double>(clipLength)));
}

// Shapes the 0..1 fraction between two keys. Constant stays on the earlier key; Smooth starts and
// ends with zero slope, so 0.25 becomes about 0.156.
float AnimationClip::Ease(float t) const {
    switch (interpolationMode) {
        case KeyInterpolation::Constant:
            return 0.0f;
        case KeyInterpolation::Linear:
            return t;
        case KeyInterpolation::Smooth:
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

BonePose AnimationClip::SampleTrack(const BoneTrack& track, float clipTime, const BonePose& rest) const {
    const auto& keys = track.keys;
    if (keys.empty()) return rest;
    auto pose = [&](const BoneKey& k) { return BonePose{k.position.value_or(rest.position), k.rotation}; };
    auto between = [&](const BoneKey& a, float ta, const BoneKey& b, float tb) {
        // Two keys at the same time would divide by zero, so the fraction goes straight to 1.
        float u = tb > ta ? Mathf::Clamp01((clipTime - ta) / (tb - ta)) : 1.0f;
        return BonePose::Blend(pose(a), pose(b), Ease(u));
    };
    const BoneKey& first = keys.front();
    const BoneKey& last = keys.back();
    // A looping clip runs from its last key back round to its first.
    if (clipTime < first.time) {
        // The last key is moved back one loop. With length 1 and keys at 0.2 and 0.8, time 0.1
        // lies between -0.2 and 0.2, a fraction of 0.75; after the last key, 0.9 lies between 0.8
        // and 1.2, a fraction of 0.25. A single key is simply held.
        if (loop && keys.size() > 1) return between(last, last.time - clipLength, first, first.time);
        return pose(first);
    }
    if (clipTime >= last.time) {
        if (loop && keys.size() > 1 && last.time < clipLength)
            return between(last, last.time, first, first.time + clipLength);
        return pose(last);
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), clipTime,
                                 [](float t, const BoneKey& k) { return t < k.time; });
    // Both ends returned above, so `next` is neither the first key nor the end and has a key
    // before it.
    auto prev = next - 1;
    return between(*prev, prev->time, *next, next->time);
}

AnimationClip::RootKey AnimationClip::SampleRoot(float clipTime) const {
    // The curve starts at rest: an implicit zero key at time 0, held after the last key. Linear, so a
    // steady walk moves at a steady speed.
    RootKey a{0.0f, Vector3::zero(), Quaternion::identity()};
    for (const RootKey& b : rootKeys) {
        if (clipTime < b.time) {
            float u = b.time > a.time ? (clipTime - a.time) / (b.time - a.time) : 1.0f;
            return RootKey{clipTime, Vector3::LerpUnclamped(a.position, b.position, u),
                           Quaternion::SlerpUnclamped(a.rotation, b.rotation, u)};
        }
        // `a` trails one key behind, so a key at time 0 replaces the implicit zero key.
        a = b;
    }
    return a;
}

void AnimationClip::RootMotionDelta(double from, double to, Vector3& deltaPosition,
                                    Quaternion& deltaRotation) const {
    deltaPosition = Vector3::zero();
    deltaRotation = Quaternion::identity();
    if (rootKeys.empty() || from == to) return;
    if (to < from) {
        // Played backwards: the inverse of the forward motion from `to` to `from`.
        Vector3 p;
        Quaternion r;
        RootMotionDelta(to, from, p, r);
        deltaRotation = Quaternion::Inverse(r);
        // Undoing a move then a turn means turning back first, so the negated displacement is
        // expressed in the frame at `from`, where this playback begins.
        deltaPosition = deltaRotation * (-p);
        return;
    }
    // Appends the motion between two clip times of one cycle. The step is taken into the frame at
    // `a`, then turned by the rotation gathered so far into the frame at `from`; the position must
    // be added before the rotation is updated. Normalising stops rounding errors from building up.
    auto segment = [&](float a, float b) {
        RootKey ka = SampleRoot(a), kb = SampleRoot(b);
        Quaternion inv = Quaternion::Inverse(ka.rotation);
        deltaPosition += deltaRotation * (inv * (kb.position - ka.position));
        deltaRotation = (deltaRotation * (inv * kb.rotation)).normalized();
    };
    const double len = clipLength;
    if (!loop) {
        // Both ends are clamped, so playing on past the end of the clip adds no motion.
        segment(static_cast<float>(std::clamp(from, 0.0, len)), static_cast<float>(std::clamp(to, 0.0, len)));
        return;
    }
    // Splits the span at loop boundaries. With length 1, going from 0.75 to 2.25 adds 0.75..1,
    // 0..1 and 0..0.25. Each cycle ends at the full length, not at a wrapped 0, or its motion
    // would be lost.
    double t = from;
    for (int i = 0; t < to && i < kMaxRootCycles; ++i) {
        double cycleStart = std::floor(t / len) * len;
        double end = std::min(cycleStart + len, to);
        segment(static_cast<float>(t - cycleStart), static_cast<float>(end - cycleStart));
        t = end;
    }
}
