#pragma once
// Arena map templates: a floor with its collider and navigation surface, a light of its own (the hub's
// goes dark with the hub), and MapInfo with the hero's start, the spawn area and the bot holder. The
// arenas instantiate them far above the hub.
#include <string>

#include "platform/render/Mesh.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"

class GameObject;

namespace ArenaMapBuilder {

struct Layout {
    std::string name;
    float halfSize = 1500.0f;  // half the floor's side
    // Bots spawn within this radius of the centre; at least 300 from it, so well above that.
    float spawnRadius = 1000.0f;
    Color floor = Color(0.5f, 0.5f, 0.5f);
};

// The floor, light, navigation surface and MapInfo of a flat square map under `root`; a map's own
// scenery goes on top of it.
void BuildFlat(GameObject& root, const Layout& layout);
// A template of just that.
Template Flat(Layout layout);

// Scenery: a toon-shaded mesh under `parent` at `at`, turned by `euler`.
GameObject* Mesh(GameObject& parent, const char* name, MeshPtr mesh, Color color, Vector3 at,
                 Vector3 euler = {}, bool shadows = true);
// A box that blocks walking: drawn, solid, and cut out of the navigation mesh; `at` is the middle of its
// foot.
GameObject* Block(GameObject& parent, const char* name, Vector3 size, Color color, Vector3 at, float yaw = 0);

}  // namespace ArenaMapBuilder
