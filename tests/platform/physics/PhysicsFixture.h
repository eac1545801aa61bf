/*
 * Gives each test its own world with a physics system, and helpers that place colliders and
 * advance time. The world is made current in the constructor, because the static Physics queries
 * take no world argument. Objects are positioned before a collider is added to them, while shape
 * values such as size are set afterwards.
 */
#pragma once
// A world with a physics system and helpers to place colliders.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/World.h"

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : physics(PhysicsSystem::Of(world)) { world.MakeCurrent(); }

    GameObject* Object(const std::string& name, Vector3 position, int layer = Layers::Default,
                       const std::string& tag = "Untagged") {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        go->SetTag(tag);
        return go;
    }
    BoxCollider* Box(const std::string& name, Vector3 center, Vector3 size, int layer = Layers::Default,
                     Quaternion rotation = Quaternion::identity()) {
        GameObject* go = Object(name, center, layer);
        go->transform()->SetRotation(rotation);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 center, float radius,
                           int layer = Layers::Default) {
        auto* s = Object(name, center, layer)->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    // A floor whose top is at y = 0.
    BoxCollider* Floor(float halfSize = 20.0f) {
        // The box is 1 thick and centred at -0.5; the default halfSize puts its edges at 20 on x
        // and z.
        return Box("Floor", {0, -0.5f, 0}, {2 * halfSize, 1, 2 * halfSize}, Layers::Ground);
    }
    // One frame that holds exactly one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(world.time.fixedDeltaTime);
    }

    // Must stay declared before physics: members are initialised in this order, and the reference
    // is obtained from this world.
    World world;
    PhysicsSystem& physics;
};
