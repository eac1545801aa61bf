#pragma once
// The six planes of a view-projection matrix, for skipping what a camera or the shadow map cannot see.
#include <array>

#include "platform/render/Mesh.h"
#include "platform/runtime/Matrix4x4.h"
#include "platform/runtime/Vector4.h"

class ViewFrustum {
public:
    explicit ViewFrustum(const Matrix4x4& viewProjection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass: cheap and safe).
    bool Intersects(const Bounds& world) const;
    bool Intersects(Vector3 center, float radius) const;
    // The sphere moved along sweep: false only when both ends lie wholly outside one plane. For shadows:
    // whether a caster's shadow, cast along the light, may fall into the view.
    bool IntersectsSwept(Vector3 center, float radius, Vector3 sweep) const;

    // The axis-aligned box around a local box moved by a matrix.
    static Bounds ToWorld(const Bounds& local, const Matrix4x4& localToWorld);

private:
    std::array<Vector4, 6> planes;  // inside where dot(xyz, p) + w >= 0
};
