/*
 * Keeps the preview model standing inside this element's screen rectangle and turning. OnEnable
 * and OnDisable switch the camera with the element, and LateUpdate places the model anew each
 * frame, so it follows a rectangle that moves or changes size.
 */
#include "modes/boss/BossPreviewView.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"

void BossPreviewView::OnEnable() {
    if (previewCamera) previewCamera->SetEnabled(true);
}

void BossPreviewView::OnDisable() {
    if (previewCamera) previewCamera->SetEnabled(false);
}

void BossPreviewView::LateUpdate() {
    if (!previewCamera || !model) return;
    auto* rect = GetComponent<RectTransform>();
    const float screenHeight = static_cast<float>(previewCamera->pixelHeight());
    if (rect && screenHeight > 0.0f) {
        const Rect area = rect->WorldRect();
        const float share = area.height / screenHeight;
        if (share > 0.0f) {
            // At distance d the camera sees 2 x d x tan(fov / 2) units over the full screen
            // height, solved here for modelHeight filling the rectangle's share. With a 60 degree
            // view, half the screen and 215 units, d is about 372.
            const float distance =
                modelHeight / (2.0f * std::tan(previewCamera->fieldOfView * Mathf::Deg2Rad * 0.5f) * share);
            // The ray through the rectangle's centre, then down by half the model so it stands in it.
            const Ray ray =
                previewCamera->ScreenPointToRay({area.x + area.width * 0.5f, area.y + area.height * 0.5f});
            model->SetPosition(ray.origin + ray.direction * distance - Vector3::up() * (modelHeight * 0.5f));
        }
    }
    // Unscaled time keeps the model turning while the game is paused or slowed.
    model->SetRotation(
        model->rotation() *
        Quaternion::AngleAxis(turnDegreesPerSecond * Time::unscaledDeltaTime(), Vector3::up()));
}
