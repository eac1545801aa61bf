/*
 * Sets up a controlled place for hero tests: a flat floor at kHome, one hero, a camera and virtual
 * input. The order in SetUp matters, because AimCamera needs both hero and camera, and Reset needs
 * the hero to exist and the floor to be under it. The helpers convert between world positions and
 * offsets from kHome.
 */
#include "tests/game/hero/HeroFixture.h"

#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/PlayerInputSystem.h"
#include "content/characters/HeroTemplate.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/World.h"

void HeroFixture::SetUp() {
    game.Step(5.5f);
    World& world = game.world();
    world.MakeCurrent();
    GameObject* floor = world.CreateGameObject("TestFloor");
    floor->SetLayer(Layers::Ground);
    floor->transform()->SetPosition(kHome);
    auto* box = floor->AddComponent<BoxCollider>();
    box->size = Vector3(6000, 20, 6000);
    // Half the box's height below the origin, so its top lies at y = 0.
    box->center = Vector3(0, -10, 0);
    hero = world.FindObjectOfType<PlayerManager>();
    // Placed only when the booted scene has no hero, so that there are never two.
    if (!hero) hero = HeroTemplate::PlaceInGameScene(world, nullptr);
    ASSERT_NE(hero, nullptr);
    GameObject* eye = world.CreateGameObject("TestCamera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<Camera>();
    ASSERT_NE(GameManager::i, nullptr);
    GameManager::i->mainCamera = camera;
    AimCamera(0.0f);
    input = PlayerInputSystem::i();
    ASSERT_NE(input, nullptr);
    hands = std::make_unique<VirtualInput>(InputSystem::Of(world));
    game.StepFrames(3);
    Reset();
}

void HeroFixture::AimCamera(float yawDegrees) {
    camera->transform()->SetRotation(Quaternion::Euler(35.0f, yawDegrees, 0.0f));
    // kHome + HeroPosition() is the hero's world position; the camera backs off 800 units along
    // its own view.
    camera->transform()->SetPosition(kHome + HeroPosition() - camera->transform()->forward() * 800.0f);
}

void HeroFixture::Teleport(Vector3 relative) {
    hero->Teleport(kHome + relative);
}

void HeroFixture::Reset() {
    Teleport(Vector3::zero());
    hero->transform()->SetRotation(Quaternion::identity());
    game.StepFrames(1);
}

Vector3 HeroFixture::HeroPosition() const {
    return hero ? hero->transform()->position() - kHome : Vector3::zero();
}
