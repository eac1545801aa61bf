#pragma once
// A view of the world. Screen points are pixels from the bottom-left corner (y up) with z the distance
// in front of the camera along its forward; viewport points are the same in 0..1. Cameras draw in depth
// order; the one tagged "MainCamera" (else the first enabled) is Camera::main.
#include "platform/render/Ray.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Matrix4x4.h"

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    LayerMask cullingMask = LayerMask::Everything();
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color(0.45f, 0.62f, 0.85f, 1);
    float depth = 0.0f;

    // The current world's main camera, or nullptr.
    static Camera* main();
    static Camera* MainOf(const World& world);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
