/*
 * Checks that a camera's projections invert each other, that Camera::main picks the right object,
 * and that a brain component drives the real camera from virtual ones. One fixture builds a world
 * with a tagged camera; the second adds the brain, a hero and two virtual cameras, of which one
 * starts inactive. Tests change the virtual cameras or the hero, step the world, then read the
 * real camera's transform. A change therefore shows up only after a step.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/World.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraFixture : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        // The expected centre of (270, 480) below is half of this size, so the two must change
        // together.
        RenderSystem::Of(world)->SetScreenSize(540, 960);
        GameObject* go = world.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
};

TEST_F(CameraFixture, WorldToScreenAndBackAgree) {
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->SetEulerAngles({45, 0, 0});
    // Straight ahead lands in the centre at its distance.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7;
    ExpectNear(cam->WorldToScreenPoint(ahead), {270, 480, 7});
    // Right and up in the world are right and up on the screen.
    Vector3 right = cam->WorldToScreenPoint(ahead + cam->transform()->right());
    Vector3 up = cam->WorldToScreenPoint(ahead + cam->transform()->up());
    EXPECT_GT(right.x, 270);
    EXPECT_GT(up.y, 480);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // All three points lie in front of the camera. The origin, for instance, is offset by (0,
        // -10, 10), about 14.1 units along the view direction.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 1, 2}, Vector3{-4, 2, 5}}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-2f);
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            Vector3 toP = p - ray.origin;
            // The ray through the point's pixel passes through the point.
            ExpectNear(Vector3::Cross(ray.direction, toP.normalized()), {}, 1e-3f);
            // The cross product also vanishes for opposite directions, so this rules out a ray
            // pointing away from the point.
            EXPECT_GT(Vector3::Dot(ray.direction, toP), 0);
        }
    }
}

TEST_F(CameraFixture, MainIsTheTaggedCamera) {
    GameObject* other = world.CreateGameObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // With the tagged camera inactive, main() falls back to an active camera that has no such tag.
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
}

struct RigFixture : CameraFixture {
    CameraBrain* brain = nullptr;
    VirtualCamera* hub = nullptr;
    VirtualCamera* arena = nullptr;
    GameObject* hero = nullptr;
    void SetUp() override {
        // The base set-up has to run first, because it creates the camera that receives the brain.
        CameraFixture::SetUp();
        brain = cam->gameObject()->AddComponent<CameraBrain>();
        hero = world.CreateGameObject("Hero");
        hub = world.CreateGameObject("CM Hub")->AddComponent<VirtualCamera>();
        arena = world.CreateGameObject("CM Arena")->AddComponent<VirtualCamera>();
        hub->SetFollow(hero->transform());
        hub->followOffset = {0, 10, -8};
        arena->transform()->SetPosition({100, 50, 100});
        arena->gameObject()->SetActive(false);
    }
};

TEST_F(RigFixture, TheLiveCameraFollowsAndSwitchingBlends) {
    hero->transform()->SetPosition({5, 0, 5});
    world.Step(1.0f / 60);
    EXPECT_EQ(brain->ActiveVirtualCamera(), hub);
    // Hero (5, 0, 5) plus offset (0, 10, -8) gives (5, 10, -3). The first live camera is taken at
    // once, without a blend.
    ExpectNear(cam->transform()->position(), {5, 10, -3});
    // Activating the other one (same priority, more recent) blends over the default time.
    arena->gameObject()->SetActive(true);
    hub->gameObject()->SetActive(false);
    world.Step(0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), arena);
    EXPECT_TRUE(brain->IsBlending());
    float partway = Vector3::Distance(cam->transform()->position(), {100, 50, 100});
    // The blend starts about 146 units from the arena camera, so after 0.25 s the camera must
    // still be clearly short of it.
    EXPECT_GT(partway, 1.0f);
    // Together with the earlier step this makes 1.75 s, which has to outlast the default blend.
    world.StepSeconds(1.5f);
    ExpectNear(cam->transform()->position(), {100, 50, 100});
    // Priority beats recency.
    hub->gameObject()->SetActive(true);
    arena->priority = 20;
    world.Step(1.0f / 60);
    EXPECT_EQ(brain->ActiveVirtualCamera(), arena);
}

TEST_F(RigFixture, NoiseGainsShakeTheCameraAndZeroGainsStopIt) {
    auto* noise = hub->gameObject()->AddComponent<CameraNoise>();
    world.Step(1.0f / 60);
    // Taken with the noise component attached but its gains untouched. The later comparison with
    // zero gains therefore also needs the default gains to leave the camera unmoved.
    Vector3 rest = cam->transform()->position();
    noise->amplitudeGain = 3;
    noise->frequencyGain = 3;
    float maxOffset = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60);
        // The largest offset is kept because the noise may pass close to zero in any single frame.
        maxOffset = std::max(maxOffset, Vector3::Distance(cam->transform()->position(), rest));
    }
    EXPECT_GT(maxOffset, 0.01f);
    EXPECT_LT(maxOffset, 3 * noise->noiseProfile.positionAmplitude.magnitude() + 1e-3f);
    noise->amplitudeGain = 0;
    noise->frequencyGain = 0;
    world.Step(1.0f / 60);
    ExpectNear(cam->transform()->position(), rest);
    // Clearing the follow target leaves the camera where it was.
    hub->SetFollow(nullptr);
    // If the hero were still followed, the camera would move to (50, 10, -8).
    hero->transform()->SetPosition({50, 0, 0});
    world.Step(1.0f / 60);
    ExpectNear(cam->transform()->position(), rest);
}

}  // namespace
