/*
 * Moves a pet with sine waves driven by one accumulated clock. Start records the rest pose, and
 * each Update writes that pose plus an offset, so errors never build up.
 */
#include "meta/pets/PetIdle.h"

#include <cmath>

#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void PetIdle::Start() {
    if (body) {
        restBody = body->localPosition();
        restScale = body->localScale();
    }
    // A null wing still gets an entry, which keeps both lists aligned by index.
    for (Transform* wing : wings)
        restWings.push_back(wing ? wing->localEulerAngles() : Vector3::zero());
}

void PetIdle::Update() {
    clock += Time::unscaledDeltaTime();
    const float wave = std::sin((clock * bobSpeed + phase) * kTwoPi);
    if (body) {
        body->SetLocalPosition(restBody + Vector3(0.0f, wave * bobHeight, 0.0f));
        if (squash > 0.0f) {
            const float s = 1.0f + wave * squash;
            // Volume is preserved: s = 1.21 stretches height by 1.21 and divides width and depth
            // by 1.1. A squash below 1 keeps s positive.
            body->SetLocalScale({restScale.x / std::sqrt(s), restScale.y * s, restScale.z / std::sqrt(s)});
        }
    }
    const float flap = std::sin((clock * flapSpeed + phase) * kTwoPi) * flapDegrees;
    for (size_t k = 0; k < wings.size() && k < restWings.size(); ++k) {
        if (!wings[k]) continue;
        const float mirrored = k % 2 == 0 ? flap : -flap;
        wings[k]->SetLocalEulerAngles(restWings[k] + Vector3(0.0f, 0.0f, mirrored));
    }
}
