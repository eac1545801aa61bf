/*
 * Builds a list of random offsets once at startup and then slides between neighbouring ones around
 * the value the transform had at that moment. Startup must run before Evaluate, which needs a
 * filled list and the saved origin. Progress is split evenly over the offsets, and the zero at the
 * end of the list brings the shake to rest.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

ShakeTween::ShakeTween(Transform* transform, ShakeChannel channel, Vector3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut)
    : transform(transform),
      channel(channel),
      strength(strength),
      vibrato(vibrato),
      randomness(randomness),
      snapping(snapping),
      fadeOut(fadeOut) {
    ease = Ease::Linear;
}

void ShakeTween::Startup() {
    switch (channel) {
        case ShakeChannel::Position:
            originVector = transform->localPosition();
            break;
        case ShakeChannel::Rotation:
            originRotation = transform->localRotation();
            break;
        case ShakeChannel::Scale:
            originVector = transform->localScale();
            break;
    }
    // A vibrato of 10 over 0.5 seconds gives 5 offsets; the floor of 2 keeps count - 1 below from
    // being zero.
    int count =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 0)) * duration)));
    float spread = Mathf::Clamp(randomness, 0.0f, 180.0f) * Mathf::Deg2Rad;
    Random fallback;
    Random& random = world ? world->random : fallback;
    offsets.assign(static_cast<size_t>(count), Vector3::zero());
    Vector3 direction = random.OnUnitSphere();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            // Back the other way, turned by up to `spread` about a random axis across the last direction.
            Vector3 across = Vector3::ProjectOnPlane(random.OnUnitSphere(), direction).normalized();
            // The random vector can lie along the last direction and leave nothing after
            // projection, so up supplies the axis.
            if (across == Vector3::zero()) across = Vector3::Cross(direction, Vector3::up()).normalized();
            float angle = random.Range(-spread, spread);
            direction = (-direction * std::cos(angle) + across * std::sin(angle)).normalized();
        }
        // With 5 offsets the sizes run 1, 0.75, 0.5, 0.25; the fifth stays zero from assign.
        float size = fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        offsets[static_cast<size_t>(i)] = Vector3::Scale(direction, strength) * size;
    }
}

void ShakeTween::Evaluate(float easedT, int64_t /*cycle*/) {
    float t = Mathf::Clamp01(easedT);
    float along = t * static_cast<float>(offsets.size());
    // At t = 0.5 with 5 offsets, along is 2.5: halfway from the second offset to the third. At t =
    // 1 the index would be 5, so it is capped.
    size_t index = std::min(offsets.size() - 1, static_cast<size_t>(along));
    float u = t >= 1.0f ? 1.0f : along - static_cast<float>(index);
    Vector3 from = index == 0 ? Vector3::zero() : offsets[index - 1];
    Vector3 offset = Vector3::LerpUnclamped(from, offsets[index], u);
    switch (channel) {
        case ShakeChannel::Position: {
            Vector3 p = originVector + offset;
            if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            transform->SetLocalPosition(p);
            break;
        }
        case ShakeChannel::Rotation:
            transform->SetLocalRotation(originRotation * Quaternion::Euler(offset));
            break;
        case ShakeChannel::Scale:
            transform->SetLocalScale(originVector + offset);
            break;
    }
}
