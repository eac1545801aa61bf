#pragma once
// Marks the hub's attractions build alike in their own space: the ring on the floor the hero stands in
// to use the station, with the station's trigger volume, and over a station that cools down the time left
// and the advert badge.
#include "platform/runtime/Vector3.h"

class Component;
class GameObject;
class SpriteRenderer;
class Transform;
class World;
class WorldText;

namespace AttractionMarks {

// A ring of `radius` flat on the floor at `spot` under `parent`, and a trigger sphere of the same size
// there on `station`'s object.
SpriteRenderer* FloorCircle(World& world, const char* name, Transform* parent, Vector3 spot, float radius,
                            Component& station);
// The empty time-left text at `at`.
WorldText* CooldownText(World& world, Transform* parent, Vector3 at);
// The advert badge ("AdvertBadge" of AttractionSprites), hidden, 240 over the station's spot.
GameObject* AdvertBadge(World& world, const char* name, Transform* parent, Vector3 spot);

}  // namespace AttractionMarks
