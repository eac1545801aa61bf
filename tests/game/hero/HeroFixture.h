#pragma once
// The booted game with the hero on a test floor of its own, far from the hub's walls and markers, a
// camera to walk relative to, and hands on the keyboard, gamepad and screen. Positions are read and
// written relative to that floor's centre, kHome.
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
    static constexpr Vector3 kHome{20000.0f, 0.0f, 0.0f};
    // Puts the hero back at kHome facing +z, at rest.
    void Reset();
    // Relative to kHome.
    Vector3 HeroPosition() const;
    void Teleport(Vector3 relative);

    GameHarness game;
    PlayerManager* hero = nullptr;
    PlayerInputSystem* input = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<VirtualInput> hands;
};
