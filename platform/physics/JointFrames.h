#pragma once
// Joint frames from the engine-side anchor and axes. Internal to the physics module.
#include <btBulletDynamicsCommon.h>

#include "platform/runtime/Vector3.h"

// A frame in body a's space at `pivot` whose x is `axis` and whose y is `secondary` made orthogonal.
btTransform JointFrame(Vector3 pivot, Vector3 axis, Vector3 secondary);
// The same world frame seen from body b (or the world when b is null).
btTransform FrameInOther(const btRigidBody& a, const btTransform& frameInA, const btRigidBody* b);
