/*
 * Tells whether the hero touched a station's trigger and tweens the station's ring between its two
 * looks.
 */
#include "modes/common/StationRing.h"

#include "combat/PlayerManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"

namespace StationRing {

namespace {
constexpr float kSeconds = 0.1f;
}

PlayerManager* HeroOf(Collider* other) {
    if (!other || other->tag() != "Player") return nullptr;
    // The collider may sit on a child of the hero, so the parents are searched too.
    return other->GetComponentInParent<PlayerManager>();
}

void Highlight(SpriteRenderer* ring, Vector3 restScale) {
    if (!ring) return;
    // Ends a tween still running, so that two do not pull the scale in different directions.
    // Targets derive from `restScale`, not the current scale, so repeated visits never add up.
    Tween::Kill(ring->transform());
    ring->color = Color(0, 1, 0, 0.7f);
    Tween::ToScale(ring->transform(), restScale * 1.1f, kSeconds);
}

void Rest(SpriteRenderer* ring, Vector3 restScale) {
    if (!ring) return;
    Tween::Kill(ring->transform());
    ring->color = Color(1, 1, 1, 0.7f);
    Tween::ToScale(ring->transform(), restScale, kSeconds);
}

}  // namespace StationRing
