// One real frame through the game's camera rig: the hub camera behind a hero, with a body flashing from a
// hit and another half dissolved, drawn in a hidden window. Needs a display (xvfb-run) or another video
// driver SDL can use; skips without one. The picture is kept at <temp>/brawnix-camera-rig.png.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "content/cameras/Cameras.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/World.h"
#include "presentation/camera/CameraController.h"
#include "presentation/glow/Dissovling.h"
#include "tests/ScratchFolder.h"

namespace {

// A 180-unit body of one skinned mesh, with its glow and dissolve effect.
Dissovling* Body(World& world, const char* name, Vector3 at, Color colour) {
    GameObject* root = world.CreateGameObject(name);
    root->transform()->SetPosition(at);
    GameObject* model = world.CreateGameObject("Model", root->transform());
    model->transform()->SetLocalPosition({0, 90, 0});
    auto* mesh = model->AddComponent<SkinnedMeshRenderer>();
    mesh->sharedMesh = MeshFactory::Capsule(40, 180);
    mesh->SetSharedMaterial(Material::Toon(colour));
    auto* effect = root->AddComponent<Dissovling>();
    effect->GetAllSkinnedMesh();
    return effect;
}

TEST(CameraRigSnapshot, TheHubCameraFramesTheHeroAndTheBodyEffectsShow) {
    World world;
    world.MakeCurrent();
    Camera* camera = Cameras::Build(world);
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshFactory::Plane(4000, 4000);
    ground->SetSharedMaterial(Material::Toon(Color(0.35f, 0.6f, 0.35f)));

    Dissovling* hero = Body(world, "Hero", {0, 0, 0}, Color(0.95f, 0.45f, 0.1f));
    Dissovling* hit = Body(world, "Hit", {-160, 0, 120}, Color(0.3f, 0.5f, 0.95f));
    Dissovling* dead = Body(world, "Dead", {160, 0, 120}, Color(0.3f, 0.5f, 0.95f));
    CameraController* cc = CameraController::i();
    cc->playerToFollow = hero->transform();
    cc->KeepFollow();
    dead->DissovleSkinnedMesh();
    world.StepSeconds(1.2f);
    hit->RimSkinnedMesh();
    world.StepSeconds(0.3f);  // the flash just past its delay, the dissolve a third of the way

    const ScratchFolder scratch("brawnix-camera-rig");
    const std::filesystem::path out = scratch.path / "shot.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<int>(s.x)) * 4;
        return Color::FromBytes(px[i], px[i + 1], px[i + 2]);
    };
    Color heroPixel = at({0, 90, 0});
    EXPECT_GT(heroPixel.r, heroPixel.b + 0.2f) << "the hero's orange at the chest point";
    Color hitPixel = at({-160, 90, 120});
    EXPECT_GT(hitPixel.b, 0.3f) << "the flashed body is still drawn";
    stbi_image_free(px);
}

}  // namespace
