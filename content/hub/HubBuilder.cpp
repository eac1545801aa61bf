#include "content/hub/HubBuilder.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/CharacterNavigation.h"
#include "content/SceneBuilders.h"
#include "content/SceneSolids.h"
#include "content/UiBuild.h"
#include "content/effects/NewHandBanner.h"
#include "content/hub/GymDressing.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/TutorialController.h"
#include "core/TutorialStep.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/NotiNoAds.h"
#include "core/ui/OverviewPan.h"
#include "core/ui/Transition.h"
#include "core/ui/TriggerOpenUI.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/effects/EffectManager.h"
#include "services/CDInter.h"

namespace HubBuilder {

namespace {

constexpr float kWallHeight = 350.0f;
constexpr float kWallThickness = 60.0f;
constexpr float kMarkerRadius = 120.0f;

using SceneSolids::Solid;

void BuildFloor(World& world, GameObject* hub) {
    const float s = kHalfSize;
    GameObject* ground = Solid(world, "Ground", hub->transform(), MeshFactory::Plane(2 * s, 2 * s),
                               Color(0.56f, 0.40f, 0.27f), {0, 0, 0});
    ground->SetLayer(Layers::Ground);
    // Two triangles facing up, the same square as the drawn plane.
    ground->AddComponent<MeshCollider>()->SetTriangles({{-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}},
                                                       {0, 1, 2, 0, 2, 3});
    // A street outside the walls, a kerb along them: a camera by a wall looks past the gym's floor, where
    // the sky's colour showed. Neither throws a shadow (the still casters' map stays fitted to the gym).
    GameObject* street = Solid(world, "Street", hub->transform(), MeshFactory::Plane(8 * s, 8 * s),
                               Color(0.40f, 0.42f, 0.46f), {0, -5, 0});
    street->GetComponent<MeshRenderer>()->castShadows = false;
    const float kerb = 50.0f, out = s + kWallThickness / 2 + kerb / 2;
    const Vector3 kerbs[][2] = {{{0, 0, out}, {2 * out + kerb, 10, kerb}},
                                {{0, 0, -out}, {2 * out + kerb, 10, kerb}},
                                {{out, 0, 0}, {kerb, 10, 2 * out - kerb}},
                                {{-out, 0, 0}, {kerb, 10, 2 * out - kerb}}};
    for (const auto& [at, size] : kerbs) {
        GameObject* strip =
            Solid(world, "Kerb", street->transform(), MeshFactory::Box(size), Color(0.52f, 0.52f, 0.50f), at);
        strip->GetComponent<MeshRenderer>()->castShadows = false;
    }
}

void BuildWalls(World& world, GameObject* hub) {
    GameObject* walls = world.CreateGameObject("Walls", hub->transform());
    const float s = kHalfSize;
    struct WallSpec {
        const char* name;
        Vector3 position;
        Vector3 size;
    };
    const WallSpec specs[] = {
        {"North", {0, kWallHeight / 2, s}, {2 * s, kWallHeight, kWallThickness}},
        {"South", {0, kWallHeight / 2, -s}, {2 * s, kWallHeight, kWallThickness}},
        {"East", {s, kWallHeight / 2, 0}, {kWallThickness, kWallHeight, 2 * s}},
        {"West", {-s, kWallHeight / 2, 0}, {kWallThickness, kWallHeight, 2 * s}},
    };
    for (const WallSpec& w : specs) {
        GameObject* wall = Solid(world, w.name, walls->transform(), MeshFactory::Box(w.size),
                                 Color(0.86f, 0.83f, 0.76f), w.position);
        wall->AddComponent<BoxCollider>()->size = w.size;
    }
}

void BuildLight(World& world, GameObject* hub) {
    GameObject* sun = world.CreateGameObject("Directional Light", hub->transform());
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    // A warm key light with soft shadows over the part of the gym in view.
    light->color = Color(1.0f, 0.94f, 0.84f);
    light->intensity = 1.15f;
    light->shadows = Light::Shadows::Hard;
    light->shadowDistance = 2500.0f;
}

void AddNavigation(GameObject* hub) {
    hub->AddComponent<NavMeshSurface>()->settings = CharacterNavigation::Settings();
}

// A training station's place with the points the hero walks in by and out to; the training code builds
// its machine and behaviour (a station faces +z).
void BuildStation(World& world, Transform* parent, const std::string& name, Vector3 position) {
    GameObject* station = world.CreateGameObject(name, parent);
    station->transform()->SetLocalPosition(position);
    world.CreateGameObject("EntryPoint", station->transform())->transform()->SetLocalPosition({0, 0, 140});
    world.CreateGameObject("ExitPoint", station->transform())->transform()->SetLocalPosition({0, 0, 220});
}

void BuildStations(World& world, GameObject* hub) {
    GameObject* stations = world.CreateGameObject("Stations", hub->transform());
    struct StationSpec {
        const char* kind;
        float x;
    };
    const StationSpec kinds[] = {{"Arms", -1200}, {"Magic", 0}, {"Body", 1200}};
    for (const StationSpec& k : kinds) {
        for (int n = 0; n < 2; ++n)
            BuildStation(world, stations->transform(), std::string(k.kind) + std::to_string(n + 1),
                         {k.x + (n == 0 ? -250.0f : 250.0f), 0, -1300});
        BuildStation(world, stations->transform(), std::string("Vip") + k.kind, {k.x, 0, -1700});
    }
}

GameObject* BuildMarker(World& world, Transform* parent, const std::string& name, TypeUI type,
                        Vector3 position, Color colour, int bossId = 0, const char* title = nullptr) {
    GameObject* marker = world.CreateGameObject(name, parent);
    marker->transform()->SetLocalPosition(position);
    auto* sphere = marker->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kMarkerRadius;

    GameObject* circleObject = world.CreateGameObject("Circle", marker->transform());
    circleObject->transform()->SetLocalPosition({0, 1, 0});
    circleObject->transform()->SetLocalEulerAngles({90, 0, 0});  // lie the sprite on the floor
    auto* circle = circleObject->AddComponent<SpriteRenderer>();
    circle->SetSprite("Ring");
    circle->color = colour;
    circle->pixelsPerUnit = 100.0f / (2 * kMarkerRadius);

    // A soft glow under the ring, and the mode's name over a floating gem.
    GameObject* glowObject = world.CreateGameObject("Glow", marker->transform());
    glowObject->transform()->SetLocalPosition({0, 0.5f, 0});
    glowObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* glow = glowObject->AddComponent<SpriteRenderer>();
    glow->SetSprite("Circle");
    glow->color = Color(colour.r, colour.g, colour.b, 0.3f);
    glow->pixelsPerUnit = 100.0f / (2 * kMarkerRadius);
    if (title) {
        Solid(world, "Gem", marker->transform(), MeshFactory::Sphere(28, 4, 2), colour, {0, 170, 0});
        GameObject* label = world.CreateGameObject("Title", marker->transform());
        label->transform()->SetLocalPosition({0, 230, 0});
        auto* text = label->AddComponent<WorldText>();
        text->text = title;
        text->fontSize = 46.0f;
        text->color = Color::white();
    }

    auto* trigger = marker->AddComponent<TriggerOpenUI>();
    trigger->typeUI = type;
    trigger->sphere = sphere;
    trigger->circle = circle;
    trigger->bossId = bossId;
    if (type == TypeUI::boss) {
        // The lock is the circle's first child.
        GameObject* lock = world.CreateGameObject("Lock", circleObject->transform());
        auto* lockPicture = lock->AddComponent<SpriteRenderer>();
        lockPicture->SetSprite("Diamond");
        lockPicture->color = Color(0.2f, 0.2f, 0.2f, 0.9f);
        lockPicture->pixelsPerUnit = 100.0f / 80.0f;
        GameObject* nameObject = world.CreateGameObject("NameBoss", marker->transform());
        nameObject->transform()->SetLocalPosition({0, 200, 0});
        trigger->nameBoss = nameObject->AddComponent<WorldText>();
        trigger->nameBoss->fontSize = 40.0f;
        GameObject* levelObject = world.CreateGameObject("LevelBoss", marker->transform());
        levelObject->transform()->SetLocalPosition({0, 150, 0});
        trigger->levelBoss = levelObject->AddComponent<WorldText>();
        trigger->levelBoss->fontSize = 30.0f;
    }
    marker->SetActive(false);
    return marker;
}

void BuildMarkers(World& world, GameObject* hub) {
    GameObject* markers = world.CreateGameObject("Markers", hub->transform());
    Transform* t = markers->transform();
    BuildMarker(world, t, "IO", TypeUI::iO, {-900, 0, 1300}, Color(1.0f, 0.55f, 0.15f), 0, "无尽乱斗");
    BuildMarker(world, t, "BattleRoyale", TypeUI::battleGround, {0, 0, 1300}, Color(0.95f, 0.25f, 0.25f), 0,
                "大逃杀");
    BuildMarker(world, t, "Slap", TypeUI::slap, {900, 0, 1300}, Color(0.95f, 0.85f, 0.2f), 0, "巴掌对决");
    // Near its counter, off the line between the wheel's view and the wheel (and the machine's), which
    // run along x = -1500 on either side of it.
    BuildMarker(world, t, "Shop", TypeUI::shop, {-1680, 0, 0}, Color(0.25f, 0.75f, 0.95f), 0, "商店");
    size_t bosses = DataController::TablesLoaded() ? DataController::Tables().levelBosses.size() : 0;
    // Boss markers in a row along the east wall, one per boss row.
    for (size_t id = 0; id < bosses; ++id) {
        const float z = BossMarkerZ(id, bosses);
        BuildMarker(world, t, "Boss" + std::to_string(id), TypeUI::boss, {1600, 0, z},
                    Color(0.6f, 0.2f, 0.8f), static_cast<int>(id));
    }
    // Places kept for the side attractions.
    world.CreateGameObject("PunchingMachinePlace", hub->transform())
        ->transform()
        ->SetLocalPosition({-1500, 0, -600});
    world.CreateGameObject("LuckyWheelPlace", hub->transform())
        ->transform()
        ->SetLocalPosition({-1500, 0, 600});
}

void BuildDecorations(World& world, GameObject* decorations) {
    Transform* t = decorations->transform();
    // Dumbbell racks along the south wall and plants in the corners: scenery only, no colliders. They are
    // small on screen and many at once in the wide views, so their round meshes use few segments.
    for (int n = 0; n < 4; ++n) {
        float x = -900.0f + 600.0f * static_cast<float>(n);
        GameObject* rack = Solid(world, "Rack", t, MeshFactory::Box({300, 90, 60}),
                                 Color(0.25f, 0.25f, 0.28f), {x, 45, -kHalfSize + 80});
        for (int k = 0; k < 3; ++k)
            Solid(world, "Dumbbell", rack->transform(), MeshFactory::Capsule(14, 70, 16, 4),
                  Color(0.1f, 0.1f, 0.1f), {-100.0f + 100.0f * static_cast<float>(k), 60, 0})
                ->transform()
                ->SetLocalEulerAngles({0, 0, 90});
    }
    const Vector3 corners[] = {{-1850, 0, -1850}, {1850, 0, -1850}, {-1850, 0, 1850}, {1850, 0, 1850}};
    for (Vector3 c : corners) {
        GameObject* pot = Solid(world, "Plant", t, MeshFactory::Cylinder(45, 80, 16),
                                Color(0.55f, 0.35f, 0.2f), c + Vector3(0, 40, 0));
        Solid(world, "Leaves", pot->transform(), MeshFactory::Sphere(80, 16, 10), Color(0.2f, 0.6f, 0.25f),
              {0, 110, 0});
    }
}

Template NotificationTemplate() {
    return Template{"NotiNoAds", [](GameObject& root) {
                        root.SetLayer(Layers::UI);
                        RectTransform* rt = EnsureRectTransform(&root);
                        // Centred on the screen whatever its size: the pop-up is made at the canvas
                        // origin (its bottom-left corner) and must not keep that spot.
                        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                        rt->SetAnchoredPosition({0, 0});
                        rt->SetSizeDelta({700, 110});
                        auto* back = root.AddComponent<Image>();
                        back->SetSprite("Rounded");
                        back->color = Color(0, 0, 0, 0.7f);
                        back->raycastTarget = false;
                        root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        Text* label = UIFactory::CreateText("Text", rt, "", 44.0f, {660, 100});
                        label->outline = true;
                        root.AddComponent<NotiNoAds>()->text = label;
                    }};
}

CDInter* BuildCountdown(RectTransform* mainUI) {
    RectTransform* panel = UIFactory::CreateElement("CDInter", mainUI, {220, 220});
    panel->SetAnchors({1, 0.5f}, {1, 0.5f});
    panel->SetAnchoredPosition({-150, 300});
    Image* fill = UIFactory::CreateImage("Fill", panel, "RadialFill", Color(1, 0.8f, 0.2f, 0.9f), {220, 220});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::OriginTop;
    Text* text = UIFactory::CreateText("CDText", panel, "6s", 64.0f, {200, 100});
    text->outline = true;
    auto* cd = panel->gameObject()->AddComponent<CDInter>();
    cd->fill = fill;
    cd->CDText = text;
    panel->gameObject()->SetActive(false);
    return cd;
}

Transition* BuildTransition(RectTransform* canvasRoot) {
    RectTransform* layer = UIFactory::CreateStretched("Transition", canvasRoot);
    // The hole: a circle mask whose own picture is not drawn.
    Image* hole = UIFactory::CreateImage("Shape", layer, "Circle", Color::white(),
                                         {Transition::kOpenSize, Transition::kOpenSize});
    hole->raycastTarget = false;
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // The cover is larger than any screen and drawn only outside the hole.
    Image* cover = UIFactory::CreateImage("Cover", RectOf(hole), "White", Color(0.05f, 0.05f, 0.08f, 1.0f),
                                          {20000, 20000});
    cover->stencilComparison = CompareFunction::NotEqual;
    auto* transition = layer->gameObject()->AddComponent<Transition>();
    transition->shape = RectOf(hole);
    layer->gameObject()->SetActive(false);
    return transition;
}

// The zoom button's two pictures, each on its own light disc: a magnifier to open the overview and a
// cross to close it.
void RegisterZoomSprites() {
    const Color ink(0.15f, 0.15f, 0.2f);
    if (!SpriteLibrary::Has("ZoomIn")) {
        Sprite in;
        in.name = "ZoomIn";
        in.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(1, 1, 1, 0.92f), 0.0f});
        in.layers.push_back({SpriteShape::Ring, {0.2f, 0.36f}, {0.64f, 0.8f}, ink, 0.28f});
        in.layers.push_back({SpriteShape::LineDown, {0.56f, 0.2f}, {0.8f, 0.44f}, ink, 0.5f});
        SpriteLibrary::Register(std::move(in));
    }
    if (!SpriteLibrary::Has("ZoomOut")) {
        const Color red(0.8f, 0.15f, 0.15f);
        Sprite out;
        out.name = "ZoomOut";
        out.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(1, 1, 1, 0.92f), 0.0f});
        out.layers.push_back({SpriteShape::LineUp, {0.28f, 0.28f}, {0.72f, 0.72f}, red, 0.3f});
        out.layers.push_back({SpriteShape::LineDown, {0.28f, 0.28f}, {0.72f, 0.72f}, red, 0.3f});
        SpriteLibrary::Register(std::move(out));
    }
}

Button* BuildZoomButton(RectTransform* hud) {
    RegisterZoomSprites();
    Button* zoom = UIFactory::CreateButton("BtnZoom", hud, "", "ZoomIn", {130, 130});
    RectTransform* rt = zoom->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-100, -360});
    return zoom;
}

// A see-through full-screen area under everything else of the main interface: drags in the overview.
GameObject* BuildOverviewPan(RectTransform* mainUI, Transform* target) {
    Image* area = UIFactory::CreateImage("OverviewPan", mainUI, "White", Color(1, 1, 1, 0), {100, 100});
    RectTransform* rt = RectOf(area);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAsFirstSibling();
    auto* pan = area->gameObject()->AddComponent<OverviewPan>();
    pan->target = target;
    pan->boundsMin = {-kHalfSize + 300, -kHalfSize + 300};
    pan->boundsMax = {kHalfSize - 300, kHalfSize - 300};
    area->gameObject()->SetActive(false);
    return area->gameObject();
}

GameObject* BuildOverviewCamera(World& world, GameObject* hub, Transform** target) {
    GameObject* look = world.CreateGameObject("ZoomTarget", hub->transform());
    *target = look->transform();
    GameObject* cam = world.CreateGameObject("CameraZoom", hub->transform());
    auto* vcam = cam->AddComponent<VirtualCamera>();
    vcam->priority = 100;  // above the hub camera while shown
    vcam->SetFollow(look->transform());
    vcam->SetLookAt(look->transform());
    vcam->followOffset = {0, 2600, -1600};
    vcam->followDamping = 0.3f;
    cam->SetActive(false);
    return cam;
}

void BuildTutorial(World& world) {
    auto* tutorial = world.CreateGameObject("TutorialController")->AddComponent<TutorialController>();
    // The boss fight opens the game and needs no marker; the boss-area guide must come last.
    for (std::string_view step : {TutorialStep::EnterBoss, TutorialStep::EnterTrainATK, TutorialStep::EnterIO,
                                  TutorialStep::EnterBattleRoyale, TutorialStep::EnterBoss2})
        tutorial->actionsTutorial.push_back(ActionState{std::string(step)});
}

GameObject* FindOrMake(World& world, GameObject* parent, const char* name) {
    if (Transform* found = parent->transform()->Find(name)) return found->gameObject();
    return world.CreateGameObject(name, parent->transform());
}

}  // namespace

UIController* Build(World& world, GameObject* hub, RectTransform* canvasRoot) {
    GameObject* decorations = FindOrMake(world, hub, "Decorations");
    BuildFloor(world, hub);
    BuildWalls(world, hub);
    BuildLight(world, hub);
    BuildStations(world, hub);
    BuildMarkers(world, hub);
    BuildDecorations(world, decorations);
    GymDressing::Build(world, hub, decorations);
    AddNavigation(hub);
    BuildTutorial(world);
    // Mid-gym, facing the arena entrances, clear of every marker and station.
    world.CreateGameObject("HeroSpawn", hub->transform())->transform()->SetLocalPosition({0, 0, 300});

    RectTransform* mainUI = UIFactory::CreateStretched("MainUI", canvasRoot);
    // On an object of its own, so that it wakes after this build with its fields set.
    auto* controller =
        world.CreateGameObject("UIController", canvasRoot->transform())->AddComponent<UIController>();
    controller->MainUI = mainUI;
    controller->NotiNoAds = NotificationTemplate();
    controller->cdInter = BuildCountdown(mainUI);
    controller->btnZoom = BuildZoomButton(mainUI);
    controller->sprZoom = {SpriteLibrary::Get("ZoomOut"), SpriteLibrary::Get("ZoomIn")};
    controller->cameraZoom = BuildOverviewCamera(world, hub, &controller->targetZoom);
    controller->overviewPan = BuildOverviewPan(mainUI, controller->targetZoom);
    controller->transition = BuildTransition(canvasRoot);
    if (Transform* hud = canvasRoot->transform()->Find("HUD")) controller->top = hud->gameObject();
    // The new-hand banner the skin manager shows through the effect manager.
    if (EffectManager* effects = EffectManager::i()) effects->newArmUnlock = NewHandBanner::Build(mainUI);
    ActivateMarkers(hub, *controller);
    return controller;
}

void ActivateMarkers(GameObject* hub, const UIController& controller) {
    Transform* markers = hub->transform()->Find("Markers");
    if (!markers) return;
    for (Transform* child : markers->children()) {
        auto* marker = child->GetComponent<TriggerOpenUI>();
        if (marker && controller.PanelOf(marker->typeUI)) child->gameObject()->SetActive(true);
    }
}

}  // namespace HubBuilder

namespace {
// The overview as after a press of the zoom button, for testers and screenshots.
const StartSituations::Registration overviewStart{
    {"overview", "the gym from above, as after the zoom button", {}, [](World&, const std::string&) {
         if (!UIController::i) return false;
         UIController::i->ZoomButton();
         return true;
     }}};

// The hero with its back to the south wall, where the follow camera looks through the wall.
const StartSituations::Registration southWallStart{
    {"southwall",
     "the hero by the south wall, the camera behind it",
     {},
     [](World& world, const std::string&) {
         GameObject* hero = world.FindWithTag("Player");
         if (!hero) return false;
         hero->transform()->SetPosition({0, 0, -HubBuilder::kHalfSize + 150});
         return true;
     }}};

// A notification rising in the middle of the screen once the welcome advert has gone, for screenshots.
const StartSituations::Registration noticeStart{
    {"notice",
     "a notification rising in the middle of the screen, 6.5 s after the start",
     {},
     [](World&, const std::string&) {
         Tween::DelayedCall(6.5f, [] { UIController::Notify("先完成任务"); });
         return true;
     }}};

const SceneBuilders::Registration hubStep{
    {"hub", SceneStep::Hub, [](GameSceneParts& parts) {
         parts.ui = HubBuilder::Build(parts.world, parts.hub, parts.canvasRoot);
         if (Transform* sun = parts.hub->transform()->Find("Directional Light"))
             parts.gameManager->mainLight = sun->gameObject()->GetComponent<Light>();
     }}};
// Objects wake in hierarchy order: the crowd's agents look for the floor's navigation mesh when they
// wake, so the decorations come after the rest of the hub.
const SceneBuilders::Registration decorationsLastStep{
    {"hub-decorations-last", SceneStep::HubLife + 50,
     [](GameSceneParts& parts) { parts.decorations->transform()->SetAsLastSibling(); }}};
}  // namespace
