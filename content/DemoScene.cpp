/*
 * Fills an empty world with a camera, a light, two toon-shaded meshes and a canvas holding an
 * image, a button and a text. It keeps no state and attaches no behaviour of its own, so the
 * result is a still picture. The coordinates are a few units across, unlike the centimetre scale
 * of the walkable worlds.
 */
#include "content/DemoScene.h"

#include "content/UiBuild.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace DemoScene {

void Build(World& world) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2.2f, -6});
    // Aims at the middle of the capsule, which is centred at (0, 1, 0), from 6 units in front and
    // a little above.
    cam->transform()->LookAt(Vector3{0, 1, 0});

    GameObject* sun = world.CreateGameObject("Sun");
    sun->AddComponent<Light>()->intensity = 1.1f;
    sun->transform()->SetEulerAngles({50, -30, 0});

    GameObject* ground = world.CreateGameObject("Ground");
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->mesh = MeshFactory::Plane(20, 20);
    groundRenderer->SetSharedMaterial(Material::Toon(Color(0.35f, 0.6f, 0.35f)));

    GameObject* capsule = world.CreateGameObject("Capsule");
    // Half of the capsule's height of 2, so that its lower end rests on the ground at y 0.
    capsule->transform()->SetPosition({0, 1, 0});
    auto* body = capsule->AddComponent<MeshRenderer>();
    body->mesh = MeshFactory::Capsule(0.5f, 2.0f);
    // Takes the colour from the header's constant, which keeps the drawn capsule and the colour
    // the smoke test searches for in step.
    auto toon = Material::Toon(Color(kCapsuleRgb[0], kCapsuleRgb[1], kCapsuleRgb[2]));
    toon->SetColor("_RimColor", Color(1, 1, 1));
    toon->SetFloat("_RimSize", 0.5f);
    body->SetSharedMaterial(toon);

    Canvas* canvas = UIFactory::CreateCanvas(world, "DemoCanvas");
    RectTransform* root = RectOf(canvas);
    Image* radial = UIFactory::CreateImage("Radial", root, "RadialFill", Color(1, 0.8f, 0.1f), {220, 220});
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    // A partial fill leaves a visible gap in the circle, so a picture shows whether radial filling
    // works.
    radial->SetFillAmount(0.65f);
    RectOf(radial)->SetAnchoredPosition({-300, 700});
    Button* button = UIFactory::CreateButton("Button", root, "确定", "Rounded", {360, 140});
    RectOf(button)->SetAnchoredPosition({0, -650});
    if (Text* label = button->GetComponentInChildren<Text>()) label->color = Color(0.15f, 0.15f, 0.2f);
    Text* text = UIFactory::CreateText("Message", root, "没有足够金钱", 72.0f, {900, 120});
    RectOf(text)->SetAnchoredPosition({0, 500});
}

}  // namespace DemoScene
