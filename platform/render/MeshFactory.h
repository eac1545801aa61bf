#pragma once
// Generated meshes, centred on the origin unless said otherwise, y up, faces clockwise from the front.
#include <vector>

#include "platform/render/Mesh.h"

namespace MeshFactory {

MeshPtr Box(Vector3 size = {1, 1, 1});
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Total height including both caps (at least 2 x radius), along y.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat annulus on the ground plane facing up; with height > 0 a tube with walls.
MeshPtr Ring(float innerRadius = 0.4f, float outerRadius = 0.5f, float height = 0.0f, int segments = 48);
// A quad on the ground plane facing up.
MeshPtr Plane(float width = 10.0f, float depth = 10.0f);
MeshPtr RoundedBox(Vector3 size = {1, 1, 1}, float radius = 0.1f, int subdivisions = 6);
// A convex outline on the ground plane (x, z), counter-clockwise seen from above, raised by height.
MeshPtr Extrude(const std::vector<Vector2>& outline, float height);

}  // namespace MeshFactory
