/*
 * Moves an upright capsule by sweeping it through the Bullet world instead of simulating it. Move
 * first pushes the capsule out of overlaps, then tries a lift, a sideways slide and a descent,
 * each built on Sweep, and finally writes the result to the Transform and the collision object.
 * Sweeps, ground rays and contact tests share one filter, Blocks, so they agree on what is solid.
 * The grounded state left by one Move decides whether the next may step up.
 */
#include "platform/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ShapeTriangles.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/World.h"

namespace {

// Bounds both the sideways and the downward loop; motion still left after the last pass is
// dropped.
constexpr int kSlideIterations = 4;

const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
// A body can hold several colliders, and Bullet reports which child was hit in the triangle index.
// For anything else -1 says there is no child to pick.
int ChildOf(const PhysicsProxy* p, const btCollisionWorld::LocalShapeInfo* info) {
    return p && p->isBody && info ? info->m_triangleIndex : -1;
}

// How much of a move along `dir` closes the gap to a surface with this normal (floored for grazing hits).
float SkinCosine(Vector3 dir, Vector3 normal) {
    // Backing off by skin / cosine keeps the gap along the normal. The floor limits that to five
    // skins: at a skin of 0.08, no more than 0.4.
    return std::max(std::fabs(Vector3::Dot(dir, normal)), 0.2f);
}

}  // namespace

// Forgets the previous Move, so the first one after enabling cannot step up on a stale grounded
// state.
void CharacterController::OnEnable() {
    grounded = false;
    lastFlags = CollisionFlags::None;
    lastVelocity = Vector3::zero();
    Collider::OnEnable();
}

void CharacterController::WorldDimensions(float& worldRadius, float& halfSegment) const {
    const Vector3 s = transform()->lossyScale();
    worldRadius = std::max(radius * std::max(std::fabs(s.x), std::fabs(s.z)), 1e-3f);
    halfSegment = std::max(0.0f, height * std::fabs(s.y) * 0.5f - worldRadius);
}

// The scale passed in is ignored because WorldDimensions reads it from the Transform, which keeps
// the shape and the triangles the same size.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vector3) const {
    float r = 0, half = 0;
    WorldDimensions(r, half);
    return std::make_unique<btCapsuleShape>(r, 2.0f * half);
}

void CharacterController::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    float r = 0, half = 0;
    WorldDimensions(r, half);
    AppendCapsuleTriangles(WorldCenter(), Quaternion::identity(), r, half, vertices, indices);
}

// The single test of what is solid to this capsule. Triggers, unregistered colliders, layers that
// do not collide, ignored pairs and colliders below this object in the hierarchy are passed
// through.
bool CharacterController::Blocks(const Collider* other) const {
    if (!other || other == this || !other->registered || other->proxy.trigger) return false;
    if (!system->LayersCollide(layer(), other->layer())) return false;
    if (IgnoresCollisionWith(other)) return false;
    return !other->transform()->IsChildOf(transform());
}

// Compares the normal's height with the cosine of the limit: at 45 degrees y must reach about
// 0.7071. The small slack lets a slope exactly at the limit pass despite rounding; ceilings fail
// because their y is negative.
bool CharacterController::Walkable(Vector3 normal) const {
    const Vector3 n = normal.normalized();
    return n.y >= std::cos(slopeLimit * Mathf::Deg2Rad) - 1e-4f;
}

// Refreshes the broadphase bounds at once, so queries made before the next physics step find the
// capsule at its new place.
void CharacterController::PlaceObject(Vector3 worldCenter) {
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(worldCenter)));
    system->bullet().updateSingleAabb(object.get());
}

namespace {

struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback {
    const CharacterController* self;
    const btCollisionObject* selfObject;
    std::function<bool(const Collider*)> blocks;
    btVector3 direction;
    ControllerSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject) return false;
        const PhysicsProxy* p = ProxyOf(o);
        if (!p) return false;
        // A body is let through unchecked because the child collider is only known once a hit is
        // reported; addSingleResult then asks Blocks about that child.
        return p->isBody || blocks(p->collider);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = ProxyOf(r.m_hitCollisionObject);
        // Returning the closest fraction unchanged discards this hit and lets the sweep go on to
        // whatever lies behind it.
        if (!blocks(PhysicsSystem::ColliderOf(r.m_hitCollisionObject, ChildOf(p, r.m_localShapeInfo))))
            return m_closestHitFraction;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move along or away from do not stop us (the floor under a sideways move).
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        // The base class stores the hit it is given as the closest without comparing, so a farther
        // one has to be dropped here.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct ControllerRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* selfObject;
    std::function<bool(const Collider*)> blocks;
    ControllerRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject) return false;
        const PhysicsProxy* p = ProxyOf(o);
        return p && (p->isBody || blocks(p->collider));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
        if (!blocks(PhysicsSystem::ColliderOf(r.m_collisionObject, ChildOf(p, r.m_localShapeInfo))))
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Keeps only the deepest blocking overlap. Bullet reports penetration as a negative distance, so
// -0.03 becomes a push of 0.03 along the normal.
struct ControllerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* selfObject;
    std::function<bool(const Collider*)> blocks;
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject) return false;
        const PhysicsProxy* p = ProxyOf(o);
        return p && (p->isBody || blocks(p->collider));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfFirst = w0->getCollisionObject() == selfObject;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const PhysicsProxy* p = ProxyOf(other);
        // The child index has to come from the same side of the pair as the other object, and
        // Bullet may report the pair in either order.
        const int child = p && p->isBody ? (selfFirst ? index1 : index0) : -1;
        if (!blocks(PhysicsSystem::ColliderOf(other, child))) return 0;
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal on B points at A; push ourselves out along it.
            push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        }
        return 0;
    }
};

}  // namespace

// Expects a unit direction, since the hit fraction is scaled by distance: fraction 0.25 of a 2
// unit sweep is a hit at 0.5. On a miss, or a distance near zero, hit is left untouched.
bool CharacterController::Sweep(Vector3 from, Vector3 direction, float distance, SweepHit& hit) const {
    if (distance <= 1e-6f) return false;
    const btTransform f(btQuaternion::getIdentity(), ToBt(from));
    const btTransform t(btQuaternion::getIdentity(), ToBt(from + direction * distance));
    ControllerSweep cb(f.getOrigin(), t.getOrigin());
    cb.self = this;
    cb.selfObject = object.get();
    cb.blocks = [this](const Collider* c) { return Blocks(c); };
    cb.direction = ToBt(direction);
    system->bullet().convexSweepTest(static_cast<const btConvexShape*>(shape.get()), f, t, cb, 0.0f);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.point = FromBt(cb.m_hitPointWorld);
    return true;
}

Vector3 CharacterController::GroundNormal(Vector3 capsuleCenter, const SweepHit& hit) const {
    float r = 0, half = 0;
    WorldDimensions(r, half);
    // A rounded bottom touching a step's edge reports a slanted normal; the face under it tells the truth.
    Vector3 toAxis{capsuleCenter.x - hit.point.x, 0.0f, capsuleCenter.z - hit.point.z};
    // Moves a quarter of the way from the contact towards the capsule's axis, so the ray falls on
    // the step's top and not on its edge. With radius 0.5 and skin 0.08 it runs from 0.125 above
    // to 0.285 below.
    Vector3 at = hit.point + toAxis * 0.25f;
    const btVector3 from = ToBt(at + Vector3::up() * (0.25f * r));
    const btVector3 to = ToBt(at - Vector3::up() * (0.25f * r + 2.0f * skinWidth));
    ControllerRay cb(from, to);
    cb.selfObject = object.get();
    cb.blocks = [this](const Collider* c) { return Blocks(c); };
    system->bullet().rayTest(from, to, cb);
    return cb.hasHit() ? FromBt(cb.m_hitNormalWorld.normalized()) : hit.normal;
}

// Resolves one overlap per pass, since leaving one collider can press into another. The object may
// lag behind the returned point after the last pass; Sweep takes its start explicitly and Move
// places the object at the end.
Vector3 CharacterController::Recover(Vector3 p) {
    for (int i = 0; i < 4; ++i) {
        PlaceObject(p);
        ControllerContacts cb;
        cb.selfObject = object.get();
        cb.blocks = [this](const Collider* c) { return Blocks(c); };
        // Starting slightly below zero ignores mere touching, so resting contacts cause no push.
        cb.deepest = -1e-4f;
        system->bullet().contactTest(object.get(), cb);
        if (cb.push.isZero()) break;
        p += FromBt(cb.push);
    }
    return p;
}

Vector3 CharacterController::SlideSide(Vector3 p, Vector3 motion, bool, CollisionFlags& flags) const {
    const float skin = std::max(skinWidth, 1e-3f);
    Vector3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float d = remaining.magnitude();
        if (d < 1e-6f) break;
        const Vector3 dir = remaining / d;
        SweepHit h;
        // Looks one skin past the end of the move, so a wall just beyond it still gets its gap.
        if (!Sweep(p, dir, d + skin, h)) {
            p += remaining;
            break;
        }
        // Keep the skin measured along the surface normal, not along the move.
        const float travel = std::clamp(h.distance - skin / SkinCosine(dir, h.normal), 0.0f, d);
        p += dir * travel;
        Vector3 n = h.normal;
        if (Walkable(n)) {
            flags |= CollisionFlags::Below;
        } else {
            flags |= n.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
            // Walls and steep slopes are slid along horizontally, never climbed.
            n.y = 0.0f;
            n = n.normalized();
            // A surface facing straight down has no horizontal part left, hence no direction to
            // slide in.
            if (n == Vector3::zero()) break;
        }
        remaining -= dir * travel;
        // Removes the part of the move going into the surface. A walkable normal keeps its y, so
        // the rest turns uphill: (1, 0, 0) on a 30 degree slope becomes about (0.75, 0.43, 0).
        remaining -= n * Vector3::Dot(remaining, n);
        // Stops once sliding would no longer advance along the requested motion, as in a tight
        // corner.
        if (Vector3::Dot(remaining, motion) <= 0.0f) break;
    }
    return p;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    // An object without a broadphase handle is not in the Bullet world. Leaving here keeps the
    // grounded state, flags and velocity of the last completed Move.
    if (!isActiveAndEnabled() || !system || !registered || !object || !object->getBroadphaseHandle())
        return CollisionFlags::None;
    if (!Finite(motion) || !Finite(WorldCenter())) {
        Log::Error("[physics] CharacterController on '{}': non-finite move or position; ignored", name());
        return CollisionFlags::None;
    }
    // Only what can block it needs to be where its Transform says.
    if (system->autoSyncTransforms) system->SyncTransforms(system->CollidingLayers(layer()));
    const float skin = std::max(skinWidth, 1e-3f);
    const Vector3 start = WorldCenter();
    // Step heights are measured from base, while the final displacement is measured from start and
    // so includes the push out of overlaps.
    const Vector3 base = Recover(start);
    const bool wasGrounded = grounded;

    struct Result {
        Vector3 p;
        CollisionFlags flags = CollisionFlags::None;
        bool landed = false;
        bool stepped = false;
    };
    // Works only on its own Result and always starts at base, so it can be run again without the
    // step.
    auto attempt = [&](bool allowStep) {
        Result res;
        Vector3 q = base;
        const Vector3 side{motion.x, 0.0f, motion.z};
        const float rise = std::max(motion.y, 0.0f);
        const float stepUp = allowStep && wasGrounded && side.sqrMagnitude() > 1e-12f ? stepOffset : 0.0f;
        const float upWanted = rise + stepUp;
        float upDone = 0.0f;
        if (upWanted > 1e-6f) {
            SweepHit h;
            if (Sweep(q, Vector3::up(), upWanted + skin, h)) {
                upDone = std::clamp(h.distance - skin, 0.0f, upWanted);
                // Only a ceiling that cuts into the requested rise counts as touched; one that
                // merely shortens the step lift is not reported.
                if (upDone < rise) res.flags |= CollisionFlags::Above;
            } else {
                upDone = upWanted;
            }
            q.y += upDone;
        }
        // The part of the lift that must be taken back down. With a rise of 0.1 and a step of 0.3
        // under a ceiling that allows 0.25, it is 0.15.
        const float stepDone = std::max(0.0f, upDone - rise);
        res.stepped = stepDone > 0.0f;
        q = SlideSide(q, side, res.stepped, res.flags);

        // Down: undo the step, then fall; look a little further so resting on ground reads as grounded.
        Vector3 remaining = Vector3::down() * (std::max(-motion.y, 0.0f) + stepDone);
        for (int i = 0; i < kSlideIterations; ++i) {
            const float d = remaining.magnitude();
            const Vector3 dir = d > 1e-6f ? remaining / d : Vector3::down();
            const float look = d + (i == 0 ? 2.0f * skin : skin);
            SweepHit h;
            if (!Sweep(q, dir, look, h)) {
                q += remaining;
                break;
            }
            // May exceed d by up to one skin, which settles the capsule onto near ground: with no
            // fall, skin 0.08 and a floor 0.12 below, it drops 0.04.
            const float travel = std::clamp(h.distance - skin / SkinCosine(dir, h.normal), 0.0f, d + skin);
            q += dir * travel;
            // The extra ray is cast only when the sweep's own normal is too steep.
            if (Walkable(h.normal) || Walkable(GroundNormal(q, h))) {
                res.flags |= CollisionFlags::Below;
                res.landed = true;
                break;
            }
            res.flags |= CollisionFlags::Sides;
            // Too steep to stand on: slide down along it.
            remaining = travel < d ? remaining - dir * travel : Vector3::zero();
            remaining -= h.normal * Vector3::Dot(remaining, h.normal);
            if (remaining.sqrMagnitude() < 1e-12f) break;
        }
        res.p = q;
        return res;
    };

    Result res = attempt(true);
    // A step that ended higher but not on walkable ground was a climb up a steep slope: walk as if none.
    if (res.stepped && !res.landed && res.p.y > base.y + 1e-4f) res = attempt(false);
    // With stepOffset 0.3, skin 0.08 and no upward motion, a landing up to 0.38 above base is
    // kept.
    if (res.stepped && res.landed && res.p.y > base.y + 1e-4f) {
        // Also refuse a step onto ground more than stepOffset above where we stood.
        if (res.p.y - base.y > stepOffset + std::max(motion.y, 0.0f) + skin) res = attempt(false);
    }

    const Vector3 delta = res.p - start;
    // Applies the displacement instead of the capsule's centre, because the centre may be offset
    // from the object's position.
    if (delta != Vector3::zero()) transform()->SetPosition(transform()->position() + delta);
    PlaceObject(WorldCenter());
    // Records that the collision object already matches this Transform version; it must be read
    // after SetPosition.
    syncedVersion = transform()->version();
    const float dt = world()->time.deltaTime;
    lastVelocity = dt > 0.0f ? delta / dt : Vector3::zero();
    lastFlags = res.flags;
    // Walkable ground met during the sideways slide counts too, not just a landing in the descent.
    grounded = HasFlag(res.flags, CollisionFlags::Below);
    return res.flags;
}
