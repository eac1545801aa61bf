/*
 * Keeps a Bullet dynamics world in step with scene components and turns its results back into
 * Transform poses and trigger events. Registered colliders become either children of a body's
 * compound shape or standalone collision objects, and a PhysicsProxy behind the user pointer lets
 * the pair filter and contact code find their way back. Change detection rests on recorded values
 * (synced and applied fields, Transform versions) that the sync methods compare with the live
 * ones. FixedStep runs in a fixed order: sync bodies, then colliders, build joints, step Bullet,
 * write poses back, send trigger events. Queries between steps go through SyncForQuery, which
 * pushes moved Transforms in first.
 */
#include "platform/physics/PhysicsSystem.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Bullet asks this when two bounds start to overlap, and it replaces the usual group and mask
// test. The answer is not asked again while the pair stays cached, so a change that affects
// PairWanted must put the object in again or drop the pair. An object without a proxy gets no
// pairs.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsSystem* system = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a =
            PhysicsSystem::ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsProxy* b =
            PhysicsSystem::ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && system->PairWanted(*a, *b);
    }
};

// Counts the Transform itself and its ancestors: a root gives 1, its child 2, null 0.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

// The position tolerance grows with distance from the origin, as float precision shrinks there:
// 2e-6 within one unit of it, but 1e-3 at a distance of 500.
bool SamePose(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    // A few float steps of rounding from going through local coordinates and back.
    const float scale = std::max(1.0f, a.getOrigin().length());
    if (d.length() > 2e-6f * scale) return false;
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle between the two, so turns below roughly 0.16 degrees count as
    // equal.
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-6f;
}

// Logs once per object until its pose is sound again.
bool PoseUsable(const Component* owner, Vector3 p, Quaternion q, bool& reported) {
    // The caller's flag holds the logging state, so an object that stays broken for many steps
    // logs one line, and logs again only if it breaks after having been sound.
    if (Finite(p) && Finite(q)) {
        reported = false;
        return true;
    }
    if (!reported)
        Log::Error("[physics] '{}' has a non-finite position or rotation; kept at its last pose",
                   owner->name());
    reported = true;
    return false;
}

// Every collider on one side ignores every collider on the other (Collider::IgnoreCollision).
template <class Visit>
void ForColliders(const PhysicsProxy& p, Visit visit) {
    // A body proxy stands for the colliders its body reports, a standalone proxy for its single
    // collider. With neither set, visit is not called.
    if (p.isBody) {
        if (p.body)
            for (const Collider* c : p.body->colliders())
                visit(c);
    } else if (p.collider) {
        visit(p.collider);
    }
}

// Bullet keeps one pair for two whole objects, so it can be dropped only if no collider
// combination still wants it. For a body with two colliders against a wall, ignoring the wall on
// one of them leaves the pair in place. A side without colliders leaves any false, and the pair
// counts as not ignored.
bool PairIgnored(const PhysicsProxy& a, const PhysicsProxy& b) {
    bool any = false, all = true;
    ForColliders(a, [&](const Collider* ca) {
        ForColliders(b, [&](const Collider* cb) {
            any = true;
            if (!ca->IgnoresCollisionWith(cb)) all = false;
        });
    });
    return any && all;
}

}  // namespace

// The world holds pointers to the members declared before it. Members are destroyed in reverse
// order, so the world goes first; keep it below them.
struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

PhysicsSystem::PhysicsSystem(World* world) : impl(std::make_unique<Impl>()), ownerWorld(world) {
    // The filter needs its back pointer before the first object enters the world, since adding an
    // object can already ask for pairs.
    impl->filter.system = this;
    impl->world.getPairCache()->setOverlapFilterCallback(&impl->filter);
    // Static geometry is refreshed one object at a time when it moves.
    impl->world.setForceUpdateAllAabbs(false);
    impl->world.setGravity(ToBt(gravityValue));
    // Bodies fall asleep after 1 s below their thresholds (Bullet's default 2 s keeps a settled ragdoll
    // reading a speed for too long). Bullet keeps this process-wide.
    gDeactivationTime = 1.0f;
}

PhysicsSystem::~PhysicsSystem() {
    // Components normally leave first (the world destroys objects before systems); cut any left over.
    for (Joint* j : joints) {
        // Joints go first because their constraints refer to the rigid bodies. The components
        // outlive this system, so their back pointers and registered flags are cleared too.
        RemoveJointFromWorld(j, true);
        j->system = nullptr;
        j->registered = false;
    }
    for (Collider* c : colliders) {
        RemoveStandaloneObject(c);
        c->system = nullptr;
        c->registered = false;
        c->body = nullptr;
    }
    for (Rigidbody* b : bodies) {
        RemoveBodyFromWorld(b);
        b->system = nullptr;
        b->registered = false;
        b->attached.clear();
    }
}

// Finds the world's physics system or creates it on first use. One that was added without a world
// pointer gets it here.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) {
        if (!s->ownerWorld) s->ownerWorld = &world;
        return *s;
    }
    return world.AddSystem<PhysicsSystem>(&world);
}

btDiscreteDynamicsWorld& PhysicsSystem::bullet() {
    return impl->world;
}

// Counts pairs whose bounds overlap and that passed the filter; the shapes themselves need not
// touch.
int PhysicsSystem::BroadphasePairCount() const {
    return impl->world.getPairCache()->getNumOverlappingPairs();
}

void PhysicsSystem::SetBroadphaseMargin(float margin) {
    // Zero is accepted; negative, infinite and NaN margins are refused. The value lives in a
    // Bullet global, so it applies to all physics worlds of the process.
    if (!std::isfinite(margin) || margin < 0.0f) {
        Log::Warning("[physics] broadphase margin {} is not a distance; kept at {}", margin, gDbvtMargin);
        return;
    }
    gDbvtMargin = margin;
}

void PhysicsSystem::SetGravity(Vector3 g) {
    gravityValue = g;
    impl->world.setGravity(ToBt(g));
    // Bodies opt out of world gravity (see AddBody) and carry their own, so setting it on the
    // world does not reach them. The new value arrives with the next full SyncBody, normally at
    // the next step.
    for (Rigidbody* b : bodies)
        b->appliedGravity = !b->useGravity;  // forces a refresh
}

// ---- Layer matrix ----

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("[physics] IgnoreLayerCollision: layer out of range ({}, {})", a, b);
        return;
    }
    // Leaving early when nothing changes avoids taking all objects out of the world and putting
    // them back.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric, so a lookup may use either order.
        // Ignoring layers 3 and 5 sets bit 5 (0x20) in row 3 and bit 3 (0x08) in row 5.
        ignoreMatrix[a] |= 1u << b;
        ignoreMatrix[b] |= 1u << a;
    } else {
        ignoreMatrix[a] &= ~(1u << b);
        ignoreMatrix[b] &= ~(1u << a);
    }
    // Existing pairs were filtered with the old matrix: put every object in again.
    for (Rigidbody* body : bodies)
        if (body->inWorld) {
            // Taking a body out also takes out its joints but keeps their constraints, so
            // AddBodyToWorld brings them back at once.
            RemoveBodyFromWorld(body);
            AddBodyToWorld(body);
        }
    for (Collider* c : colliders)
        if (c->object) {
            RemoveStandaloneObject(c);
            AddStandaloneObject(c);
        }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    // Layers outside 0 to 31 are never ignored, so LayersCollide answers true for them and the
    // shift below stays in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignoreMatrix[a] & (1u << b)) != 0;
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    return !GetIgnoreLayerCollision(a, b);
}

LayerMask PhysicsSystem::CollidingLayers(int layer) const {
    if (layer < 0 || layer >= 32) return LayerMask::Everything();
    // The complement of the ignore row: with only layer 5 ignored (0x20) the result is 0xFFFFFFDF.
    return LayerMask(~ignoreMatrix[layer]);
}

bool PhysicsSystem::PairWanted(const PhysicsProxy& a, const PhysicsProxy& b) const {
    // The checks run from cheap to costly, with the walk over collider combinations last. For a
    // standalone trigger or controller, body names the registered Rigidbody above it, so such a
    // collider does not pair with its own body either.
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (!LayersCollide(a.layer, b.layer)) return false;
    // A trigger pays only for things that can enter it; never for static geometry.
    if (a.trigger || b.trigger) return (a.trigger && b.moving) || (b.trigger && a.moving);
    // Solid contacts matter only when something is simulated; controllers do their own sweeps.
    if (!a.dynamic && !b.dynamic) return false;
    // A controller does not push the bodies of its own character (ragdoll bones, body parts).
    if (a.controller && b.transform && b.transform->IsChildOf(a.transform)) return false;
    if (b.controller && a.transform && a.transform->IsChildOf(b.transform)) return false;
    return !PairIgnored(a, b);
}

// Takes one cached pair out together with its contacts, so that PairFilter is asked afresh when
// the broadphase next offers the two objects. The pair belongs to whole objects: if either
// collider is part of a body, contacts of that body's other colliders with the same partner go
// too.
void PhysicsSystem::DropPair(Collider* a, Collider* b) {
    auto handle = [](Collider* c) -> btBroadphaseProxy* {
        // A standalone object is looked for first, then the body that carries the collider. A
        // collider that is in neither has no handle and there is nothing to drop.
        if (c->object && c->object->getBroadphaseHandle()) return c->object->getBroadphaseHandle();
        if (c->body && c->body->rb && c->body->inWorld) return c->body->rb->getBroadphaseHandle();
        return nullptr;
    };
    btBroadphaseProxy* ha = handle(a);
    btBroadphaseProxy* hb = handle(b);
    // Equal handles mean both colliders sit in the same compound.
    if (!ha || !hb || ha == hb) return;
    if (impl->world.getPairCache()->findPair(ha, hb))
        impl->world.getPairCache()->removeOverlappingPair(ha, hb, &impl->dispatcher);
}

// ---- Registration ----

Rigidbody* PhysicsSystem::BodyFor(Collider* c) const {
    // A Rigidbody that is not registered with this system counts as no body. Its colliders are
    // then placed standalone, until AddBody places them again.
    Rigidbody* b = c->GetComponentInParent<Rigidbody>();
    return b && b->registered && b->system == this ? b : nullptr;
}

void PhysicsSystem::AddCollider(Collider* c) {
    if (c->registered) return;
    if (!ownerWorld) ownerWorld = c->world();
    c->system = this;
    c->registered = true;
    // Serials only grow, so they give a stable order for compound children and for the two sides
    // of a trigger pair.
    c->serial = nextSerial++;
    c->cachedTransform = c->transform();
    colliders.push_back(c);
    // The fresh list causes one full sync before the next query, so fields set just after
    // registration, such as a trigger flag or size, are seen without waiting for a step.
    freshColliders.push_back(c);
    // The order matters: PlaceCollider writes into the sweep entry made here and needs the shape
    // from RebuildShape.
    AddSweep(colliderSweep, c->sweepIndex, c->cachedTransform, nullptr, c);
    RebuildShape(c);
    PlaceCollider(c);
}

void PhysicsSystem::RemoveCollider(Collider* c) {
    if (!c->registered) return;
    // The compound or standalone object holds a raw pointer to the shape, so the collider must
    // leave the world before the shape is freed.
    UnplaceCollider(c);
    c->shape.reset();
    c->registered = false;
    RemoveSweep(colliderSweep, c->sweepIndex);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    freshColliders.erase(std::remove(freshColliders.begin(), freshColliders.end(), c), freshColliders.end());
    // Its pairs end without an exit event, like any collider that goes away.
    triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(),
                                      [c](const TriggerPair& p) { return p.a == c || p.b == c; }),
                       triggerPairs.end());
}

// Callers pass either a body or a collider, and null for the other. The entry starts with all
// layer bits set, so no query passes it over until placement or RebuildCompound narrows them.
void PhysicsSystem::AddSweep(std::vector<SweepEntry>& list, int& index, const Transform* t, Rigidbody* b,
                             Collider* c) {
    index = static_cast<int>(list.size());
    list.push_back({t, 0, b, c, false, ~0u});
}

void PhysicsSystem::RemoveSweep(std::vector<SweepEntry>& list, int& index) {
    // The last entry fills the gap and its owner learns the new position. Removing entry 1 of 5
    // moves entry 4 to slot 1 and leaves 4 entries. index refers to the component's own field,
    // which the lines below may also write when the removed entry is the last one, so it is set to
    // -1 at the very end.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    // The scan's order does not matter: swap the last entry in.
    SweepEntry& last = list.back();
    if (last.body) last.body->sweepIndex = index;
    if (last.collider) last.collider->sweepIndex = index;
    list[index] = last;
    list.pop_back();
    index = -1;
}

// Records scale, version and parameters along with the new shape, as these are what SyncCollider
// compares later. Assigning the shape frees the old one, so an already placed collider must go
// through UnplaceCollider first.
void PhysicsSystem::RebuildShape(Collider* c) {
    const Vector3 scale = c->transform()->lossyScale();
    c->syncedScale = scale;
    c->scaleVersion = c->transform()->version();
    c->syncedParams = c->Params();
    c->shape = c->BuildShape(scale);
    // ColliderOf reads this pointer to get from a compound child back to its collider.
    if (c->shape) c->shape->setUserPointer(c);
}

// Decides where a collider lives: solid colliders below a registered body join its compound, while
// triggers, controllers and colliders without a body get their own object. The proxy and synced
// values are refreshed from the live fields, so a collider that is already placed must be unplaced
// first.
void PhysicsSystem::PlaceCollider(Collider* c) {
    c->proxy = PhysicsProxy{};
    c->proxy.collider = c;
    c->proxy.layer = c->layer();
    // A character controller is never treated as a trigger, even with isTrigger set.
    c->proxy.trigger = c->isTrigger && !c->IsCharacterController();
    c->proxy.controller = c->IsCharacterController();
    c->proxy.transform = c->transform();
    c->syncedLayer = c->proxy.layer;
    if (c->sweepIndex >= 0) colliderSweep[c->sweepIndex].layers = LayerMask::Of(c->syncedLayer).value;
    c->syncedTrigger = c->isTrigger;
    c->syncedCenter = c->center;
    c->syncedVersion = c->transform()->version();
    Rigidbody* owner = BodyFor(c);
    c->proxy.body = owner;
    c->proxy.moving = owner != nullptr || c->IsCharacterController();
    // Without a shape the collider stays registered but out of the world. The synced values are
    // already recorded, so a later parameter or scale change is still noticed and places it.
    if (!c->shape) return;
    if (owner && !c->proxy.trigger && !c->Standalone()) {
        c->body = owner;
        // A collider on the body's own GameObject keeps its offset in the compound when the
        // Transform moves, and the body's sweep entry covers that move, so the scan can pass over
        // it.
        if (c->sweepIndex >= 0) colliderSweep[c->sweepIndex].skip = c->gameObject() == owner->gameObject();
        owner->attached.push_back(c);
        RebuildCompound(owner);
    } else {
        AddStandaloneObject(c);
    }
}

// Works for either placement and does nothing harmful when the collider has none. It must leave
// the attached list before the rebuild, or its shape would go straight back into the compound.
void PhysicsSystem::UnplaceCollider(Collider* c) {
    if (c->sweepIndex >= 0) colliderSweep[c->sweepIndex].skip = false;
    if (Rigidbody* b = c->body) {
        c->body = nullptr;
        b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), c), b->attached.end());
        RebuildCompound(b);
    }
    RemoveStandaloneObject(c);
}

void PhysicsSystem::AddStandaloneObject(Collider* c) {
    if (!c->shape) return;
    if (!c->object) c->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c->object;
    o.setCollisionShape(c->shape.get());
    // The proxy is a member of the collider, so its address stays the same when PlaceCollider
    // rewrites the contents.
    o.setUserPointer(&c->proxy);
    int flags = 0;
    // Besides switching off the push, this flag is how UpdateTriggers recognises a trigger's
    // manifolds.
    if (c->proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c->proxy.moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Solid static geometry counts as asleep: Bullet then neither refreshes its bounds every step
        // (a move refreshes them) nor tests it against bodies asleep on it. A static trigger stays awake
        // so that moving it onto a sleeping body still starts a contact.
        o.forceActivationState(c->proxy.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    o.setFriction(0.6f);
    o.setRestitution(0.0f);
    const Vector3 at = c->WorldCenter();
    const Quaternion rot = c->WorldRotation();
    // A bad pose falls back to the identity here, because a new object has no last pose to keep.
    // The transform has to be set before the object is added, since Bullet computes its first
    // bounds from it.
    o.setWorldTransform(PoseUsable(c, at, rot, c->badPoseLogged) ? ToBt(at, rot)
                                                                 : btTransform::getIdentity());
    // The group tells Bullet what kind of object this is; which pairs form is decided by
    // PairFilter.
    const int group = c->proxy.moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    impl->world.addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
}

void PhysicsSystem::RemoveStandaloneObject(Collider* c) {
    // A broadphase handle means that the object is in the world. The object itself is kept for the
    // next placement.
    if (c->object && c->object->getBroadphaseHandle()) impl->world.removeCollisionObject(c->object.get());
}

void PhysicsSystem::AddBody(Rigidbody* b) {
    if (b->registered) return;
    if (!ownerWorld) ownerWorld = b->world();
    b->system = this;
    b->registered = true;
    b->cachedTransform = b->transform();
    bodies.push_back(b);
    freshBodies.push_back(b);
    AddSweep(bodySweep, b->sweepIndex, b->cachedTransform, b, nullptr);
    // Passing false leaves out the compound's internal bounds tree, so its children are tested one
    // after another.
    b->compound = std::make_unique<btCompoundShape>(false);
    // The body starts with zero mass and no motion state: RefreshBody sets the real mass, and
    // WriteBack reads the pose directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b->compound.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    // Damps the slow creep of bodies that have all but stopped, so they fall asleep sooner.
    info.m_additionalDamping = true;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setFlags(b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->proxy = PhysicsProxy{};
    b->proxy.isBody = true;
    b->proxy.body = b;
    b->proxy.moving = true;
    b->proxy.transform = b->transform();
    b->rb->setUserPointer(&b->proxy);
    const Vector3 at = b->transform()->position();
    const Quaternion rot = b->transform()->rotation();
    b->rb->setWorldTransform(PoseUsable(b, at, rot, b->badPoseLogged) ? ToBt(at, rot)
                                                                      : btTransform::getIdentity());
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    b->syncedVersion = b->transform()->version();
    b->appliedMass = -1.0f;  // everything is applied on the first refresh
    // Storing the opposite mode and an impossible layer makes the first full sync see a change,
    // which is also what puts the body into the world.
    b->appliedKinematic = !b->isKinematic;
    b->appliedLayer = -1;
    // Colliders already registered below this body now move with it.
    for (Collider* c : colliders)
        if (c->transform()->IsChildOf(b->transform()) && BodyFor(c) == b) {
            // Placing them again moves solid ones from standalone objects into the compound. The
            // body is not in the world yet, so the repeated rebuilds stay cheap.
            UnplaceCollider(c);
            PlaceCollider(c);
        }
    RefreshBody(b);
}

void PhysicsSystem::RemoveBody(Rigidbody* b) {
    if (!b->registered) return;
    // A copy, because RemoveJointFromWorld erases from the body's own list. The joints stay
    // registered and can be built again at a later step.
    std::vector<Joint*> linked = b->joints;
    for (Joint* j : linked)
        RemoveJointFromWorld(j, true);
    RemoveBodyFromWorld(b);
    // This must come before the riders are placed again: BodyFor then no longer returns this body,
    // and they do not go back into its compound.
    b->registered = false;
    RemoveSweep(bodySweep, b->sweepIndex);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
    freshBodies.erase(std::remove(freshBodies.begin(), freshBodies.end(), b), freshBodies.end());
    std::vector<Collider*> riders;
    // Triggers and controllers are not in the compound but name the body in their proxy, so both
    // fields are checked.
    for (Collider* c : colliders)
        if (c->body == b || c->proxy.body == b) riders.push_back(c);
    for (Collider* c : riders) {
        UnplaceCollider(c);
        PlaceCollider(c);
    }
    b->attached.clear();
    // The rigid body points at the compound, so it is freed first. Both must last until here, as
    // UnplaceCollider still rebuilds the compound.
    b->rb.reset();
    b->compound.reset();
}

void PhysicsSystem::RebuildCompound(Rigidbody* b) {
    if (!b->compound) return;
    btCompoundShape& comp = *b->compound;
    while (comp.getNumChildShapes() > 0)
        comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    const Transform* bt = b->transform();
    // Child poses are stored relative to the body. A body at (10, 0, 0) turned by nothing, with a
    // collider centre at (10, 1, 0), gives the local offset (0, 1, 0).
    const Quaternion inv = Quaternion::Inverse(bt->rotation());
    // Sorting by serial makes the child order independent of the order in which colliders were
    // attached.
    std::sort(b->attached.begin(), b->attached.end(),
              [](const Collider* x, const Collider* y) { return x->serial < y->serial; });
    uint32_t layers = 0;
    for (Collider* c : b->attached) {
        layers |= LayerMask::Of(c->syncedLayer).value;
        const Vector3 local = inv * (c->WorldCenter() - bt->position());
        const Quaternion rot = inv * c->transform()->rotation();
        comp.addChildShape(ToBt(local, rot), c->shape.get());
    }
    // The union lets a query reach the body through any layer of its colliders. With nothing
    // attached the mask is 0 and the query scan passes the body over.
    if (b->sweepIndex >= 0) bodySweep[b->sweepIndex].layers = layers;
    b->shapeDirty = false;
    b->appliedMass = -1.0f;  // inertia follows the shape
    // Outside the world the marked mass is enough; the refresh before the body is added picks it
    // up.
    if (b->inWorld) {
        RefreshBody(b);
        impl->world.updateSingleAabb(b->rb.get());
    }
}

void PhysicsSystem::AddBodyToWorld(Rigidbody* b) {
    if (b->inWorld || !b->rb) return;
    const int group =
        b->proxy.dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::KinematicFilter;
    impl->world.addRigidBody(b->rb.get(), group, btBroadphaseProxy::AllFilter);
    // Must be set before the joints are tried, because TryBuildJoint checks it.
    b->inWorld = true;
    // Joints it already had come back at once; new ones wait for the physics step.
    for (Joint* j : b->joints)
        TryBuildJoint(j, false);
}

void PhysicsSystem::RemoveBodyFromWorld(Rigidbody* b) {
    if (!b->inWorld) return;
    // Constraints leave before the body they refer to, but are kept so that AddBodyToWorld can put
    // them back.
    for (Joint* j : b->joints)
        RemoveJointFromWorld(j, false);
    impl->world.removeRigidBody(b->rb.get());
    b->inWorld = false;
}

void PhysicsSystem::RefreshBody(Rigidbody* b) {
    if (!b->registered || !b->rb) return;
    SyncBody(b, true);
}

void PhysicsSystem::AddJoint(Joint* j) {
    if (j->registered) return;
    j->system = this;
    j->registered = true;
    // Built at the next physics step, so connectedBody and the limits can be set after AddComponent.
    joints.push_back(j);
}

void PhysicsSystem::RemoveJoint(Joint* j) {
    if (!j->registered) return;
    RemoveJointFromWorld(j, true);
    j->registered = false;
    joints.erase(std::remove(joints.begin(), joints.end(), j), joints.end());
}

// Works in two stages: create the constraint if build allows it, then add it to the world once the
// bodies are in. A joint that cannot proceed is left unchanged and tried again at the next step.
void PhysicsSystem::TryBuildJoint(Joint* j, bool build) {
    if (!j->registered || j->inWorld) return;
    if (!j->constraint) {
        if (!build) return;
        Rigidbody* a = j->GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        if (b) j->wantsConnected = true;
        if (!a || !a->registered || !a->inWorld) return;
        // A connected body that went away leaves the joint idle rather than pinning it to the world.
        if (j->wantsConnected && (!b || !b->registered || !b->inWorld)) return;
        if (b == a) {
            Log::Warning("[physics] joint on '{}' is connected to its own body; ignored", j->name());
            return;
        }
        j->constraint = j->Build(*a->rb, b ? b->rb.get() : nullptr);
        if (j->solverIterations > 0) j->constraint->setOverrideNumSolverIterations(j->solverIterations);
        j->bodyA = a;
        j->bodyB = b;
        a->joints.push_back(j);
        if (b) b->joints.push_back(j);
    }
    // If one body is still out, the constraint waits; the body that comes back last completes the
    // joint.
    if (!j->bodyA->inWorld || (j->bodyB && !j->bodyB->inWorld)) return;
    // The second argument switches off collisions between the linked bodies, hence the negation.
    impl->world.addConstraint(j->constraint.get(), !j->enableCollision);
    j->inWorld = true;
}

// Without destroy the constraint survives for a quick return, and both bodies keep the joint
// listed. With destroy it is freed and unlinked from both, and TryBuildJoint has to create it
// anew.
void PhysicsSystem::RemoveJointFromWorld(Joint* j, bool destroy) {
    if (j->inWorld) {
        impl->world.removeConstraint(j->constraint.get());
        j->inWorld = false;
    }
    if (!destroy || !j->constraint) return;
    for (Rigidbody* b : {j->bodyA, j->bodyB})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), j), b->joints.end());
    j->constraint.reset();
    j->bodyA = nullptr;
    j->bodyB = nullptr;
}

// ---- Sync ----

void PhysicsSystem::SyncBody(Rigidbody* b, bool full) {
    btRigidBody& rb = *b->rb;
    // The full part compares settings and is meant for steps and new or changed bodies. Query
    // scans pass false and handle only the pose, which neither adds nor removes objects.
    if (full) {
        const int layer = b->gameObject()->layer();
        const bool modeChanged = b->appliedKinematic != b->isKinematic;
        // A new mode or layer changes which pairs are wanted, so the body has to leave and enter
        // again to be filtered afresh. A mass change alone does not need that.
        const bool readd = modeChanged || b->appliedLayer != layer;
        if (readd || b->appliedMass != b->mass) {
            if (readd) RemoveBodyFromWorld(b);
            if (modeChanged &&
                PoseUsable(b, b->transform()->position(), b->transform()->rotation(), b->badPoseLogged)) {
                // Leaving or entering animation control starts from rest at the Transform's pose.
                rb.setWorldTransform(ToBt(b->transform()->position(), b->transform()->rotation()));
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
                b->syncedVersion = b->transform()->version();
            }
            b->proxy.layer = layer;
            b->proxy.dynamic = !b->isKinematic;
            if (b->proxy.dynamic) {
                // Bullet reads a mass of 0 as immovable, so zero and negative masses become a tiny
                // positive one.
                const float m = b->mass > 0.0f ? b->mass : 1e-4f;
                btVector3 inertia(0, 0, 0);
                if (b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(m, inertia);
                // Bullet turns zero inertia into a body that cannot rotate. A body without shapes
                // gets a tenth of its mass on each axis instead: mass 2 gives 0.2.
                if (inertia.isZero()) inertia = btVector3(m, m, m) * 0.1f;
                rb.setMassProps(m, inertia);
            } else {
                rb.setMassProps(0.0f, btVector3(0, 0, 0));
            }
            // setMassProps(0) marks the body static; a kinematic body must stay in the moving set.
            int flags = rb.getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
            if (!b->proxy.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setCollisionFlags(flags);
            rb.updateInertiaTensor();
            // Only a mode change touches the sleep state, so editing the mass or layer does not
            // reset it. A kinematic body is kept from sleeping.
            if (modeChanged) {
                rb.forceActivationState(b->proxy.dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
                rb.setDeactivationTime(0.0f);
            }
            b->appliedKinematic = b->isKinematic;
            b->appliedLayer = layer;
            b->appliedMass = b->mass;
            // The opposite values make the checks further down apply gravity and the rotation lock
            // again for the new mass and mode.
            b->appliedGravity = !b->useGravity;
            b->appliedFreeze = !b->freezeRotation;
            if (readd) AddBodyToWorld(b);
        }
        if (b->appliedGravity != b->useGravity) {
            rb.setGravity(b->useGravity && b->proxy.dynamic ? ToBt(gravityValue) : btVector3(0, 0, 0));
            b->appliedGravity = b->useGravity;
        }
        if (b->appliedDrag != b->drag || b->appliedAngularDrag != b->angularDrag) {
            const float d = std::max(0.0f, b->drag), ad = std::max(0.0f, b->angularDrag);
            // Maps drag from zero upwards into Bullet's 0 to 1 damping range: drag 1 gives 0.5,
            // drag 3 gives 0.75. Bullet's damping is the share of speed lost per second, so drag 1
            // halves the speed each second.
            rb.setDamping(d / (1.0f + d), ad / (1.0f + ad));
            b->appliedDrag = b->drag;
            b->appliedAngularDrag = b->angularDrag;
        }
        if (b->appliedFreeze != b->freezeRotation) {
            rb.setAngularFactor(b->freezeRotation ? 0.0f : 1.0f);
            b->appliedFreeze = b->freezeRotation;
        }
        if (b->appliedSleep != b->sleepThreshold || b->appliedSleepAngular != b->sleepAngularThreshold) {
            rb.setSleepingThresholds(b->sleepThreshold, b->sleepAngularThreshold);
            b->appliedSleep = b->sleepThreshold;
            b->appliedSleepAngular = b->sleepAngularThreshold;
        }
    }
    const uint64_t version = b->transform()->version();
    if (version == b->syncedVersion) return;
    // Recorded before the pose is checked, so a non-finite pose is not examined again here until
    // the Transform changes once more.
    b->syncedVersion = version;
    if (!PoseUsable(b, b->transform()->position(), b->transform()->rotation(), b->badPoseLogged)) return;
    const btTransform pose = ToBt(b->transform()->position(), b->transform()->rotation());
    if (!b->proxy.dynamic) {
        // Bullet derives the kinematic velocity from the move, so pushed bodies react to it.
        rb.setWorldTransform(pose);
        if (b->inWorld) impl->world.updateSingleAabb(&rb);
        return;
    }
    // A Transform can get a new version without really moving, for example when it is written with
    // the same pose. Returning here lets a sleeping body sleep on.
    if (SamePose(pose, rb.getWorldTransform())) return;
    // A moved dynamic body is teleported: its velocities are kept, and it is woken so that it
    // reacts to its new surroundings.
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    if (b->inWorld) impl->world.updateSingleAabb(&rb);
}

void PhysicsSystem::SyncCollider(Collider* c, bool full) {
    if (full) {
        const int layer = c->layer();
        // Either change alters how the collider is filtered or where it lives, so it is placed
        // again from scratch.
        const bool placementChanged = c->isTrigger != c->syncedTrigger || layer != c->syncedLayer;
        // The scale walks the parents: read it only when the Transform (or a parent) changed.
        bool shapeChanged = c->Params() != c->syncedParams;
        if (!shapeChanged && c->cachedTransform->version() != c->scaleVersion) {
            shapeChanged = c->cachedTransform->lossyScale() != c->syncedScale;
            // Same scale under a new version, for instance after a plain move: remembering the
            // version saves the parent walk next time.
            if (!shapeChanged) c->scaleVersion = c->cachedTransform->version();
        }
        if (shapeChanged || placementChanged) {
            // The old shape has to be out of the world before RebuildShape frees it. PlaceCollider
            // then reads the current pose, so nothing is left to sync.
            UnplaceCollider(c);
            if (shapeChanged) RebuildShape(c);
            PlaceCollider(c);
            return;
        }
    }
    const uint64_t version = c->transform()->version();
    const bool centerMoved = c->center != c->syncedCenter;
    if (version == c->syncedVersion && !centerMoved) return;
    c->syncedVersion = version;
    c->syncedCenter = c->center;
    // A broadphase handle means a standalone object, which takes the world pose directly.
    // Otherwise the collider is a compound child and needs a pose relative to its body.
    if (c->object && c->object->getBroadphaseHandle()) {
        if (!PoseUsable(c, c->WorldCenter(), c->WorldRotation(), c->badPoseLogged)) return;
        c->object->setWorldTransform(ToBt(c->WorldCenter(), c->WorldRotation()));
        impl->world.updateSingleAabb(c->object.get());
    } else if (Rigidbody* b = c->body) {
        // On the body's own object only a new centre moves it relative to the body.
        if (c->gameObject() == b->gameObject() && !centerMoved) return;
        if (!PoseUsable(c, c->WorldCenter(), c->WorldRotation(), c->badPoseLogged)) return;
        // A child collider that moved relative to its body.
        const Quaternion inv = Quaternion::Inverse(b->transform()->rotation());
        const btTransform local =
            ToBt(inv * (c->WorldCenter() - b->transform()->position()), inv * c->transform()->rotation());
        btCompoundShape& comp = *b->compound;
        // The child is found by its shape pointer, since rebuilds can change its index. SamePose
        // filters out moves that only carried body and child along together.
        for (int i = 0; i < comp.getNumChildShapes(); ++i)
            if (comp.getChildShape(i) == c->shape.get() && !SamePose(comp.getChildTransform(i), local)) {
                comp.updateChildTransform(i, local, true);
                if (b->inWorld) impl->world.updateSingleAabb(b->rb.get());
            }
    }
}

void PhysicsSystem::SyncTransforms(LayerMask mask) {
    if (!freshBodies.empty() || !freshColliders.empty()) {
        std::vector<Rigidbody*> newBodies;
        // Swapping into a local list empties the member first, so the loop does not depend on it
        // while components are being synced.
        newBodies.swap(freshBodies);
        for (Rigidbody* b : newBodies)
            if (b->registered) SyncBody(b, true);
        std::vector<Collider*> newColliders;
        newColliders.swap(freshColliders);
        for (Collider* c : newColliders)
            if (c->registered) SyncCollider(c, true);
    }
    // Back-to-back queries with nothing moved in between need no scan (syncing moves no Transform).
    const uint64_t changes = Transform::ChangeCount();
    // The scan is skipped only if the requested layers were all covered since the last Transform
    // change. After a query with mask 0x1, one with 0x3 scans because bit 0x2 is missing; a
    // following one with 0x2 returns here.
    if (changes == scanChanges && (mask.value & ~scanLayers) == 0) return;
    if (changes != scanChanges) scanLayers = 0;
    scanChanges = changes;
    scanLayers |= mask.value;
    // Runs before every query: an unchanged Transform costs one load. A moved one is synced (which never
    // adds or removes anything, so the lists stay as they are).
    for (SweepEntry& e : bodySweep)
        if ((e.layers & mask.value) && e.transform->version() != e.seen) {
            // A step may have synced the component already. Then only seen is brought up to date,
            // and no Bullet call is made.
            if (e.body->syncedVersion != e.transform->version()) SyncBody(e.body, false);
            e.seen = e.body->syncedVersion;
        }
    for (SweepEntry& e : colliderSweep)
        if (!e.skip && (e.layers & mask.value) && e.transform->version() != e.seen) {
            if (e.collider->syncedVersion != e.transform->version()) SyncCollider(e.collider, false);
            e.seen = e.collider->syncedVersion;
        }
}

void PhysicsSystem::SyncForQuery(LayerMask layers) {
    // During a step the objects must not be moved under Bullet. With autoSyncTransforms off,
    // queries do not pull in moved Transforms by themselves.
    if (autoSyncTransforms && !stepping) SyncTransforms(layers);
}

// ---- Step ----

void PhysicsSystem::FixedStep(World& world, float fixedDeltaTime) {
    if (!ownerWorld) ownerWorld = &world;
    fixedDt = fixedDeltaTime;
    // The full sync of all registered components below covers the fresh ones too.
    freshBodies.clear();
    freshColliders.clear();
    // Copies: a refresh may re-place colliders, which edits the lists.
    std::vector<Rigidbody*> bodyList = bodies;
    for (Rigidbody* b : bodyList)
        if (b->registered) SyncBody(b, true);
    std::vector<Collider*> colliderList = colliders;
    for (Collider* c : colliderList)
        if (c->registered) SyncCollider(c, true);
    // Comes after the bodies are synced, as a joint can be built only once its bodies are in the
    // world.
    for (Joint* j : joints)
        TryBuildJoint(j, true);

    stepping = true;
    // Zero substeps makes Bullet advance once by exactly the given time, with no leftover time
    // carried over and no interpolated poses.
    impl->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    stepping = false;
    // Poses are written before the events go out, so handlers see the Transforms of the finished
    // step. stepping is already false, so their queries can sync again.
    WriteBack();
    UpdateTriggers(world);
}

void PhysicsSystem::WriteBack() {
    // Parents first: writing a parent moves its children's Transforms, which are then written over.
    std::vector<std::pair<int, Rigidbody*>> order;
    // Kinematic bodies are left out, because their Transform drives them and not the other way
    // round.
    for (Rigidbody* b : bodies)
        if (b->inWorld && b->proxy.dynamic) order.emplace_back(Depth(b->transform()), b);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        // Sleeping bodies keep their pose exactly, unless a parent written above moved them.
        if (!b->rb->isActive() && b->transform()->version() == b->syncedVersion) continue;
        const btTransform& t = b->rb->getWorldTransform();
        b->transform()->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Recording the version after the write keeps the next sync from taking the system's own
        // write for an outside move.
        b->syncedVersion = b->transform()->version();
    }
}

// Builds the sorted list of trigger pairs touching now, compares it with the last step's list and
// derives enter, stay and exit from the difference.
void PhysicsSystem::UpdateTriggers(World& world) {
    std::vector<TriggerPair> now;
    btCollisionDispatcher& dispatcher = impl->dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!(o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
            !(o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points that are close but still apart. One point at zero distance
            // or deeper is enough for the pair to count.
            if (pt.getDistance() > 0.0f) continue;
            Collider* a = ColliderOf(o0, pt.m_index0);
            Collider* b = ColliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) break;
            // Bullet may report the two objects in either order. The lower serial goes first, so
            // the same pair has the same key in each step.
            if (a->serial > b->serial) std::swap(a, b);
            now.push_back({a->serial, b->serial, a, b});
            break;
        }
    }
    auto less = [](const TriggerPair& x, const TriggerPair& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    };
    auto same = [](const TriggerPair& x, const TriggerPair& y) {
        return x.keyA == y.keyA && x.keyB == y.keyB;
    };
    std::sort(now.begin(), now.end(), less);
    // The same two colliders can appear in more than one manifold; sorting has put such duplicates
    // side by side.
    now.erase(std::unique(now.begin(), now.end(), same), now.end());

    struct Event {
        // Handlers can destroy colliders while later events wait. A Ref then yields null, which
        // Dispatch skips.
        Ref<Collider> a, b;
        int kind;  // 0 enter, 1 stay, 2 exit
    };
    std::vector<Event> events;
    size_t i = 0, k = 0;
    // Merges two sorted lists. With (1,4) and (2,3) now and (1,4) and (1,5) before, (1,4) is a
    // stay, (1,5) an exit and (2,3) an enter.
    while (i < now.size() || k < triggerPairs.size()) {
        if (k == triggerPairs.size() || (i < now.size() && less(now[i], triggerPairs[k]))) {
            events.push_back({now[i].a, now[i].b, 0});
            ++i;
        } else if (i == now.size() || less(triggerPairs[k], now[i])) {
            events.push_back({triggerPairs[k].a, triggerPairs[k].b, 2});
            ++k;
        } else {
            events.push_back({now[i].a, now[i].b, 1});
            ++i;
            ++k;
        }
    }
    // Stored before any handler runs, so a handler that removes a collider edits the new list
    // while the loop walks only the local events.
    triggerPairs = std::move(now);
    for (Event& e : events) {
        Dispatch(world, e.a.get(), e.b.get(), e.kind);
        Dispatch(world, e.b.get(), e.a.get(), e.kind);
    }
}

// Sends the exit events at once, where RemoveCollider drops its pairs silently. The collider stays
// registered, so if it still touches at the next step the pair starts again with an enter event.
void PhysicsSystem::EndTriggerContacts(Collider* collider) {
    if (!collider || !collider->registered) return;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended;
    for (const TriggerPair& p : triggerPairs)
        if (p.a == collider || p.b == collider) ended.emplace_back(p.a, p.b);
    if (ended.empty()) return;
    triggerPairs.erase(
        std::remove_if(triggerPairs.begin(), triggerPairs.end(),
                       [collider](const TriggerPair& p) { return p.a == collider || p.b == collider; }),
        triggerPairs.end());
    // Taken before the handlers run, since one of them may destroy the collider.
    World& world = *collider->world();
    for (auto& [a, b] : ended) {
        Dispatch(world, a.get(), b.get(), 2);
        Dispatch(world, b.get(), a.get(), 2);
    }
}

void PhysicsSystem::Dispatch(World& world, Collider* self, Collider* other, int kind) {
    // Either side may have been disabled or destroyed by an earlier handler.
    if (!self || !other || !self->registered || !other->registered) return;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    // The event goes to the collider's own object and also to its body's object, if that is a
    // different one; the check avoids delivering it twice.
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    Ref<Collider> otherRef(other);
    Ref<Collider> selfRef(self);
    static const char* const kNames[3] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    for (GameObject* go : targets) {
        if (!go) continue;
        // Handlers may add or remove components, so the loop runs over a copy of weak references
        // and skips those that have gone or been disabled.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : go->AllComponents())
            receivers.emplace_back(c.get());
        for (Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            Collider* o = otherRef.get();
            // Checked again before each receiver: once a handler has removed either collider, the
            // remaining receivers are not called.
            if (!o || !o->registered || !selfRef || !selfRef->registered) return;
            world.Guard(go, kNames[kind], [&] {
                if (kind == 0) c->OnTriggerEnter(o);
                if (kind == 1) c->OnTriggerStay(o);
                if (kind == 2) c->OnTriggerExit(o);
            });
        }
    }
}

// Relies on the objects added here carrying a PhysicsProxy as user pointer. An object put into the
// world by other means must carry one too, or null.
const PhysicsProxy* PhysicsSystem::ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) {
    const PhysicsProxy* p = ProxyOf(object);
    if (!p) return nullptr;
    if (!p->isBody) return p->collider;
    const auto* comp = static_cast<const btCompoundShape*>(object->getCollisionShape());
    if (comp->getNumChildShapes() == 0) return nullptr;
    // An index outside the children, such as -1, falls back to the first child.
    if (childIndex < 0 || childIndex >= comp->getNumChildShapes()) childIndex = 0;
    return static_cast<Collider*>(comp->getChildShape(childIndex)->getUserPointer());
}
