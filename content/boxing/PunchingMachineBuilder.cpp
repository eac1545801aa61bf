#include "content/boxing/PunchingMachineBuilder.h"

#include <string>

#include "combat/PlayerManager.h"
#include "content/ArcMeter.h"
#include "content/AttractionMarks.h"
#include "content/AttractionSprites.h"
#include "content/SceneBuilders.h"
#include "content/SceneSolids.h"
#include "content/UiBuild.h"
#include "content/boxing/PunchAnimations.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "modes/boxing/BoxingMachine.h"
#include "modes/boxing/DigitReel.h"
#include "modes/boxing/PowerBarMachine.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace PunchingMachineBuilder {

namespace {

// Machine space: the cabinet stands at the origin with its face to -z; the player steps up at kSpot.
const Vector3 kSpot{0, 0, -178};
constexpr float kCircleRadius = 100.0f;
constexpr float kPadHeight = 140.0f;  // a grown hero's fist height
const Color kCabinetRed(0.86f, 0.13f, 0.12f);
const Color kGold(1.0f, 0.78f, 0.12f);
const Color kSteel(0.55f, 0.57f, 0.62f);
const Color kLed(1.0f, 0.25f, 0.12f);
constexpr float kDigitWidth = 22.0f;
constexpr float kDigitHeight = 36.0f;

using SceneSolids::Solid;

// A camera view standing at `eye` and looking at `at`, both in machine space.
GameObject* View(World& world, const char* name, Transform* machine, Vector3 eye, Vector3 at, int priority) {
    GameObject* view = world.CreateGameObject(name, machine);
    auto* cam = view->AddComponent<VirtualCamera>();
    cam->priority = priority;
    cam->fieldOfView = 50.0f;
    const Vector3 from = machine->TransformPoint(eye);
    const Vector3 to = machine->TransformPoint(at);
    view->transform()->SetPositionAndRotation(from, Quaternion::LookRotation((to - from).normalized()));
    view->SetActive(false);
    return view;
}

void BuildCabinet(World& world, Transform* machine) {
    Solid(world, "Plinth", machine, MeshFactory::RoundedBox({160, 20, 130}, 6), Color(0.18f, 0.18f, 0.2f),
          {0, 10, 10});
    Solid(world, "Cabinet", machine, MeshFactory::RoundedBox({112, 240, 72}, 14), kCabinetRed, {0, 140, 22});
    // Chrome trims up both front edges and a gold crown with stars.
    for (float x : {-52.0f, 52.0f})
        Solid(world, "Trim", machine, MeshFactory::Cylinder(5, 236), kSteel, {x, 140, -12});
    Solid(world, "Crown", machine, MeshFactory::RoundedBox({150, 54, 92}, 14), kGold, {0, 286, 22});
    for (int k = 0; k < 3; ++k) {
        GameObject* star = world.CreateGameObject("Star", machine);
        star->transform()->SetLocalPosition({-44.0f + 44.0f * static_cast<float>(k), 288, -25});
        auto* sprite = star->AddComponent<SpriteRenderer>();
        sprite->SetSprite("Star");
        sprite->color = k == 1 ? kCabinetRed : Color(1, 1, 1);
        sprite->pixelsPerUnit = 100.0f / (k == 1 ? 36.0f : 26.0f);
    }
    // Bulbs down the sides.
    for (int k = 0; k < 6; ++k)
        for (float x : {-62.0f, 62.0f})
            Solid(world, "Bulb", machine, MeshFactory::Sphere(5, 10, 8), Color(1.0f, 0.95f, 0.6f),
                  {x, 40.0f + 38.0f * static_cast<float>(k), -14});
    // The cabinet blocks walking; one box is enough.
    GameObject* body = world.CreateGameObject("CabinetBody", machine);
    body->transform()->SetLocalPosition({0, 150, 20});
    body->AddComponent<BoxCollider>()->size = {160, 300, 130};
}

// The padded target: a steel arm out of the cabinet ending in a hinge, the pad hanging from it. The bag's
// animator swings "Pad" about the hinge.
Transform* BuildBag(World& world, Transform* machine) {
    const float hingeY = kPadHeight + 36.0f;
    Solid(world, "Arm", machine, MeshFactory::Cylinder(7, 70), kSteel, {0, hingeY, -48})
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    GameObject* bag = world.CreateGameObject("BAG", machine);
    bag->transform()->SetLocalPosition({0, hingeY, -84});
    GameObject* pad = world.CreateGameObject("Pad", bag->transform());
    Solid(world, "Hinge", pad->transform(), MeshFactory::Cylinder(6, 30), kSteel, {0, 0, 0})
        ->transform()
        ->SetLocalEulerAngles({0, 0, 90});
    Solid(world, "Strap", pad->transform(), MeshFactory::Box({10, 26, 6}), Color(0.15f, 0.15f, 0.15f),
          {0, -12, 0});
    GameObject* leather = Solid(world, "Leather", pad->transform(), MeshFactory::Sphere(34, 24, 16),
                                Color(0.8f, 0.08f, 0.1f), {0, -36, 0});
    leather->transform()->SetLocalScale({1.0f, 1.0f, 0.62f});
    // A white ring on the face to aim at.
    Solid(world, "Aim", pad->transform(), MeshFactory::Ring(14, 20, 0, 32), Color(1, 1, 1), {0, -36, -21.5f})
        ->transform()
        ->SetLocalEulerAngles({-90, 0, 0});
    bag->AddComponent<Animator>(PunchAnimations::BagController());
    return bag->transform();
}

// The score display: four LED windows on a black panel, each masking its digit and its reel. The digits
// are texts of a world canvas on the cabinet's face.
void BuildDisplay(World& world, Transform* machine, BoxingMachine& station) {
    Solid(world, "DisplayFrame", machine, MeshFactory::RoundedBox({108, 52, 6}, 6), Color(0.08f, 0.08f, 0.1f),
          {0, 222, -15});
    GameObject* canvasObject = world.CreateGameObject("Display", machine);
    canvasObject->transform()->SetLocalPosition({0, 222, -18.6f});
    RectTransform* panel = EnsureRectTransform(canvasObject);
    panel->SetSizeDelta({104, 48});
    canvasObject->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    for (int k = 0; k < 4; ++k) {
        Image* window = UIFactory::CreateImage("Digit" + std::to_string(k), panel, "RoundedSmall",
                                               Color(0.22f, 0.02f, 0.02f), {kDigitWidth, kDigitHeight});
        RectOf(window)->SetAnchoredPosition({-37.5f + 25.0f * static_cast<float>(k), 0});
        window->raycastTarget = false;
        window->gameObject()->AddComponent<Mask>();
        Text* digit =
            UIFactory::CreateText("Text", RectOf(window), "", kDigitHeight - 2, {kDigitWidth, kDigitHeight});
        digit->color = kLed;
        digit->bold = true;
        digit->wrap = false;
        station.pointsTxt[static_cast<size_t>(k)] = digit;
        // The reel: the digits 0 to 9 and 0 again, one line each, scrolled by DigitReel.
        Text* strip = UIFactory::CreateText("Reel", RectOf(window), "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0",
                                            kDigitHeight - 2, {kDigitWidth, (kDigitHeight - 2) * 11});
        strip->color = Color(kLed.r, kLed.g, kLed.b, 0.85f);
        strip->bold = true;
        strip->wrap = false;
        auto* reel = window->gameObject()->AddComponent<DigitReel>();
        reel->strip = RectOf(strip);
        reel->lineHeight = kDigitHeight - 2;
        // Each reel turns at its own pace, as real ones do.
        reel->digitsPerSecond = 22.0f + 5.0f * static_cast<float>(k);
        strip->gameObject()->SetActive(false);
        station.runningTxt.push_back(reel);
    }
}

// A half-round meter at the bottom of the screen: red at the ends, then orange, yellow and a narrow green
// in the middle, with a pointer from the hub of the arc.
PowerBarMachine* BuildMeter(RectTransform* mainUI) {
    const ArcMeter::Parts meter = ArcMeter::Build("PowerBarMachine", mainUI,
                                                  {{"Red", -80, 80, Color(0.9f, 0.15f, 0.15f)},
                                                   {"Orange", -36.5f, 36.5f, Color(1.0f, 0.55f, 0.1f)},
                                                   {"Yellow", -18, 18, Color(1.0f, 0.9f, 0.15f)},
                                                   {"Green", -4, 5, Color(0.2f, 0.9f, 0.3f)}},
                                                  "点击出拳！", 300);
    auto* bar = meter.root->gameObject()->AddComponent<PowerBarMachine>();
    bar->pointer = meter.pointer;
    bar->timePointer = 1.0f;
    // Slow at the ends, quick through the middle: the green is hard to catch.
    bar->curve = std::make_shared<EaseCurve>(EaseCurve::EaseInOut());
    return bar;
}

void BuildMarks(World& world, Transform* machine, BoxingMachine& station) {
    // On the crown, clear of the head-up display.
    station.timeDelayTxt = AttractionMarks::CooldownText(world, machine, {0, 292, -30});
    station.adsDelayPunch = AttractionMarks::AdvertBadge(world, "AdsDelayPunch", machine, kSpot);
    station.ic_ads = world.CreateGameObject("IcAds", machine);
}

}  // namespace

BoxingMachine* Build(World& world, GameObject* hub, RectTransform* mainUI) {
    Transform* place = hub ? hub->transform()->Find("PunchingMachinePlace") : nullptr;
    if (!place) {
        Log::Error("[boxing] the hub has no \"PunchingMachinePlace\"; there is no punching machine");
        return nullptr;
    }
    AttractionSprites::Register();
    GameObject* root = world.CreateGameObject("PunchingMachine", place);
    Transform* machine = root->transform();
    auto* station = root->AddComponent<BoxingMachine>();
    BuildCabinet(world, machine);
    station->BAG = BuildBag(world, machine);
    station->lookAtTarget = station->BAG;
    BuildDisplay(world, machine, *station);
    station->punchPos =
        AttractionMarks::FloorCircle(world, "Circle", machine, kSpot, kCircleRadius, *station);
    BuildMarks(world, machine, *station);
    // Both look down steeply enough that the gym's far side stays out of the picture: texts in the world (the
    // signs and names over the arenas and the shop) are drawn over everything and would stand on the machine.
    // Over the hero's left shoulder at the pad while winding up (from the right the training sign's board is
    // in the way); down on the digits while they count.
    station->idleCam = View(world, "IdleCam", machine, {-200, 470, -560}, {0, 165, -80}, 60);
    station->camCounting = View(world, "CamCounting", machine, {70, 410, -300}, {0, 205, -15}, 70);
    if (mainUI) station->powerBar = BuildMeter(mainUI);
    return station;
}

}  // namespace PunchingMachineBuilder

namespace {

BoxingMachine* MachineOf(World& world) {
    GameObject* root = world.Find("Hub/PunchingMachinePlace/PunchingMachine");
    return root ? root->GetComponent<BoxingMachine>() : nullptr;
}

// The hero dropped on the machine's circle with the machine free: standing still there steps it up, as
// for a player who walked there.
BoxingMachine* StepUp(World& world) {
    BoxingMachine* machine = MachineOf(world);
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!machine || !hero || !machine->punchPos) {
        Log::Error("[boxing] no punching machine or no hero to put at it");
        return nullptr;
    }
    machine->TimeDelayPunch = 0.0f;
    Vector3 spot = machine->punchPos->transform()->position();
    spot.y = hero->transform()->position().y;
    hero->Teleport(spot);
    return machine;
}

// Once the hero has stepped up and no advert covers the game: the tap, with the pointer in the green.
struct GreenPunch {
    Ref<BoxingMachine> station;
    bool steppedUp = false;  // the hero has had its second to step onto the spot
    void operator()() const {
        if (!station) return;
        if (GameManager::isPausing || !station->isCharging) {
            Tween::DelayedCall(0.5f, GreenPunch{station, false}).SetUpdate(true);
            return;
        }
        if (!steppedUp) {
            Tween::DelayedCall(1.2f, GreenPunch{station, true}).SetUpdate(true);
            return;
        }
        if (PowerBarMachine* bar = station->powerBar) {
            if (bar->pointer) bar->pointer->SetLocalEulerAngles({0, 0, 0});
            bar->color = ColorMachine::Green;
        }
        station->ThrowPunch();
    }
};

const StartSituations::Registration machineStart{
    {"machine",
     "the hero at the punching machine, winding up with the meter swinging",
     {},
     [](World& world, const std::string&) { return StepUp(world) != nullptr; }}};

// Mid-count: a maximum punch on its way, the digits rolling once the fist lands.
const StartSituations::Registration punchStart{
    {"punch",
     "the hero at the punching machine throwing a maximum punch: the score digits rolling",
     {},
     [](World& world, const std::string&) {
         BoxingMachine* machine = StepUp(world);
         if (!machine) return false;
         Tween::DelayedCall(0.1f, GreenPunch{machine}).SetUpdate(true);
         return true;
     }}};

const SceneBuilders::Registration machineStep{
    {"punching-machine", SceneStep::Systems, [](GameSceneParts& parts) {
         RectTransform* mainUI = parts.ui ? parts.ui->MainUI : nullptr;
         PunchingMachineBuilder::Build(parts.world, parts.hub, mainUI);
     }}};

}  // namespace
