#pragma once
// The character a collider belongs to (on the character's object or under it), or null: what
// GetComponentInParent<CharacterManager>() answers, remembered per collider. A crowd's searches ask it
// for every fighter's collider on every step, and the walk up tries a cast on each component on the way.
class CharacterManager;
class Collider;

namespace CharacterOfCollider {
CharacterManager* Of(Collider* collider);
}
