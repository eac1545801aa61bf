#include "combat/skins/PartModelFactory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/animation/Skeleton.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace PartModelFactory {

namespace {
// Round shapes at three levels of detail: full, low (a body small on screen) and shadow (the shadow map).
enum class Detail { Full, Low, Shadow };

// Segments around a round shape of this radius (metres): full detail 16; the coarser levels as few as keep
// the outline within a tolerance of the true circle (0.75 cm, under a pixel at the arenas' zoom; 2 cm in
// the shadow map, under a texel), so thin limbs and strands get fewer than heads.
int SegmentsOf(float radius, Detail detail) {
    if (detail == Detail::Full) return 16;
    const bool low = detail == Detail::Low;
    const float tolerance = low ? 0.0075f : 0.02f;
    const int most = low ? 10 : 6, fewest = low ? 5 : 4;
    if (radius <= tolerance) return fewest;
    const float step = std::acos(1.0f - tolerance / radius);  // the widest angle a side may span
    return std::clamp(static_cast<int>(std::ceil(3.14159265f / step)), fewest, most);
}

MeshPtr MeshOf(const BodyShape& s, Detail detail = Detail::Full) {
    const Vector3 z = s.size;
    const float radius = 0.5f * (s.shape == "sphere" ? std::max({z.x, z.y, z.z}) : std::max(z.x, z.z));
    const int segments = SegmentsOf(radius, detail);
    if (s.shape == "box") return MeshFactory::Box(z);
    if (s.shape == "sphere") return MeshFactory::Sphere(0.5f, segments, std::max(3, segments * 3 / 4));
    if (s.shape == "capsule")
        return MeshFactory::Capsule(0.5f * z.x, std::max(z.y, z.x), segments, std::max(2, segments * 3 / 8));
    if (s.shape == "cylinder") return MeshFactory::Cylinder(0.5f * z.x, z.y, segments);
    // A flat ring has no inside, so the shadow map (which keeps back faces) would lose it: a thin tube.
    if (s.shape == "ring")
        return MeshFactory::Ring(0.35f * z.x, 0.5f * z.x,
                                 detail == Detail::Shadow ? std::max(z.y, 0.01f) : z.y, segments * 3 / 2);
    return nullptr;
}

// A part's meshes at each level of detail, every vertex weighted to its shape's bone.
struct DetailMeshes {
    MeshPtr full = std::make_shared<Mesh>(), low = std::make_shared<Mesh>(),
            shadow = std::make_shared<Mesh>();
    explicit DetailMeshes(const std::string& name) { full->name = low->name = shadow->name = name; }
};

// Round shapes are made at unit or x-sized dimensions; scale supplies the rest.
Vector3 ScaleOf(const BodyShape& s) {
    const Vector3 z = s.size;
    if (s.shape == "sphere") return z;
    if (s.shape == "capsule" || s.shape == "cylinder" || s.shape == "ring")
        return Vector3(1.0f, 1.0f, z.x > 0.0f ? z.z / z.x : 1.0f);
    return Vector3::one();
}

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Appends one shape to mesh, every vertex weighted wholly to bone index `bone`.
void AppendShape(Mesh& mesh, const Mesh& shapeMesh, const BodyShape& shape, int bone) {
    const Matrix4x4 place = Matrix4x4::TRS(shape.position, Quaternion::Euler(shape.rotation), ScaleOf(shape));
    const size_t first = mesh.vertices.size();
    mesh.Append(shapeMesh, place);
    BoneWeight w;
    w.boneIndex = {bone, 0, 0, 0};
    w.weight = {1, 0, 0, 0};
    mesh.boneWeights.resize(first, w);
    mesh.boneWeights.resize(mesh.vertices.size(), w);
}

void AppendShape(DetailMeshes& meshes, const BodyShape& shape, int bone) {
    AppendShape(*meshes.full, *MeshOf(shape), shape, bone);
    AppendShape(*meshes.low, *MeshOf(shape, Detail::Low), shape, bone);
    AppendShape(*meshes.shadow, *MeshOf(shape, Detail::Shadow), shape, bone);
}

void Give(SkinnedMeshRenderer& renderer, const DetailMeshes& meshes, size_t boneCount) {
    for (const MeshPtr& m : {meshes.full, meshes.low, meshes.shadow})
        m->bindposes.assign(boneCount, Matrix4x4::identity());
    renderer.sharedMesh = meshes.full;
    renderer.SetLowDetailMeshes(meshes.low, meshes.shadow);
}

MaterialPtr MaterialOf(const BodyShape& shape) {
    auto material = Material::Toon(shape.color);
    material->transparent = shape.color.a < 1.0f;
    if (shape.emission) material->SetColor("_RimColor", *shape.emission);
    return material;
}

void LogShape(const BodyPartModel& part, const BodyShape& shape) {
    Log::Error("[skins] bodies.json: part \"{}\": unknown shape \"{}\"", part.name, shape.shape);
}
}  // namespace

GameObject* Instantiate(World& world, const BodyPartModel& part, Transform* parent) {
    GameObject* root = world.CreateGameObject(part.name, parent);
    GameObject* armature = world.CreateGameObject("Armature", root->transform());
    std::map<std::string, Transform*> placeholders;
    auto placeholder = [&](const std::string& bone) {
        auto [it, added] = placeholders.try_emplace(bone, nullptr);
        if (added) it->second = world.CreateGameObject(bone, armature->transform())->transform();
        return it->second;
    };

    // One mesh per colour, in the order colours first appear.
    std::vector<const BodyShape*> remaining;
    for (const BodyShape& shape : part.shapes) {
        if (MeshOf(shape))
            remaining.push_back(&shape);
        else
            LogShape(part, shape);
    }
    while (!remaining.empty()) {
        const Color color = remaining.front()->color;
        DetailMeshes meshes(part.name);
        std::vector<Transform*> bones;
        std::vector<const BodyShape*> later;
        for (const BodyShape* shape : remaining) {
            if (!SameColor(shape->color, color)) {
                later.push_back(shape);
                continue;
            }
            Transform* bone = placeholder(shape->bone);
            auto found = std::find(bones.begin(), bones.end(), bone);
            const int index = static_cast<int>(found - bones.begin());
            if (found == bones.end()) bones.push_back(bone);
            AppendShape(meshes, *shape, index);
        }
        GameObject* go = world.CreateGameObject(part.name, root->transform());
        auto* renderer = go->AddComponent<SkinnedMeshRenderer>();
        Give(*renderer, meshes, bones.size());
        renderer->SetBones(bones);
        renderer->SetSharedMaterial(MaterialOf(*remaining.front()));
        renderer->updateWhenOffscreen = true;
        remaining = std::move(later);
    }
    return root;
}

SkinnedMeshRenderer* BuildBase(Skeleton& skeleton, const BodyPartModel& part) {
    World* world = skeleton.world();
    DetailMeshes meshes(part.name);
    MaterialPtr material;
    for (const BodyShape& shape : part.shapes) {
        MeshPtr shapeMesh = MeshOf(shape);
        const int bone = Skeleton::HumanoidBoneIndex(shape.bone);
        if (!shapeMesh || bone < 0) {
            if (!shapeMesh)
                LogShape(part, shape);
            else
                Log::Error("[skins] part \"{}\": unknown bone \"{}\"", part.name, shape.bone);
            continue;
        }
        AppendShape(meshes, shape, bone);
        if (!material) material = MaterialOf(shape);
    }
    const std::vector<Transform*>& bones = skeleton.bones();
    GameObject* go = world->CreateGameObject(part.name, skeleton.transform());
    go->SetLayer(skeleton.gameObject()->layer());
    auto* renderer = go->AddComponent<SkinnedMeshRenderer>();
    Give(*renderer, meshes, bones.size());
    renderer->SetBones(bones);
    renderer->rootBone = skeleton.FindBone("Hips");
    renderer->SetSharedMaterial(material ? material : Material::Toon());
    renderer->updateWhenOffscreen = true;
    return renderer;
}

}  // namespace PartModelFactory
