/*
 * Answers sphere queries over characters from a list kept here, and falls back on the physics
 * query when that list cannot settle the answer. Add appends to the list; Around drops dead
 * entries as it walks it, sorts each controller into inside, outside or unsure, and then either
 * orders the ones inside or calls FromPhysics. Both paths fill the same shared vector, which the
 * result refers to, so a caller must finish with one answer before asking again.
 */
#include "combat/CharacterRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "combat/CharacterManager.h"
#include "combat/CharacterOfCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace {
struct Entry {
    CharacterManager* character;
    // Reads null once the character is destroyed, while the plain pointer beside it keeps the old
    // address.
    Ref<CharacterManager> alive;
};
std::vector<Entry> entries;
std::vector<std::pair<uint64_t, CharacterManager*>> inside;
std::vector<CharacterManager*> named;

enum class Reach { Inside, Outside, Unsure };

// Touching is decided on the capsule's segment: its middle within the radius surely touches; the whole
// capsule (scaled, with a unit to spare) beyond it surely does not.
Reach ReachOf(const CharacterController& controller, Vector3 center, float radius) {
    // Whether a trigger is reported is left to the physics query.
    if (controller.isTrigger) return Reach::Unsure;
    const float d = Vector3::Distance(center, controller.WorldCenter());
    if (d <= radius) return Reach::Inside;
    const Vector3 s = controller.transform()->lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A deliberate overestimate, using the largest axis of the scale. With height 180, radius 30,
    // a center offset of 90 and scale 1 it is 90 + 30 + 90 = 210; for a sphere of radius 100, a
    // center 312 away is outside (101 > 100), while one 311 away is still unsure.
    const float extent =
        (0.5f * std::fabs(controller.height) + std::fabs(controller.radius) + controller.center.magnitude()) *
        scale;
    return d - extent - 1.0f > radius ? Reach::Outside : Reach::Unsure;
}

CharacterRegistry::Found FromPhysics(Vector3 center, float radius, LayerMask mask) {
    const std::vector<Collider*> found = Physics::OverlapSphere(center, radius, mask);
    named.clear();
    for (Collider* collider : found)
        if (CharacterManager* character = CharacterOfCollider::Of(collider)) named.push_back(character);
    // The count covers colliders without a character too, so it can be larger than the list.
    return {named, found.size()};
}
}  // namespace

void CharacterRegistry::Add(CharacterManager& character) {
    for (const Entry& e : entries)
        if (e.character == &character && e.alive.get() == &character) return;
    entries.push_back({&character, &character});
}

CharacterRegistry::Found CharacterRegistry::Around(Vector3 center, float radius, LayerMask mask) {
    const World* world = World::Current();
    // A zero or negative radius becomes a tiny positive one for both paths.
    radius = std::max(radius, 1e-4f);
    inside.clear();
    bool unsure = false;
    for (size_t i = 0; i < entries.size();) {
        CharacterManager* character = entries[i].alive.get();
        if (!character) {
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // The list's order is lost, which is harmless because the results are sorted below.
            entries[i] = std::move(entries.back());
            entries.pop_back();
            continue;
        }
        ++i;
        // Characters of another world stay listed but take no part in this query.
        if (character->world() != world) continue;
        const CharacterController* controller = character->characterController;
        if (!controller) {
            // Whatever colliders it has are unknown here.
            if (character->gameObject()->activeInHierarchy()) unsure = true;
            continue;
        }
        if (!controller->isActiveAndEnabled() || !mask.Contains(controller->layer())) continue;
        switch (ReachOf(*controller, center, radius)) {
            case Reach::Inside:
                inside.emplace_back(controller->registrationOrder(), character);
                break;
            case Reach::Outside:
                break;
            case Reach::Unsure:
                unsure = true;
                break;
        }
    }
    // One unsure character discards the whole fast answer, even with twenty surely inside. An
    // empty result also goes to physics.
    if (unsure || inside.size() <= 1) return FromPhysics(center, radius, mask);
    // Registration order stands in for the order in which physics reports colliders, so callers
    // that take the first of several equals choose the same character on either path.
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    named.clear();
    for (const auto& [order, character] : inside)
        named.push_back(character);
    return {named, inside.size()};
}
