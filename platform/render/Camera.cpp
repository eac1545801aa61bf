/*
 * Chooses the main camera and converts points between world, viewport and screen space. The screen
 * methods only scale by the pixel size and leave the projection to the viewport methods. World to
 * viewport goes through the matrices, while the way back is computed directly from the field of
 * view or orthographic size. Enabled cameras register with their world's render system, whose list
 * MainOf searches.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/runtime/World.h"

Camera* Camera::main() {
    World* w = World::Current();
    return w ? MainOf(*w) : nullptr;
}

Camera* Camera::MainOf(const World& world) {
    auto* rs = world.GetSystem<RenderSystem>();
    if (!rs) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rs->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    return Screen::Width(*world());
}
int Camera::pixelHeight() const {
    return Screen::Height(*world());
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Unit scale keeps the transform's own scale from distorting the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1);
    float w = orthographic ? 1.0f : clip.w;
    // A point level with the camera would otherwise divide by zero.
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    // Clip -1..1 becomes 0..1, but z stays the view-space distance so ViewportToWorldPoint can
    // take it back.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    Vector3 v = WorldToViewportPoint(p);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float x = vp.x * 2 - 1, y = vp.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {x * orthographicSize * aspect(), y * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1: at 60 degrees t is about 0.577, so the top edge at z
        // 10 lies 5.77 units up.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {x * t * aspect() * vp.z, y * t * vp.z, vp.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // Perspective rays fan out from the camera position but start on the near plane.
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    return ViewportPointToRay({s.x / pixelWidth(), s.y / pixelHeight()});
}

void Camera::OnEnable() {
    RenderSystem::Of(*world())->Add(this);
}
void Camera::OnDisable() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
void Camera::OnDestroy() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
