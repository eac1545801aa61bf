/*
 * Gives the skin tests a booted game, undressed skeletons to build characters on, and helpers that
 * read a part's bones, position and log messages. SetUp must have run before skins is used. The
 * helpers look at the meshes below a part, so they work for any of the body parts.
 */
#include "tests/game/skins/SkinFixture.h"

#include "content/characters/CharacterWorldScale.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/World.h"

void SkinFixture::SetUp() {
    // The game needs this time to get through its start before the skin tables are looked up.
    game.Step(5.5f);
    skins = SkinController::i(&game.world());
    ASSERT_NE(skins, nullptr);
    ASSERT_FALSE(skins->skin.brawnixBody.empty());
}

Skeleton* SkinFixture::NewSkeleton() {
    World& world = game.world();
    GameObject* root = world.CreateGameObject("Dummy");
    root->transform()->SetPosition(Vector3(500.0f, 0.0f, 500.0f));
    GameObject* model = world.CreateGameObject("Model", root->transform());
    // The scale sits on the child, so a test can move the root in plain world units.
    model->transform()->SetLocalScale(Vector3::one() * CharacterWorldScale::kModelScale);
    auto* skeleton = model->AddComponent<Skeleton>();
    skeleton->Build();
    return skeleton;
}

std::set<std::string> SkinFixture::BoneNames(GameObject* part) {
    std::set<std::string> names;
    for (SkinnedMeshRenderer* mesh : part->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        for (const std::string& name : mesh->boneNames())
            names.insert(name);
    return names;
}

bool SkinFixture::OnSkeleton(GameObject* part, Skeleton& skeleton) {
    auto meshes = part->GetComponentsInChildren<SkinnedMeshRenderer>(true);
    // A part without meshes must fail here, as the loop below would otherwise accept it without
    // comparing anything.
    if (meshes.empty()) return false;
    for (SkinnedMeshRenderer* mesh : meshes) {
        const auto bones = mesh->bones();
        for (size_t b = 0; b < bones.size(); ++b)
            if (!bones[b] || bones[b] != skeleton.FindBone(mesh->boneNames()[b])) return false;
    }
    return true;
}

std::set<std::string> SkinFixture::ShapeBones(const BodyPartModel& part) {
    std::set<std::string> names;
    for (const BodyShape& shape : part.shapes)
        names.insert(shape.bone);
    return names;
}

// Baked vertices are in the space of their mesh, so they go through its matrix before they are
// averaged. Vertices at x 0 and 2 give a centre at x 1. A part without vertices skips the division
// by zero.
Vector3 SkinFixture::Centre(GameObject* part) {
    Vector3 sum;
    int count = 0;
    for (SkinnedMeshRenderer* mesh : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        Mesh baked;
        mesh->BakeMesh(baked);
        const Matrix4x4 toWorld = mesh->transform()->localToWorldMatrix();
        for (const Vector3& v : baked.vertices) {
            sum += toWorld.MultiplyPoint3x4(v);
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : sum;
}

bool SkinFixture::Logged(std::string_view text) {
    return game.log().Contains(text, LogLevel::Warning);
}
