#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/JointFrames.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Transform.h"

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& a, btRigidBody* b) const {
    // Bullet turns hinges about the frame's z axis.
    btTransform frameX = JointFrame(Vector3::Scale(anchor, transform()->lossyScale()), axis, Vector3::up());
    btMatrix3x3 toZ;
    toZ.setValue(0, 0, 1, 0, 1, 0, -1, 0, 0);  // maps z onto x, so the frame's z is the hinge axis
    btTransform frameA(frameX.getBasis() * toZ, frameX.getOrigin());
    std::unique_ptr<btHingeConstraint> hinge;
    if (b)
        hinge = std::make_unique<btHingeConstraint>(a, *b, frameA, FrameInOther(a, frameA, b));
    else
        hinge = std::make_unique<btHingeConstraint>(a, frameA);
    if (useLimits) hinge->setLimit(minAngle * Mathf::Deg2Rad, maxAngle * Mathf::Deg2Rad);
    return hinge;
}
