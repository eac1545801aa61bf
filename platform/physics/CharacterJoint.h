#pragma once
#include "platform/physics/Joint.h"

// A ball joint for ragdoll limbs: twist about `axis` and swing in a cone about it (degrees). Twist is
// symmetric: the larger of the two twist limits bounds both sides.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b) const override;
};
