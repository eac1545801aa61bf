#include "content/training/StationModels.h"

#include <algorithm>
#include <string>

#include "content/SceneSolids.h"
#include "content/training/StationAnimations.h"
#include "content/training/WeightLooks.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace StationModels {

namespace {

const Color kSteel{0.3f, 0.31f, 0.35f};
const Color kDarkSteel{0.16f, 0.16f, 0.19f};
const Color kGold{1.0f, 0.78f, 0.2f};
const Color kLeather{0.72f, 0.14f, 0.12f};
const Color kWood{0.72f, 0.52f, 0.32f};

// Where the hero's chest is while training on the spot (z 140), and where the target stands.
constexpr float kBagZ = 60.0f;
constexpr float kDummyZ = -120.0f;
constexpr float kBarHeight = 135.0f;

using SceneSolids::Solid;

GameObject* Empty(World& world, const std::string& name, Transform* parent, Vector3 position) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// A bar that stops the hero walking through a post or a machine.
void Block(GameObject* go, Vector3 size, Vector3 centre = {}) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = centre;
}

Color KindColour(TypeTrainZone kind) {
    switch (kind) {
        case TypeTrainZone::Arms:
            return Color(0.9f, 0.4f, 0.15f);
        case TypeTrainZone::Magic:
            return Color(0.5f, 0.32f, 0.85f);
        case TypeTrainZone::Body:
            return Color(0.25f, 0.65f, 0.2f);
    }
    return Color::white();
}

void BuildMat(World& world, Transform* root, TypeTrainZone kind, bool vip) {
    const Vector3 mat = vip ? Vector3(300, 6, 420) : Vector3(250, 4, 380);
    if (vip)
        Solid(world, "GoldRim", root, MeshFactory::RoundedBox({mat.x + 30, 4, mat.z + 30}, 10), kGold,
              {0, 2, 30});
    Solid(world, "Mat", root, MeshFactory::RoundedBox(mat, 8), KindColour(kind).WithAlpha(1.0f),
          {0, vip ? 5.0f : 2.0f, 30});
    // The training spot: a ring on the mat where the hero stands.
    Solid(world, "Spot", root, MeshFactory::Ring(38, 48), vip ? kGold : Color(1, 1, 1, 1),
          {0, vip ? 9.0f : 5.0f, 140});
}

void BuildSign(World& world, Transform* root, TypeTrainZone kind) {
    GameObject* sign = Empty(world, "VipSign", root, {0, 0, -190});
    for (float x : {-120.0f, 120.0f})
        Block(Solid(world, "Post", sign->transform(), MeshFactory::Cylinder(7, 330), kDarkSteel, {x, 165, 0}),
              {14, 330, 14});
    Solid(world, "Board", sign->transform(), MeshFactory::RoundedBox({280, 110, 14}, 10), kGold, {0, 330, 0});
    Solid(world, "Face", sign->transform(), MeshFactory::RoundedBox({250, 84, 6}, 8), KindColour(kind),
          {0, 330, 9});
    Solid(world, "Star", sign->transform(), MeshFactory::Sphere(26, 12, 8), Color(1, 0.95f, 0.6f),
          {0, 405, 0});
    GameObject* words = Empty(world, "Text", sign->transform(), {0, 330, 16});
    auto* text = words->AddComponent<WorldText>();
    text->text = "VIP";
    text->fontSize = 70.0f;
    text->color = kGold;
}

// The bag for weight row `id`: larger and in the row's colour further down the table.
GameObject* Bag(World& world, Transform* swing, int id) {
    const float g = WeightLooks::Growth(id);
    const float radius = 27.0f + 9.0f * g;
    const float height = 115.0f + 30.0f * g;
    const Color colour = id == 0 ? kLeather : WeightLooks::TierColour(id);
    GameObject* bag = Empty(world, "Bag" + std::to_string(id), swing, {0, 0, 0});
    Solid(world, "Body", bag->transform(), MeshFactory::Capsule(radius, height, 16, 4), colour,
          {0, -55 - height / 2, 0});
    Solid(world, "Band", bag->transform(), MeshFactory::Cylinder(radius + 1.5f, 10), kDarkSteel, {0, -62, 0});
    Solid(world, "Band", bag->transform(), MeshFactory::Cylinder(radius + 1.5f, 8), kDarkSteel,
          {0, -55 - height + 28, 0});
    return bag;
}

Animator* BuildArms(World& world, Transform* root, Parts& parts, int rows) {
    // A gallows stand: one post behind the bag and an arm reaching over it, so nothing stands between the
    // bag, the hero and the camera at the side.
    GameObject* stand = Empty(world, "Stand", root, {0, 0, kBagZ});
    Block(Solid(world, "Post", stand->transform(), MeshFactory::Cylinder(8, 290), kSteel, {0, 145, -100}),
          {16, 290, 16});
    Solid(world, "Foot", stand->transform(), MeshFactory::RoundedBox({120, 12, 120}, 5), kDarkSteel,
          {0, 6, -100});
    Solid(world, "Arm", stand->transform(), MeshFactory::RoundedBox({16, 16, 118}, 4), kSteel, {0, 282, -45});
    Solid(world, "Brace", stand->transform(), MeshFactory::RoundedBox({10, 10, 70}, 3), kSteel, {0, 250, -75},
          {-40, 0, 0});
    GameObject* target = Empty(world, "Target", stand->transform(), {0, 274, 0});
    GameObject* swing = Empty(world, StationAnimations::kBagPivot, target->transform(), {0, 0, 0});
    Solid(world, "Chain", swing->transform(), MeshFactory::Cylinder(2.5f, 55), kDarkSteel, {0, -27, 0});
    for (int id = 0; id < rows; ++id)
        parts.weights.push_back(Bag(world, swing->transform(), id));
    parts.lookAt = target->transform();
    return target->AddComponent<Animator>(StationAnimations::Bag());
}

// The dummy for weight row `id`: a padded body in the row's colour with a target on its chest.
GameObject* Dummy(World& world, Transform* wobble, int id) {
    const float g = WeightLooks::Growth(id);
    const float width = 34.0f + 8.0f * g;
    const Color colour = id == 0 ? kWood : WeightLooks::TierColour(id);
    GameObject* dummy = Empty(world, "Dummy" + std::to_string(id), wobble, {0, 0, 0});
    Transform* t = dummy->transform();
    GameObject* body = Solid(world, "Body", t, MeshFactory::Capsule(width, 120, 16, 4), colour, {0, 150, 0});
    Block(body, {width * 2, 130, width * 2});
    Solid(world, "Head", t, MeshFactory::Sphere(24 + 4 * g, 16, 10), colour, {0, 232 + 6 * g, 0});
    Solid(world, "Arms", t, MeshFactory::Capsule(9, 150 + 30 * g, 12, 3), colour, {0, 175, 0}, {0, 0, 90});
    // Rings of the target, facing the hero.
    const float rings[] = {26, 18, 10};
    const Color ringColours[] = {Color(0.95f, 0.15f, 0.15f), Color::white(), Color(0.95f, 0.15f, 0.15f)};
    for (int k = 0; k < 3; ++k)
        Solid(world, "Ring", t, MeshFactory::Cylinder(rings[k], 3), ringColours[k],
              {0, 155, width - 2 + 2.0f * static_cast<float>(k)}, {90, 0, 0});
    return dummy;
}

Animator* BuildMagic(World& world, Transform* root, Parts& parts, int rows) {
    GameObject* target = Empty(world, "Target", root, {0, 0, kDummyZ});
    Solid(world, "Base", target->transform(), MeshFactory::Cylinder(48, 14), kDarkSteel, {0, 7, 0});
    GameObject* wobble = Empty(world, StationAnimations::kDummyPivot, target->transform(), {0, 14, 0});
    Solid(world, "Pole", wobble->transform(), MeshFactory::Cylinder(8, 100), kSteel, {0, 50, 0});
    for (int id = 0; id < rows; ++id)
        parts.weights.push_back(Dummy(world, wobble->transform(), id));
    // A rune circle where the hero casts.
    Solid(world, "Rune", root, MeshFactory::Ring(55, 62), Color(0.75f, 0.55f, 1.0f), {0, 6, 140});
    parts.lookAt = target->transform();
    return target->AddComponent<Animator>(StationAnimations::Dummy());
}

// The barbell of weight row `id`: one to three plates a side, larger and in the row's colour.
GameObject* Barbell(World& world, Transform* holder, int id) {
    const float g = WeightLooks::Growth(id);
    const Color colour = WeightLooks::TierColour(id);
    GameObject* bar = Empty(world, "Barbell" + std::to_string(id), holder, {0, 0, 0});
    Transform* t = bar->transform();
    Solid(world, "Bar", t, MeshFactory::Cylinder(3, 160), kSteel, {0, 0, 0}, {0, 0, 90});
    const int plates = 1 + std::min(2, id / 3);
    const float radius = 16.0f + 14.0f * g;
    for (int k = 0; k < plates; ++k) {
        const float x = 52.0f + 9.0f * static_cast<float>(k);
        const float r = radius * (1.0f - 0.15f * static_cast<float>(k));
        for (float side : {-1.0f, 1.0f})
            Solid(world, "Plate", t, MeshFactory::Cylinder(r, 8), colour, {side * x, 0, 0}, {0, 0, 90});
    }
    for (float side : {-1.0f, 1.0f})
        Solid(world, "Collar", t, MeshFactory::Cylinder(5, 6), kDarkSteel, {side * 46, 0, 0}, {0, 0, 90});
    return bar;
}

void BuildBody(World& world, Transform* root, Parts& parts, int rows) {
    // The bench ahead of the hero; the rack at the hero's left, where the barbell waits between lifts.
    GameObject* bench = Empty(world, "Bench", root, {0, 0, -10});
    Block(Solid(world, "Pad", bench->transform(), MeshFactory::RoundedBox({56, 14, 150}, 6),
                Color(0.2f, 0.2f, 0.25f), {0, 48, 0}),
          {56, 14, 150});
    for (float z : {-60.0f, 60.0f})
        Solid(world, "Leg", bench->transform(), MeshFactory::RoundedBox({40, 42, 10}, 3), kSteel, {0, 21, z});
    GameObject* rack = Empty(world, "Rack", root, {-125, 0, 140});
    for (float z : {-75.0f, 75.0f}) {
        Block(Solid(world, "Upright", rack->transform(), MeshFactory::RoundedBox({12, 170, 12}, 3), kSteel,
                    {0, 85, z}),
              {12, 170, 12});
        Solid(world, "Hook", rack->transform(), MeshFactory::RoundedBox({20, 6, 12}, 2), kDarkSteel,
              {8, kBarHeight - 6, z});
        Solid(world, "Foot", rack->transform(), MeshFactory::RoundedBox({80, 8, 24}, 3), kDarkSteel,
              {0, 4, z});
    }
    // Resting across the hooks: the bar lies along the rack.
    GameObject* rest = Empty(world, "WeightRest", rack->transform(), {8, kBarHeight, 0});
    rest->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* barbell = Empty(world, "Barbell", rest->transform(), {0, 0, 0});
    for (int id = 0; id < rows; ++id)
        parts.weights.push_back(Barbell(world, barbell->transform(), id));
    parts.weightRest = rest->transform();
    parts.weightParent = barbell;
    parts.lookAt = bench->transform();
}

// The training view: from the front right of the hero, so its face, its moves and the target show in the
// band of screen the panel leaves free.
GameObject* BuildCamera(World& world, Transform* root, TypeTrainZone kind) {
    // In profile from the hero's right: the hero (z 140) and its target side by side, aimed a little low so
    // they stand in the middle of the free band between the head-up display and the panel's board.
    Vector3 eye{560, 290, 110};
    Vector3 aim{0, 80, 100};
    if (kind == TypeTrainZone::Magic) {
        // Over the hero's right shoulder, so the throw flies into the picture towards the dummy.
        eye = {250, 300, 560};
        aim = {0, 90, -20};
    } else if (kind == TypeTrainZone::Body) {
        // From the front right: the bar across the hero's shoulders reads as a barbell, the bench ahead.
        eye = {430, 300, -170};
        aim = {0, 100, 110};
    }
    GameObject* view = Empty(world, "CameraTrain", root, eye);
    auto* cam = view->AddComponent<VirtualCamera>();
    cam->priority = 50;
    cam->fieldOfView = 50.0f;
    view->transform()->SetRotation(root->rotation() * Quaternion::LookRotation((aim - eye).normalized()));
    view->SetActive(false);
    return view;
}

}  // namespace

Parts Build(World& world, GameObject* station, TypeTrainZone kind, bool vip, int weightRows) {
    Parts parts;
    Transform* root = station->transform();
    const int rows = std::max(1, weightRows);
    BuildMat(world, root, kind, vip);
    if (vip) BuildSign(world, root, kind);
    switch (kind) {
        case TypeTrainZone::Arms:
            parts.target = BuildArms(world, root, parts, rows);
            break;
        case TypeTrainZone::Magic:
            parts.target = BuildMagic(world, root, parts, rows);
            break;
        case TypeTrainZone::Body:
            BuildBody(world, root, parts, rows);
            break;
    }
    parts.cameraTrain = BuildCamera(world, root, kind);
    return parts;
}

}  // namespace StationModels
