/*
 * Moves the real camera to the enabled virtual camera with the highest priority. When the live one
 * changes, the current pose becomes the start of a timed blend, and noise is added last, on top of
 * the blended pose.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/World.h"

void CameraBrain::UpdateBrain(float dt) {
    auto* rs = world()->GetSystem<RenderSystem>();
    if (!rs) return;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : rs->virtualCameras()) {
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    if (!best) return;
    Transform* t = transform();
    Camera* cam = GetComponent<Camera>();
    if (best != live.get()) {
        bool first = !live;
        live = best;
        // Starts from where the camera is now, even halfway through an earlier blend, so a second
        // switch does not jump.
        fromPosition = t->position();
        fromRotation = t->rotation();
        fromFov = cam ? cam->fieldOfView : 60.0f;
        blendTotal = first ? 0.0f : defaultBlend;
        blendLeft = blendTotal;
    }
    Transform* vt = best->transform();
    Vector3 pos = vt->position();
    Quaternion rot = vt->rotation();
    float fov = best->fieldOfView;
    if (blendLeft > 0.0f) {
        blendLeft = std::max(0.0f, blendLeft - dt);
        // blendTotal is above 0 here, since blendLeft started equal to it. With 1 s in total and
        // 0.25 s left, x = 0.75 and k = 0.5625 * 1.5 = 0.84.
        float x = 1.0f - blendLeft / blendTotal;
        float k = x * x * (3.0f - 2.0f * x);
        pos = Vector3::Lerp(fromPosition, pos, k);
        rot = Quaternion::Slerp(fromRotation, rot, k);
        fov = fromFov + (fov - fromFov) * k;
    }
    if (CameraNoise* n = best->noise()) {
        n->Advance(dt);
        pos = pos + rot * n->positionOffset();
        rot = rot * n->rotationOffset();
    }
    t->SetPositionAndRotation(pos, rot);
    if (cam) cam->fieldOfView = fov;
}
