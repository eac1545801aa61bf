/*
 * Turns the solid, unmoving colliders under a root object into source triangles for navigation.
 * Collect hands over to Gather, which walks the components, filters them by state, trigger, motion
 * and layer, and appends what remains to the output. Concepts settle at compile time which parts
 * of the collider's interface are used. Without the physics module, or without GetWorldTriangles,
 * Available returns false and Collect adds nothing.
 */
#include "platform/navigation/ColliderGeometry.h"

#include <concepts>
#include <vector>

#include "platform/runtime/GameObject.h"

#if defined(BRAWNIX_NAVIGATION_WITH_PHYSICS) && __has_include("platform/physics/Collider.h")
#include "platform/physics/Collider.h"
#define BRAWNIX_NAV_COLLIDERS 1
#endif

#ifdef BRAWNIX_NAV_COLLIDERS
namespace {
// Looked up through concepts so this file builds against any stage of the collider's interface.
template <class C>
concept HasWorldTriangles = requires(const C& c, std::vector<Vector3>& v, std::vector<int>& i) {
    c.GetWorldTriangles(v, i);
};
template <class C>
concept HasTriggerField = requires(const C& c) {
    { c.isTrigger } -> std::convertible_to<bool>;
};
template <class C>
concept HasTriggerMethod = requires(const C& c) {
    { c.isTrigger() } -> std::convertible_to<bool>;
};

template <class C>
concept HasControllerFlag = requires(const C& c) {
    { c.IsCharacterController() } -> std::convertible_to<bool>;
};
template <class C>
concept HasAttachedBody = requires(const C& c) {
    c.attachedRigidbody();
};

// Characters' capsules and anything riding a body move, so they are never ground.
template <class C>
bool Moves(const C& c) {
    bool moves = false;
    // A check the collider type doesn't offer is left out of the build and counts as not moving.
    if constexpr (HasControllerFlag<C>) moves = moves || c.IsCharacterController();
    if constexpr (HasAttachedBody<C>) moves = moves || c.attachedRigidbody() != nullptr;
    return moves;
}

template <class C>
bool IsTrigger(const C& c) {
    if constexpr (HasTriggerMethod<C>) {
        return c.isTrigger();
    } else if constexpr (HasTriggerField<C>) {
        return c.isTrigger;
    } else {
        return false;
    }
}

template <class C>
bool Gather(const GameObject& root, LayerMask layers, NavMeshSourceGeometry& out) {
    if constexpr (HasWorldTriangles<C>) {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        for (C* c : root.GetComponentsInChildren<C>(false)) {
            if (!c->isActiveAndEnabled() || IsTrigger(*c) || Moves(*c)) continue;
            // Layer 8 tests bit 256 of the mask. The & 31 keeps the shift below the width of the
            // integer, beyond which it would be undefined.
            if ((layers.value & (1u << (c->gameObject()->layer() & 31))) == 0) continue;
            // Emptied for each collider, keeping their capacity, so the previous one's triangles
            // can't reach Append twice.
            vertices.clear();
            indices.clear();
            c->GetWorldTriangles(vertices, indices);
            out.Append(vertices, indices);
        }
        return true;
    } else {
        return false;
    }
}
}  // namespace

bool ColliderGeometry::Available() {
    return HasWorldTriangles<Collider>;
}
void ColliderGeometry::Collect(const GameObject& root, LayerMask layers, NavMeshSourceGeometry& out) {
    Gather<Collider>(root, layers, out);
}
#else
bool ColliderGeometry::Available() {
    return false;
}
void ColliderGeometry::Collect(const GameObject&, LayerMask, NavMeshSourceGeometry&) {}
#endif
