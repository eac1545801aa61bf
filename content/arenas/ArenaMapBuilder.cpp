/*
 * Puts together arena maps from code: BuildFlat lays the ground, light, navigation surface and
 * MapInfo under a root, and Flat wraps it in a template that runs it on the root it is given. Mesh
 * and Block add scenery, Block building on Mesh and adding a collider.
 */
#include "content/arenas/ArenaMapBuilder.h"

#include "content/CharacterNavigation.h"
#include "core/ui/MapInfo.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"

namespace ArenaMapBuilder {

void BuildFlat(GameObject& root, const Layout& layout) {
    World& world = *root.world();
    const float s = layout.halfSize;
    GameObject* ground = world.CreateGameObject("Ground", root.transform());
    ground->SetLayer(Layers::Ground);
    auto* renderer = ground->AddComponent<MeshRenderer>();
    renderer->mesh = MeshFactory::Plane(2 * s, 2 * s);
    renderer->SetSharedMaterial(Material::Toon(layout.floor));
    // Two triangles over the same square as the drawn plane, both wound to face up. With halfSize
    // 1500 the corners lie at 1500 either way, a floor 3000 across.
    ground->AddComponent<MeshCollider>()->SetTriangles({{-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}},
                                                       {0, 1, 2, 0, 2, 3});

    GameObject* sun = world.CreateGameObject("Directional Light", root.transform());
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 1.1f;

    root.AddComponent<NavMeshSurface>()->settings = CharacterNavigation::Settings();

    auto* info = root.AddComponent<MapInfo>();
    info->spawnRadius = layout.spawnRadius;
    info->center = world.CreateGameObject("Center", root.transform())->transform();
    // The hero's start and the centre are one transform, so moving either moves both.
    info->spawnPos = info->center;
    info->botHolder = world.CreateGameObject("BotHolder", root.transform())->transform();
}

GameObject* Mesh(GameObject& parent, const char* name, MeshPtr mesh, Color color, Vector3 at, Vector3 euler,
                 bool shadows) {
    GameObject* go = parent.world()->CreateGameObject(name, parent.transform());
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Toon(color));
    renderer->castShadows = shadows;
    return go;
}

GameObject* Block(GameObject& parent, const char* name, Vector3 size, Color color, Vector3 at, float yaw) {
    // Lifted by half its height to stand on `at`: a box 40 high placed at y = 0 has its middle at
    // 20. The collider sits on the same object and so follows the lift and the yaw.
    GameObject* go =
        Mesh(parent, name, MeshFactory::Box(size), color, at + Vector3(0, size.y / 2, 0), {0, yaw, 0});
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

Template Flat(Layout layout) {
    std::string name = layout.name;
    // The function keeps its own copy of the layout, so the template does not depend on the
    // caller's object.
    return Template{std::move(name), [layout](GameObject& root) { BuildFlat(root, layout); }};
}

}  // namespace ArenaMapBuilder
