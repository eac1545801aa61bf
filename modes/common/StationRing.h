#pragma once
// The ring on the floor of a hub attraction (the punching machine, the lucky wheel): the hero stepping in
// turns it green and a tenth larger, stepping out or being served puts it back.
#include "platform/runtime/Vector3.h"

class Collider;
class PlayerManager;
class SpriteRenderer;

namespace StationRing {

// The hero behind a trigger contact, or null for anything else.
PlayerManager* HeroOf(Collider* other);
// Green and grown from `restScale`; nothing without a ring.
void Highlight(SpriteRenderer* ring, Vector3 restScale);
// White and back at `restScale`; nothing without a ring.
void Rest(SpriteRenderer* ring, Vector3 restScale);

}  // namespace StationRing
