/*
 * Places a virtual camera by following and facing its targets, and registers it with the world's
 * render system while it is enabled. UpdatePlacement moves before it turns, so the view direction
 * is taken from the new position.
 */
#include "platform/render/VirtualCamera.h"

#include <cmath>

#include "platform/render/CameraNoise.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"

CameraNoise* VirtualCamera::noise() const {
    return GetComponent<CameraNoise>();
}

void VirtualCamera::UpdatePlacement(float dt) {
    Transform* t = transform();
    if (Transform* target = follow.get()) {
        Vector3 goal = target->position() + followOffset;
        if (followDamping > 0.0f && placed && dt > 0.0f) {
            // The exponential makes the result independent of frame rate: after followDamping
            // seconds, exp(-3) leaves about 5% of the gap.
            float k = 1.0f - std::exp(-dt * 3.0f / followDamping);
            t->SetPosition(Vector3::Lerp(t->position(), goal, k));
        } else {
            t->SetPosition(goal);
        }
        placed = true;
    }
    if (Transform* target = lookAt.get()) {
        Vector3 d = target->position() - t->position();
        // With the target at the camera's own position there is no direction to face, so the old
        // rotation stays.
        if (d.sqrMagnitude() > 1e-8f) t->SetRotation(Quaternion::LookRotation(d));
    }
}

void VirtualCamera::OnEnable() {
    static uint64_t counter = 0;
    stamp = ++counter;
    // Makes the first followed update after enabling snap to the goal instead of gliding from a
    // stale position.
    placed = false;
    RenderSystem::Of(*world())->Add(this);
}
void VirtualCamera::OnDisable() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
void VirtualCamera::OnDestroy() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
