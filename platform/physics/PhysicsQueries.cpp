/*
 * Answers overlap, ray and sweep queries against the Bullet world. A query rejects non-finite
 * positions, directions and radii, clamps sizes and distances to what Bullet can handle, has moved
 * Transforms brought in by SyncForQuery, and then hands Bullet a callback object. Filtering
 * happens twice: ProxyMayPass drops whole objects early, then Accepts judges the single collider
 * that was touched. Overlaps come back in registration order, RaycastAll nearest first. Sphere
 * overlaps take a path of their own, which decides spheres and capsules by plain arithmetic and
 * leaves other shapes to Bullet.
 */
#include "platform/physics/PhysicsQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Log.h"

namespace {

// Bullet cannot cast to infinity; this is far beyond any map of ours.
constexpr float kMaxCastDistance = 1.0e6f;

}  // namespace

// Keeps a reference, so the owner has to outlive this object.
PhysicsQueries::PhysicsQueries(PhysicsSystem& owner) : system(owner) {}

// Logs the query's name and returns an empty list, which list queries can return directly and
// yes/no queries turn into false.
std::vector<Collider*> PhysicsQueries::BadQuery(const char* query) const {
    Log::Warning("[physics] {} with a non-finite argument; nothing found", query);
    return {};
}

// The final word on one collider. `childIndex` picks the child of a body's compound; callers pass
// -1 for an object that is a single collider. An object that leads to no registered collider is
// refused.
bool PhysicsQueries::Accepts(const btCollisionObject* object, int childIndex, LayerMask mask,
                             bool hitTriggers) const {
    Collider* c = PhysicsSystem::ColliderOf(object, childIndex);
    if (!c || !c->registered) return false;
    if (c->proxy.trigger && !hitTriggers) return false;
    return mask.Contains(c->layer());
}

namespace {

// Candidates the broadphase offers. A body passes when one of its colliders could (each is judged again
// per child later), so bodies on other layers cost no narrow-phase test.
bool ProxyMayPass(const btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    const PhysicsProxy* p =
        PhysicsSystem::ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Objects without a proxy were not added by the physics module and are never reported.
    if (!p) return false;
    if (p->isBody) {
        // Without a body to ask for its colliders the object is let through, and the check per
        // child decides.
        if (!p->body) return true;
        for (const Collider* c : p->body->colliders())
            if (mask.Contains(c->layer()) && (hitTriggers || !c->isTrigger)) return true;
        return false;
    }
    if (p->trigger && !hitTriggers) return false;
    return mask.Contains(p->collider->layer());
}

// Gathers the distinct colliders that touch `probe`. The pointers and flags have no defaults, so
// the caller sets them before the test.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsSystem* system;
    const btCollisionObject* probe;
    LayerMask mask;
    bool hitTriggers;
    bool firstOnly;
    std::vector<Collider*> found;
    // Passed in as a function because Accepts reads private fields of Collider, which
    // PhysicsQueries may do as a friend and these callbacks may not.
    std::function<bool(const btCollisionObject*, int)> accepts;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // One hit is enough for a yes/no query, so the remaining objects are skipped.
        if (firstOnly && !found.empty()) return false;
        return ProxyMayPass(proxy, mask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap, zero is touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, so the other object and its child index are
        // picked to match.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = probeFirst ? index1 : index0;
        if (!accepts(other, index)) return 0;
        Collider* c = PhysicsSystem::ColliderOf(other, index);
        // A pair can yield several contact points, and a collider is listed once however many it
        // has.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// For a compound Bullet puts the child's number in m_triangleIndex. The result is -1 when there is
// no shape info.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : (info ? info->m_triangleIndex : -1);
}

// Keeps the nearest accepted hit and remembers its collider, which Bullet's own callback knows
// only as a collision object.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool hitTriggers;
    std::function<bool(const btCollisionObject*, int)> accepts;
    Collider* hitCollider = nullptr;
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyMayPass(proxy, mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = PhysicsSystem::ProxyOf(r.m_collisionObject);
        // The index is a child number only for a body's compound. On a standalone mesh it would be
        // a triangle, so -1 is used there.
        const int child = p && p->isBody ? ChildIndex(r.m_localShapeInfo) : -1;
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide what lies behind it.
        if (!accepts(r.m_collisionObject, child)) return m_closestHitFraction;
        hitCollider = PhysicsSystem::ColliderOf(r.m_collisionObject, child);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Gathers one hit per collider along the whole ray. m_closestHitFraction is never lowered, so
// Bullet keeps reporting objects behind the first hit.
struct RayAllCallback : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    LayerMask mask;
    bool hitTriggers;
    std::function<bool(const btCollisionObject*, int)> accepts;
    std::vector<std::pair<float, RaycastHit>> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyMayPass(proxy, mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = PhysicsSystem::ProxyOf(r.m_collisionObject);
        const int child = p && p->isBody ? ChildIndex(r.m_localShapeInfo) : -1;
        if (!accepts(r.m_collisionObject, child)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = PhysicsSystem::ColliderOf(r.m_collisionObject, child);
        // Bullet gives the normal in either space; a local one is turned by the object's rotation
        // to get it in world space.
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        // Several hits on one collider (a mesh): keep the nearest.
        for (auto& [f, old] : hits)
            if (old.collider == h.collider) {
                // `f` and `old` refer into `hits`, so fraction and hit are replaced together and
                // stay in step.
                if (r.m_hitFraction < f) f = r.m_hitFraction, old = h;
                return m_closestHitFraction;
            }
        hits.emplace_back(r.m_hitFraction, h);
        return m_closestHitFraction;
    }
};

// Keeps the nearest accepted hit of a moving shape, passing over the colliders in `excluded`. That
// list is only pointed to and has to live until the sweep is done.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    LayerMask mask;
    bool hitTriggers;
    std::function<bool(const btCollisionObject*, int)> accepts;
    const std::vector<Collider*>* excluded = nullptr;
    Collider* hitCollider = nullptr;
    SweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyMayPass(proxy, mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = PhysicsSystem::ProxyOf(r.m_hitCollisionObject);
        const int child = p && p->isBody ? ChildIndex(r.m_localShapeInfo) : -1;
        if (!accepts(r.m_hitCollisionObject, child)) return m_closestHitFraction;
        Collider* c = PhysicsSystem::ColliderOf(r.m_hitCollisionObject, child);
        if (excluded && std::find(excluded->begin(), excluded->end(), c) != excluded->end())
            return m_closestHitFraction;
        // The base callback expects a hit no farther than the nearest so far, and `hitCollider`
        // must belong to the hit it records, so farther ones stop here.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        hitCollider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Whether a sphere touches a sphere or capsule shape at `pose`, worked out directly; false in `known`
// for other shapes, which go to Bullet's contact test. Touching counts, as with Bullet's contacts.
bool SphereTouches(const btCollisionShape* shape, const btTransform& pose, const btVector3& center,
                   btScalar radius, bool& known) {
    known = true;
    // The arithmetic below assumes an unscaled shape; a scaled one is left to Bullet.
    if (shape->getLocalScaling() != btVector3(1, 1, 1)) {
        known = false;
        return false;
    }
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            // Squares are compared to avoid a root: radii 0.5 and 1 give a reach of 1.5, so
            // centres up to 2.25 apart in squared distance touch.
            const btScalar reach = radius + static_cast<const btSphereShape*>(shape)->getRadius();
            return (pose.getOrigin() - center).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // The capsule is a segment with a radius: find the segment's point nearest to the
            // centre, then compare as for two spheres. With ends at y -1 and 1 and a centre at y
            // 3, t is 8 / 4 = 2, clamped to 1, so the upper end is nearest.
            btVector3 half(0, 0, 0);
            half[capsule->getUpAxis()] = capsule->getHalfHeight();
            const btVector3 a = pose * -half, b = pose * half;
            const btVector3 ab = b - a;
            const btScalar len2 = ab.length2();
            // A capsule of zero height has no direction to divide by; t = 0 treats it as a sphere.
            const btScalar t =
                len2 > 0 ? btClamped((center - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
            const btScalar reach = radius + capsule->getRadius();
            return (a + ab * t - center).length2() <= reach * reach;
        }
        default:
            known = false;
            return false;
    }
}

// The broadphase candidates of a sphere query: spheres and capsules (characters, bones) are decided here,
// anything else by Bullet's contact test against the probe.
struct SphereOverlapCallback : btBroadphaseAabbCallback {
    std::function<bool(const btCollisionObject*, int)> accepts;
    // Runs Bullet's test on one object and adds what it finds to `found`.
    std::function<void(btCollisionObject*)> exact;
    btVector3 center;
    btScalar radius = 0;
    LayerMask mask;
    bool hitTriggers = false;
    bool firstOnly = false;
    std::vector<Collider*> found;

    bool process(const btBroadphaseProxy* proxy) override {
        // Checked for each candidate, so later ones cost nothing even if Bullet goes on offering
        // them after a false.
        if (firstOnly && !found.empty()) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const PhysicsProxy* p = PhysicsSystem::ProxyOf(object);
        if (!p) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (!p->isBody) {
            // Filtering comes before the geometry, so a refused collider never reaches the
            // costlier test.
            if (!accepts(object, -1)) return true;
            bool known = false;
            const bool touches = SphereTouches(shape, object->getWorldTransform(), center, radius, known);
            if (!known)
                exact(object);
            else if (touches)
                found.push_back(p->collider);
            return true;
        }
        // A body's collision shape is a compound by rule of the module; the cast relies on it.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int n = compound->getNumChildShapes();
        // Held back until every accepted child is decided. The exact test covers the whole
        // compound, so on the first child that needs it these partial hits are dropped in its
        // favour.
        std::vector<Collider*> hits;
        for (int i = 0; i < n; ++i) {
            if (!accepts(object, i)) continue;
            bool known = false;
            const btTransform pose = object->getWorldTransform() * compound->getChildTransform(i);
            const bool touches = SphereTouches(compound->getChildShape(i), pose, center, radius, known);
            if (!known) {
                exact(object);
                return true;
            }
            if (touches) hits.push_back(PhysicsSystem::ColliderOf(object, i));
        }
        found.insert(found.end(), hits.begin(), hits.end());
        return true;
    }
};

}  // namespace

std::vector<Collider*> PhysicsQueries::Overlap(btCollisionObject& probe, LayerMask mask, bool hitTriggers,
                                               bool firstOnly) {
    // Has to come before the test, or Bullet would answer from poses that are out of date.
    system.SyncForQuery(mask);
    OverlapCallback cb;
    cb.system = &system;
    cb.probe = &probe;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.firstOnly = firstOnly;
    cb.accepts = [&](const btCollisionObject* o, int child) { return Accepts(o, child, mask, hitTriggers); };
    system.bullet().contactTest(&probe, cb);
    // Bullet's order depends on its broadphase; sorting by serial makes the result repeatable.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->serial < b->serial; });
    return std::move(cb.found);
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(Vector3 position, float radius, LayerMask mask,
                                                     bool hitTriggers) {
    if (!Finite(position) || !std::isfinite(radius)) return BadQuery("OverlapSphere");
    // Zero and negative radii become a tiny sphere, so the query acts like a point test.
    return SphereOverlap(position, std::max(radius, 1e-4f), mask, hitTriggers, false);
}

// Shared by OverlapSphere and CheckSphere, which have already checked and clamped the input. The
// broadphase offers the objects whose boxes meet the sphere's box, and the callback decides each
// of them.
std::vector<Collider*> PhysicsQueries::SphereOverlap(Vector3 position, float radius, LayerMask mask,
                                                     bool hitTriggers, bool firstOnly) {
    system.SyncForQuery(mask);
    btSphereShape sphere(radius);
    // Lives on the stack and is never added to the world, so no query can find it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    // Objects the direct test cannot decide: Bullet's test on that object alone.
    OverlapCallback exactCb;
    exactCb.system = &system;
    exactCb.probe = &probe;
    exactCb.mask = mask;
    exactCb.hitTriggers = hitTriggers;
    exactCb.firstOnly = firstOnly;
    exactCb.accepts = [&](const btCollisionObject* o, int child) {
        return Accepts(o, child, mask, hitTriggers);
    };
    SphereOverlapCallback cb;
    cb.accepts = exactCb.accepts;
    cb.exact = [&](btCollisionObject* other) {
        // The lists trade places around the test, so Bullet's callback sees the colliders found so
        // far, adds to them without repeats, and hands them back.
        exactCb.found.swap(cb.found);
        system.bullet().contactPairTest(&probe, other, exactCb);
        exactCb.found.swap(cb.found);
    };
    cb.center = ToBt(position);
    cb.radius = radius;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.firstOnly = firstOnly;
    btVector3 lo, hi;
    sphere.getAabb(probe.getWorldTransform(), lo, hi);
    system.bullet().getBroadphase()->aabbTest(lo, hi, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->serial < b->serial; });
    // The direct test adds colliders without looking for repeats; after the sort equal entries are
    // neighbours, as unique needs.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return std::move(cb.found);
}

std::vector<Collider*> PhysicsQueries::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                  LayerMask mask, bool hitTriggers) {
    if (!Finite(center) || !Finite(halfExtents) || !Finite(orientation)) return BadQuery("OverlapBox");
    // A negative half size counts as its absolute value, and a flat box gets a little thickness.
    Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape box(ToBt(h));
    // Bullet's margin lies inside the box, so it must stay below the smallest half size: 0.1 gives
    // 0.02, while 1 is capped at 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, orientation));
    return Overlap(probe, mask, hitTriggers, false);
}

std::vector<Collider*> PhysicsQueries::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                      LayerMask mask, bool hitTriggers) {
    if (!Finite(point0) || !Finite(point1) || !std::isfinite(radius)) return BadQuery("OverlapCapsule");
    const Vector3 axis = point1 - point0;
    const float length = axis.magnitude();
    // Bullet measures a capsule's height between the centres of its caps, which is the distance
    // between the points. Points 2 apart with radius 0.5 make a capsule 3 long overall.
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    // Bullet's capsule stands along y and is turned onto the line between the points. Points that
    // nearly coincide give no direction, so it stays upright and no division by zero occurs.
    const Quaternion rot =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    probe.setWorldTransform(ToBt((point0 + point1) * 0.5f, rot));
    return Overlap(probe, mask, hitTriggers, false);
}

bool PhysicsQueries::CheckSphere(Vector3 position, float radius, LayerMask mask, bool hitTriggers) {
    // BadQuery returns an empty list, so this logs the warning and yields false.
    if (!Finite(position) || !std::isfinite(radius)) return !BadQuery("CheckSphere").empty();
    return !SphereOverlap(position, std::max(radius, 1e-4f), mask, hitTriggers, true).empty();
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                             LayerMask mask, bool hitTriggers) {
    if (!Finite(origin) || !Finite(direction)) return !BadQuery("Raycast").empty();
    const Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused as well as zero and negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    system.SyncForQuery(mask);
    // An infinite distance becomes the cap here. Bullet's fractions refer to this length, so the
    // hit distance must be computed from it and not from maxDistance.
    const float dist = std::min(maxDistance, kMaxCastDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    RayCallback cb(from, to);
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.accepts = [&](const btCollisionObject* o, int child) { return Accepts(o, child, mask, hitTriggers); };
    system.bullet().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    // On a miss the caller's hit is left as it was.
    if (hit) {
        hit->collider = cb.hitCollider;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        // A fraction of 0.25 on a ray of 20 is a distance of 5.
        hit->distance = cb.m_closestHitFraction * dist;
    }
    return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                   LayerMask mask, bool hitTriggers) {
    if (!Finite(origin) || !Finite(direction)) {
        BadQuery("RaycastAll");
        return {};
    }
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return out;
    system.SyncForQuery(mask);
    const float dist = std::min(maxDistance, kMaxCastDistance);
    RayAllCallback cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.accepts = [&](const btCollisionObject* o, int child) { return Accepts(o, child, mask, hitTriggers); };
    system.bullet().rayTest(cb.from, cb.to, cb);
    // Bullet reports hits in no fixed order of distance; the fraction grows with distance, so
    // sorting by it puts the nearest first.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [f, h] : cb.hits) {
        h.distance = f * dist;
        out.push_back(h);
    }
    return out;
}

bool PhysicsQueries::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                                float maxDistance, LayerMask mask, bool hitTriggers) {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(radius))
        return !BadQuery("SphereCast").empty();
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    // What the sphere already overlaps where it starts is not a hit (its own collider, typically).
    const std::vector<Collider*> excluded = OverlapSphere(origin, radius, mask, hitTriggers);
    const float dist = std::min(maxDistance, kMaxCastDistance);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    SweepCallback cb(from.getOrigin(), to.getOrigin());
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.excluded = &excluded;
    cb.accepts = [&](const btCollisionObject* o, int child) { return Accepts(o, child, mask, hitTriggers); };
    system.bullet().convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    if (hit) {
        hit->collider = cb.hitCollider;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        // This is how far the sphere's centre travels before contact, not the distance from the
        // origin to `point`.
        hit->distance = cb.m_closestHitFraction * dist;
    }
    return true;
}
