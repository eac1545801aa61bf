#pragma once
#include "platform/physics/Joint.h"

// Turns about `axis` through `anchor`, optionally between two angles in degrees.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b) const override;
};
