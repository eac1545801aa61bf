/*
 * Casts a ray from this object to the hero each LateUpdate and swaps the material of the meshes it
 * meets for a see-through copy. The faded list remembers the originals: a pass unmarks its
 * entries, Fade marks or adds those still hit, and the unmarked ones get their material back and
 * leave the list.
 */
#include "presentation/camera/OcclusionFader.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

bool OcclusionFader::IsFaded(const MeshRenderer* renderer) const {
    return std::any_of(faded.begin(), faded.end(),
                       [renderer](const Faded& f) { return f.renderer.get() == renderer; });
}

void OcclusionFader::Fade(MeshRenderer* renderer) {
    for (Faded& f : faded)
        if (f.renderer.get() == renderer) {
            // Marking is enough here; fading again would store the see-through copy as the
            // original.
            f.stillHidden = true;
            return;
        }
    MaterialPtr original = renderer->sharedMaterial();
    if (!original) return;
    // A copy of its own: the material is shared with every other wall.
    auto see = std::make_shared<Material>(*original);
    see->transparent = true;
    Color c = see->color();
    // A material already fainter keeps its alpha: 1.0 becomes 0.15, but 0.1 stays 0.1.
    c.a = std::min(c.a, fadedAlpha);
    see->SetColor(c);
    renderer->SetSharedMaterial(see);
    faded.push_back({renderer, std::move(original), true});
}

void OcclusionFader::LateUpdate() {
    if (!target || !target->activeInHierarchy()) target = world()->FindWithTag(targetTag);
    for (Faded& f : faded)
        f.stillHidden = false;
    if (GameObject* hero = target.get(); hero && hero->activeInHierarchy()) {
        const Vector3 from = transform()->position();
        const Vector3 to = hero->transform()->position() + Vector3(0, targetHeight, 0);
        const Vector3 line = to - from;
        // With 1000 between the two points the ray is 940 long; at 60 or less there is nothing to
        // cast.
        const float length = line.magnitude() - stopShort;
        if (length > 0.0f) {
            for (const RaycastHit& hit :
                 Physics::RaycastAll(from, line.normalized(), length, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore)) {
                GameObject* thing = hit.collider ? hit.collider->gameObject() : nullptr;
                // The hero's own colliders, and those on its child objects, must not fade the
                // hero.
                if (!thing || thing == hero || thing->transform()->IsChildOf(hero->transform())) continue;
                if (auto* renderer = thing->GetComponent<MeshRenderer>()) Fade(renderer);
            }
        }
    }
    // What is no longer in the way turns solid again.
    for (auto it = faded.begin(); it != faded.end();) {
        // A destroyed renderer also leaves the list, with nothing to restore.
        if (it->stillHidden && it->renderer) {
            ++it;
            continue;
        }
        if (MeshRenderer* r = it->renderer.get()) r->SetSharedMaterial(it->original);
        it = faded.erase(it);
    }
}

void OcclusionFader::RestoreAll() {
    for (Faded& f : faded)
        if (MeshRenderer* r = f.renderer.get()) r->SetSharedMaterial(f.original);
    faded.clear();
}

void OcclusionFader::OnDisable() {
    // LateUpdate stops while this is disabled, so nothing else would turn the walls solid.
    RestoreAll();
}
