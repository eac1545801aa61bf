#pragma once
// The booted game with the hero standing on a floor at the origin, a main camera, and hands on the
// keyboard, gamepad and screen.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/VirtualInput.h"
#include "tests/harness/GameHarness.h"

class Camera;
class PlayerInputSystem;
class PlayerManager;

class HeroFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The camera looks along `yawDegrees` (0: world +z), tilted down like the hub camera.
    void AimCamera(float yawDegrees);
    // Steps whole frames for `seconds` of game time.
    void Run(float seconds) { game.Step(seconds); }
    // Puts the hero back at the origin facing +z, at rest.
    void Reset();
    Vector3 HeroPosition() const;

    GameHarness game;
    PlayerManager* hero = nullptr;
    PlayerInputSystem* input = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<VirtualInput> hands;
};
