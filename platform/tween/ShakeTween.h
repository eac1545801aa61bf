#pragma once
// Shakes a transform's local position, local rotation (Euler degrees) or local scale about the value it
// had at start, and leaves it there at the end.
//
// The shake is a chain of vibrato × duration random offsets (at least two), each turned away from the
// last by up to `randomness` degrees from straight back, scaled per axis by `strength`, and shrinking to
// nothing when fading out; the last offset is always zero. Offsets come from the world's Random, so a run
// repeats from its seed.
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/tween/TweenCore.h"

class Transform;

enum class ShakeChannel { Position, Rotation, Scale };

class ShakeTween : public TweenCore {
public:
    ShakeTween(Transform* transform, ShakeChannel channel, Vector3 strength, int vibrato, float randomness,
               bool snapping, bool fadeOut);

protected:
    void Startup() override;
    void Evaluate(float easedT, int64_t cycle) override;

private:
    Transform* transform;
    ShakeChannel channel;
    Vector3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
    Vector3 originVector;
    Quaternion originRotation;
    std::vector<Vector3> offsets;
};
