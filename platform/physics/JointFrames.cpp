/*
 * Builds the orthonormal frames that joints hand to Bullet and carries a frame from one body's
 * space to another's.
 */
#include "platform/physics/JointFrames.h"

#include "platform/physics/BulletMath.h"

btTransform JointFrame(Vector3 pivot, Vector3 axis, Vector3 secondary) {
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(secondary);
    y -= x * x.dot(y);
    // A secondary axis that is zero or parallel to x leaves nothing after the projection, so any
    // perpendicular serves.
    if (y.length2() < 1e-12f) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    // Row by row, which makes x, y and z the columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(pivot));
}

btTransform FrameInOther(const btRigidBody& a, const btTransform& frameInA, const btRigidBody* b) {
    btTransform world = a.getWorldTransform() * frameInA;
    return b ? b->getWorldTransform().inverse() * world : world;
}
