#include "content/characters/BodyPartBuilder.h"

#include <algorithm>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"
#include "progression/skins/PartModelFactory.h"

namespace BodyPartBuilder {

namespace {
MeshPtr MeshOf(const BodyShape& s) {
    const Vector3 z = s.size;
    if (s.shape == "box") return MeshFactory::Box(z);
    if (s.shape == "sphere") return MeshFactory::Sphere(0.5f, 16, 12);
    if (s.shape == "capsule") return MeshFactory::Capsule(0.5f * z.x, std::max(z.y, z.x), 16, 6);
    if (s.shape == "cylinder") return MeshFactory::Cylinder(0.5f * z.x, z.y, 16);
    if (s.shape == "ring") return MeshFactory::Ring(0.35f * z.x, 0.5f * z.x, z.y, 24);
    return nullptr;
}

// Round shapes are made at unit or x-sized dimensions; scale supplies the rest.
Vector3 ScaleOf(const BodyShape& s) {
    const Vector3 z = s.size;
    if (s.shape == "sphere") return z;
    if (s.shape == "capsule" || s.shape == "cylinder" || s.shape == "ring")
        return Vector3(1.0f, 1.0f, z.x > 0.0f ? z.z / z.x : 1.0f);
    return Vector3::one();
}
}  // namespace

std::vector<GameObject*> Attach(Skeleton& skeleton, const BodyPartModel& part) {
    std::vector<GameObject*> made;
    World* world = skeleton.world();
    for (const BodyShape& shape : part.shapes) {
        Transform* bone = skeleton.FindBone(shape.bone);
        MeshPtr mesh = MeshOf(shape);
        if (!bone || !mesh) {
            Log::Error(
                "[characters] part \"" + part.name + "\": " +
                (!bone ? "unknown bone \"" + shape.bone + "\"" : "unknown shape \"" + shape.shape + "\""));
            continue;
        }
        GameObject* go = world->CreateGameObject(part.name, bone);
        go->SetLayer(skeleton.gameObject()->layer());
        Transform* t = go->transform();
        t->SetLocalPosition(shape.position);
        t->SetLocalRotation(Quaternion::Euler(shape.rotation));
        t->SetLocalScale(ScaleOf(shape));
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        auto material = Material::Toon(shape.color);
        if (shape.emission) material->SetColor("_RimColor", *shape.emission);
        renderer->SetSharedMaterial(material);
        made.push_back(go);
    }
    return made;
}

void LinkBody(Skeleton& skeleton, CharacterSkinManager& manager) {
    skeleton.Build();
    GameObject* model = skeleton.gameObject();
    manager.baseSkinned = PartModelFactory::BuildBase(skeleton, BareBody());
    GameObject* holder = skeleton.world()->CreateGameObject("SkinHolder", skeleton.transform());
    holder->SetLayer(model->layer());
    manager.skinHolder = holder->transform();
    manager.dissovling = model->GetComponent<Dissovling>();
    if (!manager.dissovling) manager.dissovling = model->AddComponent<Dissovling>();
    manager.headPos = skeleton.FindBone("Head");
    manager.resourcePos = skeleton.FindBone("Chest");
}

BodyPartModel BareBody() {
    const Color skin = Color(0.96f, 0.78f, 0.62f, 1.0f);
    BodyPartModel bare;
    bare.name = "Bare";
    auto add = [&](const char* shape, const char* bone, Vector3 position, Vector3 size, Vector3 rotation) {
        bare.shapes.push_back(BodyShape{shape, bone, position, size, rotation, skin, std::nullopt});
    };
    add("sphere", "Head", {0.0f, 0.03f, 0.01f}, {0.28f, 0.3f, 0.29f}, {});
    add("capsule", "Neck", {0.0f, 0.05f, 0.0f}, {0.1f, 0.14f, 0.1f}, {});
    add("capsule", "LeftUpperArm", {-0.14f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}, {0.0f, 0.0f, 90.0f});
    add("capsule", "RightUpperArm", {0.14f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}, {0.0f, 0.0f, 90.0f});
    add("capsule", "LeftLowerLeg", {0.0f, -0.21f, 0.0f}, {0.11f, 0.44f, 0.11f}, {});
    add("capsule", "RightLowerLeg", {0.0f, -0.21f, 0.0f}, {0.11f, 0.44f, 0.11f}, {});
    return bare;
}

}  // namespace BodyPartBuilder
