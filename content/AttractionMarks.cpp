/*
 * Creates the floor ring, time-left text and advert badge as child objects placed in their
 * parent's local space. Each function returns what it made so that the station can keep it and
 * update it; only the ring also changes the station itself, by adding a trigger collider to its
 * object.
 */
#include "content/AttractionMarks.h"

#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace AttractionMarks {

SpriteRenderer* FloorCircle(World& world, const char* name, Transform* parent, Vector3 spot, float radius,
                            Component& station) {
    GameObject* circleObject = world.CreateGameObject(name, parent);
    // Raised one unit so that the floor does not cover the ring; the trigger sphere stays centred
    // on spot itself.
    circleObject->transform()->SetLocalPosition(spot + Vector3(0, 1, 0));
    circleObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* circle = circleObject->AddComponent<SpriteRenderer>();
    circle->SetSprite("Ring");
    circle->color = Color(1, 1, 1, 0.7f);
    // Sizes the 100-pixel sprite to the ring's diameter: radius 80 gives 0.625 pixels per unit, so
    // 100 / 0.625 = 160 units across. A radius of 0 would divide by zero.
    circle->pixelsPerUnit = 100.0f / (2 * radius);
    auto* volume = station.gameObject()->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = radius;
    // The centre is in the station's local space while the ring was placed in parent's, so the two
    // coincide only if both spaces do.
    volume->center = spot;
    return circle;
}

WorldText* CooldownText(World& world, Transform* parent, Vector3 at) {
    GameObject* text = world.CreateGameObject("CooldownText", parent);
    text->transform()->SetLocalPosition(at);
    auto* left = text->AddComponent<WorldText>();
    left->fontSize = 44.0f;
    left->color = Color(1.0f, 0.95f, 0.7f);
    return left;
}

GameObject* AdvertBadge(World& world, const char* name, Transform* parent, Vector3 spot) {
    GameObject* badge = world.CreateGameObject(name, parent);
    badge->transform()->SetLocalPosition(spot + Vector3(0, 240, 0));
    auto* picture = badge->AddComponent<SpriteRenderer>();
    picture->SetSprite("AdvertBadge");
    picture->pixelsPerUnit = 100.0f / 70.0f;
    badge->SetActive(false);
    return badge;
}

}  // namespace AttractionMarks
