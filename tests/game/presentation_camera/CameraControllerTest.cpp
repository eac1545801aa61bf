/*
 * Drives the camera controller through switching between two virtual cameras, shaking them,
 * slowing time and following a hero. Most tests run in a started game whose rig is built if it has
 * none, and check the effects by stepping the clock to just before and just after each expected
 * change. Shakes act through the noise gains of both cameras, slow motion through the global time
 * scale and the physics step. The last test uses a bare world, to show that the controller is
 * created on demand and equipped by a later rig.
 */
#include <gtest/gtest.h>

#include "content/cameras/Cameras.h"
#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/World.h"
#include "presentation/camera/CameraController.h"
#include "tests/harness/GameHarness.h"

namespace {

// The game after its loading screen, with the camera rig running.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        // Until the game scene builds the rig itself.
        if (!game.world().FindObjectOfType<CameraController>(true)) Cameras::Build(game.world());
        game.StepFrames(1);
        cc = CameraController::i();
        ASSERT_NE(cc, nullptr);
        // Cam and the tests index both entries, so a shorter list has to stop here.
        ASSERT_EQ(cc->vcams.size(), 2u);
    }
    // The pause flag is static and outlives the fixture, so a test that left it set would hold up
    // the next one.
    void TearDown() override { GameManager::isPausing = false; }

    // The enum value is the index, so vcams has to be in the order of TypeCamera.
    VirtualCamera* Cam(TypeCamera type) { return cc->vcams[static_cast<size_t>(type)].get(); }
    // Every camera's noise carries these gains.
    void ExpectGains(float amplitude, float frequency) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(cc->perlinList.size(), 2u);
        for (auto& noise : cc->perlinList) {
            ASSERT_NE(noise.get(), nullptr);
            EXPECT_FLOAT_EQ(noise->amplitudeGain, amplitude);
            EXPECT_FLOAT_EQ(noise->frequencyGain, frequency);
        }
    }

    GameHarness game;
    CameraController* cc = nullptr;
};

TEST_F(CameraControllerTest, TheRigStartsOnTheHubCameraWithSilentNoiseOnBothCameras) {
    EXPECT_EQ(CameraController::i(), cc) << "the accessor finds the controller in the world";
    EXPECT_TRUE(Cam(TypeCamera::Idle)->gameObject()->activeSelf());
    EXPECT_FALSE(Cam(TypeCamera::Minigame)->gameObject()->activeSelf());
    for (size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(cc->perlinList[index].get(), cc->vcams[index]->noise()) << "one noise per camera, in order";
        EXPECT_FLOAT_EQ(cc->perlinList[index]->noiseProfile.frequency.x, cc->noiseSettings.frequency.x);
    }
    ExpectGains(0.0f, 0.0f);
}

TEST_F(CameraControllerTest, ChangeCamActivatesOnlyTheCameraOfTheType) {
    auto* brain = Camera::main()->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    CameraController::ChangeCam(TypeCamera::Minigame);
    // The brain picks its active camera while the world steps, so a frame has to pass before it is
    // asked.
    game.StepFrames(1);
    EXPECT_FALSE(Cam(TypeCamera::Idle)->gameObject()->activeSelf());
    EXPECT_TRUE(Cam(TypeCamera::Minigame)->gameObject()->activeSelf());
    EXPECT_EQ(brain->ActiveVirtualCamera(), Cam(TypeCamera::Minigame));

    CameraController::ChangeCam(TypeCamera::Idle);
    game.StepFrames(1);
    EXPECT_TRUE(Cam(TypeCamera::Idle)->gameObject()->activeSelf());
    EXPECT_FALSE(Cam(TypeCamera::Minigame)->gameObject()->activeSelf());
    EXPECT_EQ(brain->ActiveVirtualCamera(), Cam(TypeCamera::Idle));
}

TEST_F(CameraControllerTest, EachPresetShakesForItsDurationThenStops) {
    struct Case {
        TypeShake type;
        float duration, amplitude, frequency;
    };
    const Case cases[] = {
        {TypeShake::normalPunch, 0.1f, 2, 2},
        {TypeShake::powerPunch, 0.1f, 3, 3},
        {TypeShake::GroundSlam, 0.5f, 3, 2},
        {TypeShake::ChangeHand, 1.0f, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        cc->ShakeCamera(c.type);
        EXPECT_FLOAT_EQ(cc->shakeDuration, c.duration);
        ExpectGains(c.amplitude, c.frequency);
        // Looks 0.05 s before the end and 0.05 s after it: for the 0.5 s slam at 0.45 s and 0.55
        // s. The gains hold their full value until then instead of fading.
        game.Step(c.duration - 0.05f);
        ExpectGains(c.amplitude, c.frequency);
        game.Step(0.1f);
        ExpectGains(0.0f, 0.0f);
    }
}

TEST_F(CameraControllerTest, ASecondShakeReplacesTheFirstAndRestartsItsTime) {
    cc->ShakeCamera(TypeShake::GroundSlam);
    game.Step(0.3f);
    cc->ShakeCamera(TypeShake::powerPunch);
    EXPECT_FLOAT_EQ(cc->shakeDuration, 0.1f) << "the shorter shake's time, not what was left of the first";
    ExpectGains(3.0f, 3.0f);
    // This is 0.45 s after the first shake began, when its 0.5 s would still be running; silence
    // shows that its time was dropped.
    game.Step(0.15f);
    ExpectGains(0.0f, 0.0f);

    cc->ShakeCamera(TypeShake::normalPunch);
    game.Step(0.05f);
    cc->ShakeCamera(TypeShake::ChangeHand);
    EXPECT_FLOAT_EQ(cc->shakeDuration, 1.0f);
    ExpectGains(5.0f, 4.0f);
    // The first punch would have ended long before this, so gains still up show the new shake's
    // full second counting from its own start.
    game.Step(0.9f);
    ExpectGains(5.0f, 4.0f);
    game.Step(0.15f);
    ExpectGains(0.0f, 0.0f);
}

TEST_F(CameraControllerTest, AnUnknownShakeTypeLogsItsErrorAndLeavesTheShake) {
    cc->ShakeCamera(TypeShake::GroundSlam);
    // A value outside the presets: it is logged, and the running slam keeps both its time and its
    // gains.
    cc->ShakeCamera(static_cast<TypeShake>(7));
    EXPECT_EQ(game.log().Count("Shake type 7 is not implemented", LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(cc->shakeDuration, 0.5f);
    ExpectGains(3.0f, 2.0f);
}

TEST_F(CameraControllerTest, SlowMotionReturnsToFullSpeedInOnePointEightSecondsOfRealTime) {
    ASSERT_FALSE(GameManager::isPausing) << "nothing holds the game paused after the start";
    cc->TriggerTimeSlow();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    // The physics step shrinks with the time scale: 0.02 x 0.1 = 0.002.
    EXPECT_FLOAT_EQ(game.world().time.fixedDeltaTime, 0.002f);
    // The scale climbs by 0.5 per real second, from 0.1 to 1 in 1.8 s. After 1.7 s it is near
    // 0.95, and the next 0.15 s takes it past the end, where it stops at 1.
    game.Step(1.7f);
    EXPECT_GT(Time::timeScale(), 0.9f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    game.Step(0.15f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(game.world().time.fixedDeltaTime, 0.02f)
        << "the physics step comes back with the time scale, so it does not stay ten times as fine";
}

TEST_F(CameraControllerTest, SlowMotionHoldsWhileTheGameIsPaused) {
    cc->TriggerTimeSlow();
    GameManager::isPausing = true;
    // Longer than the whole 1.8 s recovery, so an unchanged scale shows that the pause holds it.
    game.Step(3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    GameManager::isPausing = false;
    // The recovery still needs its full 1.8 s, as none of it passed during the pause.
    game.Step(1.85f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // The settings panel stops the clock while paused; once closed the clock creeps back from 0.
    Time::SetTimeScale(0.0f);
    GameManager::isPausing = true;
    game.Step(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    GameManager::isPausing = false;
    game.Step(1.0f);
    // One second at 0.5 per second, starting from 0. The further 1.05 s would give 1.025, which is
    // held at 1.
    EXPECT_NEAR(Time::timeScale(), 0.5f, 0.01f);
    game.Step(1.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CameraControllerTest, StopFollowFreezesBothCamerasAndKeepFollowResumes) {
    GameObject* hero = game.world().CreateGameObject("Hero");
    hero->transform()->SetPosition({100, 0, 200});
    // KeepFollow hands this transform to both cameras, so it has to be set first.
    cc->playerToFollow = hero->transform();
    cc->KeepFollow();
    EXPECT_EQ(Cam(TypeCamera::Idle)->Follow(), hero->transform());
    EXPECT_EQ(Cam(TypeCamera::Minigame)->Follow(), hero->transform());
    game.Step(1.0f);
    VirtualCamera* hub = Cam(TypeCamera::Idle);
    // Worked out once, before the hero moves, so it also serves below as the place where the
    // released camera must stay.
    const Vector3 behind = hero->transform()->position() + hub->followOffset;
    EXPECT_NEAR((hub->transform()->position() - behind).magnitude(), 0.0f, 1.0f);
    // The main camera takes the hub camera's place and frames the hero's chest near the screen centre.
    const Vector3 chest =
        Camera::main()->WorldToViewportPoint(hero->transform()->position() + Vector3{0, 90, 0});
    // Viewport coordinates put the centre at 0.5, so the chest may be off by a twentieth of the
    // screen either way.
    EXPECT_NEAR(chest.x, 0.5f, 0.05f);
    EXPECT_NEAR(chest.y, 0.5f, 0.05f);
    EXPECT_GT(chest.z, 0.0f) << "in front of the camera";

    cc->StopFollow();
    EXPECT_EQ(Cam(TypeCamera::Idle)->Follow(), nullptr);
    EXPECT_EQ(Cam(TypeCamera::Minigame)->Follow(), nullptr);
    hero->transform()->SetPosition({100, -500, 200});  // falling out of the world
    game.Step(1.0f);
    EXPECT_NEAR((hub->transform()->position() - behind).magnitude(), 0.0f, 1.0f) << "the camera stays put";

    // With the hero at the origin, the camera's expected place is the follow offset alone.
    hero->transform()->SetPosition({0, 0, 0});
    cc->KeepFollow();
    game.Step(1.0f);
    EXPECT_NEAR((hub->transform()->position() - hub->followOffset).magnitude(), 0.0f, 1.0f);
}

TEST(CameraControllerAccess, AWorldWithoutOneGetsANewControllerOnce) {
    World world;
    // The static accessor looks in the current world, so this one has to be made current first.
    world.MakeCurrent();
    CameraController* made = CameraController::i();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "CameraController");
    EXPECT_EQ(CameraController::i(), made);
    // With no cameras the calls do nothing.
    made->ShakeCamera(TypeShake::powerPunch);
    made->StopFollow();
    CameraController::ChangeCam(TypeCamera::Minigame);
    world.Step(1.0f / 60.0f);
    // Counts the controllers after several static calls, each of which could have created another.
    EXPECT_EQ(world.FindObjectsOfType<CameraController>().size(), 1u);

    // The rig built afterwards equips that controller instead of adding a second one.
    Cameras::Build(world);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.FindObjectsOfType<CameraController>(true).size(), 1u);
    // The pointer taken before the rig was built stays valid, and its camera list is now filled.
    EXPECT_EQ(CameraController::i(), made);
    ASSERT_EQ(made->vcams.size(), 2u);
    made->ShakeCamera(TypeShake::powerPunch);
    // One shake call reaches the noise of both cameras, with the power punch's amplitude of 3.
    for (auto& cam : made->vcams) {
        ASSERT_NE(cam->noise(), nullptr);
        EXPECT_FLOAT_EQ(cam->noise()->amplitudeGain, 3.0f);
    }
}

}  // namespace
