/*
 * Turns the limits and axes of a ragdoll joint into a Bullet cone-twist constraint, anchored to a
 * second body or, when `b` is null, to the world.
 */
#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/JointFrames.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Transform.h"

std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& a, btRigidBody* b) const {
    btTransform frameA = JointFrame(Vector3::Scale(anchor, transform()->lossyScale()), axis, swingAxis);
    std::unique_ptr<btConeTwistConstraint> joint;
    if (b)
        joint = std::make_unique<btConeTwistConstraint>(a, *b, frameA, FrameInOther(a, frameA, b));
    else
        joint = std::make_unique<btConeTwistConstraint>(a, frameA);
    const float twist = std::max(std::fabs(lowTwistLimit), std::fabs(highTwistLimit));
    // Limits below 1 degree are raised to 1, so no direction locks fully. Twist limits of -20 and
    // 70 give 70 either way.
    joint->setLimit(std::max(swing1Limit, 1.0f) * Mathf::Deg2Rad,
                    std::max(swing2Limit, 1.0f) * Mathf::Deg2Rad, std::max(twist, 1.0f) * Mathf::Deg2Rad);
    return joint;
}
