#pragma once
// A procedural clip: key poses per bone over time, an optional root displacement curve, and events.
// Authored in code; shared read-only by every animator that plays it.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/BonePose.h"
#include "platform/runtime/Math.h"

// How a bone moves between two key poses.
enum class KeyInterpolation {
    Constant,  // holds each key until the next
    Linear,
    Smooth,  // eases out of and into each key
};

class AnimationClip {
public:
    struct BoneKey {
        float time = 0.0f;
        Quaternion rotation{};
        std::optional<Vector3> position;  // none: the bone keeps its rest position
    };
    struct BoneTrack {
        std::string bone;
        std::vector<BoneKey> keys;  // sorted by time
    };
    // Displacement of the character since the clip's start, in the character's own frame at that start.
    struct RootKey {
        float time = 0.0f;
        Vector3 position{};
        Quaternion rotation{};
    };

    AnimationClip(std::string name, float length, bool loop);

    // Authoring; each returns the clip so keys can be chained. Times outside 0..length are clamped with a
    // log line naming the clip.
    AnimationClip& Key(std::string_view bone, float time, Vector3 localEuler);
    AnimationClip& Key(std::string_view bone, float time, Vector3 localEuler, Vector3 localPosition);
    // Several bones keyed at one time: {{"LeftUpperArm", {-80, 0, 0}}, {"LeftLowerArm", {0, 0, -20}}}.
    struct BoneEuler {
        std::string_view bone;
        Vector3 localEuler;
    };
    AnimationClip& Pose(float time, std::initializer_list<BoneEuler> bones);
    AnimationClip& RootMotion(float time, Vector3 position, float yawDegrees = 0.0f);
    AnimationClip& Event(float time, std::string functionName, std::string stringParameter = {});
    AnimationClip& SetInterpolation(KeyInterpolation mode) {
        interpolationMode = mode;
        return *this;
    }

    const std::string& name() const { return clipName; }
    // Seconds; never below a small positive minimum, so normalised time is always defined.
    float length() const { return clipLength; }
    bool isLooping() const { return loop; }
    KeyInterpolation interpolation() const { return interpolationMode; }
    const std::vector<BoneTrack>& tracks() const { return boneTracks; }
    const std::vector<AnimationEvent>& events() const { return clipEvents; }  // sorted by time
    bool hasRootMotion() const { return !rootKeys.empty(); }

    // Playback time (seconds, unbounded: loops keep counting) to a time inside the clip.
    float ClipTime(double playbackTime) const;
    BonePose SampleTrack(const BoneTrack& track, float clipTime, const BonePose& rest) const;
    // Root motion between two playback times, loops and reverse play included: the displacement in the
    // character's frame at `from`, and the turn since then.
    void RootMotionDelta(double from, double to, Vector3& deltaPosition, Quaternion& deltaRotation) const;

private:
    BoneTrack& TrackFor(std::string_view bone);
    float CheckedTime(float time, const char* what);
    RootKey SampleRoot(float clipTime) const;
    float Ease(float t) const;

    std::string clipName;
    float clipLength;
    bool loop;
    KeyInterpolation interpolationMode = KeyInterpolation::Smooth;
    std::vector<BoneTrack> boneTracks;
    std::vector<RootKey> rootKeys;  // sorted by time
    std::vector<AnimationEvent> clipEvents;
};
