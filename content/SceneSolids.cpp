/*
 * Makes one visible object in a single call: created under its parent, placed in the parent's
 * space and given a mesh renderer with a toon material. It adds no collider, so a caller wanting a
 * solid object adds one.
 */
#include "content/SceneSolids.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace SceneSolids {

GameObject* Solid(World& world, const std::string& name, Transform* parent, MeshPtr mesh, Color colour,
                  Vector3 position, Vector3 euler) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    if (euler != Vector3::zero()) go->transform()->SetLocalEulerAngles(euler);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Toon(colour));
    return go;
}

}  // namespace SceneSolids
