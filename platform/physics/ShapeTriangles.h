#pragma once
// Triangle approximations of the curved shapes, for Collider::GetWorldTriangles. Internal to the module.
#include <vector>

#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

// A capsule around `center` whose axis is rotation * up; halfSegment 0 gives a sphere.
void AppendCapsuleTriangles(Vector3 center, Quaternion rotation, float radius, float halfSegment,
                            std::vector<Vector3>& vertices, std::vector<int>& indices);
