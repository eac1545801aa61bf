#pragma once
// The characters a sphere query would name, worked out from a list of the characters instead of the
// physics broadphase. Every bot and the hero look for a target over the whole map (a radius of 10000)
// several times a frame; the physics query visits every collider of the map on the way and builds a list
// of them. A character is named through its controller, the one collider it keeps on the fighters' layer.
#include <cstddef>
#include <vector>

#include "platform/runtime/Layers.h"
#include "platform/runtime/Vector3.h"

class CharacterManager;

namespace CharacterRegistry {

// From CharacterManager::Awake; a destroyed character drops out by itself.
void Add(CharacterManager& character);

struct Found {
    // In the order the physics query reports their colliders (once per collider).
    const std::vector<CharacterManager*>& characters;
    // How many colliders the physics query reports.
    size_t colliders;
};

// The characters of the current world whose controllers a sphere (center, radius) over `mask` touches,
// as Physics::OverlapSphere with CharacterOfCollider would name them. It runs that query itself when the
// list cannot tell for sure: a controller at the sphere's edge, a trigger controller, or at most one
// controller inside (other colliders on the layer would change the count). The list stays valid until
// the next call.
Found Around(Vector3 center, float radius, LayerMask mask);

}  // namespace CharacterRegistry
