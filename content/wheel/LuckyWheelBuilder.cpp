/*
 * Builds the lucky wheel from simple solids, sprites and world text, and wires it to two
 * components on its root: the manager, which holds the sectors, and the station, which holds the
 * parts of the view. Build runs the steps in order: the disc fills the manager's Sectors from the
 * wheel table, and the pointer's peg count and the prize listeners are then taken from that list.
 * Positions are in the wheel's own space, so the hub's place decides where it all stands. The
 * registrations at the end hook the builder into scene building and add two start situations that
 * put the hero on the circle.
 */
#include "content/wheel/LuckyWheelBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "content/AttractionMarks.h"
#include "content/AttractionSprites.h"
#include "content/SceneBuilders.h"
#include "content/SceneSolids.h"
#include "content/UiBuild.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "modes/wheel/FortuneWheelManager.h"
#include "modes/wheel/FortuneWheelTrigger.h"
#include "modes/wheel/WheelButton.h"
#include "modes/wheel/WheelPointer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace LuckyWheelBuilder {

namespace {

// Wheel space: the stand at the origin with the disc's face to -z; the player stands at kSpot.
// Off to the left, so the hero does not stand in the wheel camera's way.
const Vector3 kSpot{-190, 0, -250};
constexpr float kCircleRadius = 110.0f;
constexpr float kRadius = 150.0f;     // the disc
// With the 12 wide rim the disc spans 118 to 442 above the floor. The StandBody box is given in
// plain numbers, so a change of height or radius has to be carried over there by hand.
constexpr float kHubHeight = 280.0f;  // the disc's centre above the floor
const Vector3 kButtonSpot{125, 0, -150};
const Color kGold(1.0f, 0.78f, 0.12f);
const Color kFrame(0.36f, 0.14f, 0.5f);

// Bright sector colours, going round.
const Color kSectorColours[] = {
    Color(0.95f, 0.22f, 0.22f), Color(1.0f, 0.6f, 0.1f),   Color(1.0f, 0.86f, 0.15f),
    Color(0.3f, 0.8f, 0.3f),    Color(0.15f, 0.75f, 0.9f), Color(0.25f, 0.4f, 0.95f),
    Color(0.62f, 0.3f, 0.9f),   Color(0.95f, 0.35f, 0.7f),
};

using SceneSolids::Solid;

// A flat picture facing the viewer, `size` world units across.
SpriteRenderer* Picture(World& world, const char* name, Transform* parent, const char* sprite, float size,
                        Vector3 position) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->SetSprite(sprite);
    // Set after the sprite, whose width it reads: a 256 pixel wide picture at size 64 gets 4
    // pixels per unit and so spans 64 units. The 100 only stands in when no sprite was found.
    picture->pixelsPerUnit = (picture->sprite ? picture->sprite->nativeSize.x : 100.0f) / size;
    return picture;
}

// The direction `degrees` clockwise from the top of the disc, as the viewer sees it.
Vector3 OnDisc(float degrees, float radius, float z) {
    // Sine goes to x and cosine to y, so 0 degrees is straight up and 90 degrees at radius 100
    // gives (100, 0).
    const float a = degrees * Mathf::Deg2Rad;
    return {radius * std::sin(a), radius * std::cos(a), z};
}

const char* PictureOf(TypeReward kind) {
    switch (kind) {
        case TypeReward::Gem:
            return "IconGem";
        case TypeReward::Money:
            return "IconMoney";
        case TypeReward::ShardPet:
            return "IconShard";
        case TypeReward::Hair:
            return "IconHair";
        case TypeReward::Skin:
            return "IconSkin";
    }
    // Reached only by a value outside the listed kinds, so a picture name is returned in that case
    // too.
    return "IconMoney";
}

void BuildStand(World& world, Transform* wheel) {
    // The base is 24 high and centred at 12, so it rests on the floor. The posts are centred at
    // 152 and run from 12 to 292, which sinks their feet into the base and carries their tops just
    // past the crossbar.
    Solid(world, "Base", wheel, MeshFactory::RoundedBox({260, 24, 150}, 8), kFrame, {0, 12, 30});
    for (float x : {-64.0f, 64.0f})
        Solid(world, "Post", wheel, MeshFactory::Cylinder(11, kHubHeight), kGold,
              {x, kHubHeight / 2 + 12, 38});
    // Cylinders stand along y, so the crossbar is turned about z to lie across the posts, and the
    // axle about x to run from the disc back to the crossbar.
    Solid(world, "Crossbar", wheel, MeshFactory::Cylinder(10, 150), kGold, {0, kHubHeight, 38}, {0, 0, 90});
    Solid(world, "Axle", wheel, MeshFactory::Cylinder(14, 50), Color(0.6f, 0.6f, 0.65f), {0, kHubHeight, 14},
          {90, 0, 0});
    GameObject* body = world.CreateGameObject("StandBody", wheel);
    // One box covers stand and disc together: 460 high around 230 reaches from the floor to above
    // the rim, and 340 wide leaves 8 units beyond the rim on either side.
    body->transform()->SetLocalPosition({0, 230, 20});
    body->AddComponent<BoxCollider>()->size = {340, 460, 110};
}

// The disc: one extruded wedge per sector, the sector's picture and amount on it, pegs on the boundaries,
// a gold rim with bulbs and a hub cap. Sector k is laid at its stop angle the other way round, so turning
// the disc by that angle brings it under the pointer.
GameObject* BuildDisc(World& world, Transform* wheel, FortuneWheelManager& manager) {
    GameObject* disc = world.CreateGameObject("Circle", wheel);
    // The disc's origin is its hub, so turning this one object spins the wedges, pegs, rim and
    // bulbs around the centre.
    disc->transform()->SetLocalPosition({0, kHubHeight, 0});
    // The conditional yields a temporary that the reference keeps alive. With the tables not
    // loaded the list is empty, and the wheel is built with a rim and hub but no sectors.
    const auto& rows = DataController::TablesLoaded() ? DataController::Tables().Sectors
                                                      : std::vector<FortuneWheelSectorData>{};
    const int n = static_cast<int>(rows.size());
    // Half a sector's angle: 22.5 degrees for 8 rows. The test for 0 avoids a division by zero.
    const float half = n > 0 ? 180.0f / static_cast<float>(n) : 180.0f;
    // Sized once before the loop, so the references taken into it below stay valid while the
    // sectors are filled.
    manager.Sectors.resize(rows.size());
    for (int k = 0; k < n; ++k) {
        const FortuneWheelSectorData& row = rows[static_cast<size_t>(k)];
        const float stop = static_cast<float>(FortuneWheelManager::SectorAngle(n, k));
        GameObject* sector = world.CreateGameObject("Sector" + std::to_string(k), disc->transform());
        // Turning by -stop points the sector's up axis along OnDisc(stop), so whatever is placed
        // on the sector's own y axis lies on its centre line, and the pegs can be placed on the
        // disc with the same angle.
        sector->transform()->SetLocalEulerAngles({0, 0, -stop});
        std::vector<Vector2> outline{{0, 0}};
        for (int step = 0; step <= 8; ++step) {
            // Nine arc points from +half to -half, after the hub point: with 8 sectors they go
            // from 22.5 to -22.5 degrees in steps of 5.625. The outline runs counter-clockwise, as
            // the pointer's arrow does.
            const float a = (half - 2.0f * half * static_cast<float>(step) / 8.0f) * Mathf::Deg2Rad;
            outline.push_back({kRadius * std::sin(a), kRadius * std::cos(a)});
        }
        // The tilt about x stands the extruded outline upright to face the viewer. Colours repeat
        // after the eighth, so any number of rows gets one.
        Solid(world, "Wedge", sector->transform(), MeshFactory::Extrude(outline, 8),
              kSectorColours[static_cast<size_t>(k) % std::size(kSectorColours)], Vector3::zero(),
              {-90, 0, 0});
        FortuneWheelSector& s = manager.Sectors[static_cast<size_t>(k)];
        s.TypeReward = row.TypeReward;
        s.RewardValue = row.RewardValue;
        s.Probability = row.Probability;
        // The picture sits 102 units from the hub, where a wedge of an 8 sector wheel is about 84
        // wide and leaves room for its 52. The amount goes further in, at 57.
        s.iconReward = Picture(world, "Icon", sector->transform(), PictureOf(row.TypeReward), 52,
                               {0, kRadius * 0.68f, -10});
        GameObject* label = world.CreateGameObject("Value", sector->transform());
        label->transform()->SetLocalPosition({0, kRadius * 0.38f, -10});
        auto* text = label->AddComponent<WorldText>();
        text->fontSize = 26.0f;
        // The label gets no text here; the manager receives the object to work with.
        s.ValueTextObject = label;
        // A peg on the boundary after this sector.
        Solid(world, "Peg", disc->transform(), MeshFactory::Cylinder(4, 18), Color(1, 1, 1),
              OnDisc(stop + half, kRadius - 9, -14), {90, 0, 0});
    }
    Solid(world, "Rim", disc->transform(), MeshFactory::Ring(kRadius, kRadius + 12, 16, 64), kGold, {0, 0, 0},
          {-90, 0, 0});
    // Two bulbs per sector but at least 16: 10 sectors give 20 bulbs, 18 degrees apart. The count
    // is always even, so the two colours also alternate where the ring closes.
    for (int k = 0; k < 2 * std::max(n, 8); ++k) {
        const float a = 360.0f * static_cast<float>(k) / static_cast<float>(2 * std::max(n, 8));
        Solid(world, "Bulb", disc->transform(), MeshFactory::Sphere(5, 10, 8),
              k % 2 == 0 ? Color(1, 1, 0.85f) : Color(1.0f, 0.45f, 0.3f), OnDisc(a, kRadius + 6, -17));
    }
    Solid(world, "HubCap", disc->transform(), MeshFactory::Cylinder(28, 14), kGold, {0, 0, -10}, {-90, 0, 0});
    // The cap is 14 thick around -10 and ends at -17, so the star at -18 lies just in front of it.
    Picture(world, "HubStar", disc->transform(), "Star", 40, {0, 0, -18})->color = Color(0.95f, 0.25f, 0.2f);
    manager.Circle = disc;
    return disc;
}

// Hangs the pointer on the wheel rather than the disc, so it stays still while the disc turns. Its
// origin is at height 454 and the tip 38 lower, at 416, which is 136 above the hub and so just
// inside the pegs' circle of 141. `pegs` has to equal the number of pegs on the disc, one per
// sector.
WheelPointer* BuildPointer(World& world, Transform* wheel, FortuneWheelManager& manager, int pegs) {
    GameObject* pointer = world.CreateGameObject("Pointer", wheel);
    pointer->transform()->SetLocalPosition({0, kHubHeight + kRadius + 24, -20});
    Solid(world, "Arrow", pointer->transform(), MeshFactory::Extrude({{-20, 12}, {0, -38}, {20, 12}}, 10),
          Color(0.9f, 0.1f, 0.12f), Vector3::zero(), {-90, 0, 0});
    Solid(world, "Pin", pointer->transform(), MeshFactory::Sphere(9, 12, 8), kGold, {0, 0, -12});
    auto* ticker = pointer->AddComponent<WheelPointer>();
    ticker->wheel = &manager;
    ticker->pegs = pegs;
    return ticker;
}

// Builds the pedestal, the tilted console and the button on it, and ties the button to the
// station. The cap, its shine and its collider hang on SpinButton, so they move with it, while the
// housing stays put on the mount.
WheelButton* BuildButton(World& world, Transform* wheel, FortuneWheelTrigger& station) {
    Solid(world, "Pedestal", wheel, MeshFactory::Cylinder(34, 100), kFrame, kButtonSpot + Vector3(0, 50, 0));
    GameObject* pedestal = world.CreateGameObject("PedestalBody", wheel);
    pedestal->transform()->SetLocalPosition(kButtonSpot + Vector3(0, 55, 0));
    pedestal->AddComponent<BoxCollider>()->size = {76, 110, 76};
    // The console leans back towards the player; its local +z points out of the face.
    GameObject* mount = world.CreateGameObject("ButtonMount", wheel);
    mount->transform()->SetLocalPosition(kButtonSpot + Vector3(0, 104, 0));
    // At -120 degrees about x the local +z axis becomes about (0, 0.87, -0.5): mostly up and
    // partly towards the player. The button's depth is measured along this axis.
    mount->transform()->SetLocalEulerAngles({-120, 0, 0});
    Solid(world, "Housing", mount->transform(), MeshFactory::Cylinder(42, 12), Color(0.15f, 0.15f, 0.18f),
          Vector3::zero(), {90, 0, 0});
    GameObject* button = world.CreateGameObject("SpinButton", mount->transform());
    button->transform()->SetLocalPosition({0, 0, WheelButton::kRestDepth});
    Solid(world, "Cap", button->transform(), MeshFactory::Cylinder(32, 16), Color(0.95f, 0.15f, 0.15f),
          Vector3::zero(), {90, 0, 0});
    // Scaled to 0.35 the sphere of radius 20 is only 7 deep each way; from 6 it reaches 13, a low
    // dome over the cap's face at 8.
    Solid(world, "Shine", button->transform(), MeshFactory::Sphere(20, 16, 10), Color(1.0f, 0.45f, 0.4f),
          {0, 0, 6})
        ->transform()
        ->SetLocalScale({1, 1, 0.35f});
    button->AddComponent<BoxCollider>()->size = {70, 70, 26};
    auto* spin = button->AddComponent<WheelButton>();
    spin->fortuneWheelTrigger = &station;
    // The caption is a child of the wheel, so it neither tilts with the console nor moves with the
    // button.
    GameObject* caption = world.CreateGameObject("Caption", wheel);
    caption->transform()->SetLocalPosition(kButtonSpot + Vector3(0, 175, 0));
    auto* text = caption->AddComponent<WorldText>();
    text->text = "转动";
    text->fontSize = 32.0f;
    text->color = kGold;
    return spin;
}

// The finger hint bobs over the button the first time the view opens.
GameObject* BuildHint(World& world, Transform* wheel) {
    SpriteRenderer* arrow =
        Picture(world, "Fingy", wheel, "FingerHint", 60, kButtonSpot + Vector3(0, 230, -10));
    // The tween swings between heights 230 and 200 above the button's spot, half a second each
    // way, without end.
    arrow->flipY = true;
    Tween::ToLocalPosition(arrow->transform(), kButtonSpot + Vector3(0, 200, -10), 0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutQuad);
    // Starts hidden; the station gets the object as `fingy`.
    arrow->gameObject()->SetActive(false);
    return arrow->gameObject();
}

void BuildMarks(World& world, Transform* wheel, FortuneWheelTrigger& station) {
    // On the base, where the hub camera looking down sees it below the disc.
    station.timeDelayTxt = AttractionMarks::CooldownText(world, wheel, {0, 60, -80});
    // Placed at the same spot as the floor circle.
    station.adsDelayLuckySpin = AttractionMarks::AdvertBadge(world, "AdsDelayLuckySpin", wheel, kSpot);
}

// Aims the camera once, in world space, so the view is right wherever the hub puts the wheel. From
// height 300 it looks at 240 over a distance of 960, under 4 degrees downwards. Both points are
// moved 30 to the right, towards the button.
GameObject* BuildCamera(World& world, Transform* wheel) {
    GameObject* view = world.CreateGameObject("WheelCam", wheel);
    auto* cam = view->AddComponent<VirtualCamera>();
    cam->priority = 80;
    cam->fieldOfView = 50.0f;
    const Vector3 from = wheel->TransformPoint({30, 300, -960});
    const Vector3 to = wheel->TransformPoint({30, 240, 0});
    view->transform()->SetPositionAndRotation(from, Quaternion::LookRotation((to - from).normalized()));
    view->SetActive(false);
    return view;
}

Button* BuildCloseButton(RectTransform* mainUI, FortuneWheelTrigger& station) {
    Button* close = UIFactory::CreateButton("BtnCloseWheel", mainUI, "关闭", "Rounded", {220, 110});
    RectTransform* rt = close->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-150, -380});
    close->GetComponent<Image>()->color = Color(0.85f, 0.2f, 0.25f);
    // The label is looked up below the button and styled only if there is one.
    if (Text* label = close->GetComponentInChildren<Text>()) {
        label->fontSize = 48.0f;
        label->bold = true;
    }
    // The listener keeps this plain pointer, so the station has to live as long as the button can
    // be clicked. The button hangs under mainUI, not under the wheel.
    FortuneWheelTrigger* target = &station;
    close->onClick.AddListener([target] { target->Out(); });
    close->gameObject()->SetActive(false);
    return close;
}

// Where a won hair or skin flies: an anchor the wheel places over the hero, in a holder of its own.
Transform* BuildPrizeTarget(RectTransform* mainUI) {
    // Only the inner Target is returned, so the wheel can move it while the holder keeps its
    // place.
    RectTransform* holder = UIFactory::CreateElement("WheelPrize", mainUI, {10, 10});
    return UIFactory::CreateElement("Target", holder, {10, 10})->transform();
}

// Each sector pays its kind of prize, and the close button works again once the spin is over.
void BindPrizes(FortuneWheelManager& manager) {
    FortuneWheelManager* wheel = &manager;
    for (FortuneWheelSector& sector : manager.Sectors) {
        switch (sector.TypeReward) {
            case TypeReward::Money:
                sector.RewardCallback.AddListener([wheel] { wheel->RewardCoins(); });
                break;
            case TypeReward::Gem:
                sector.RewardCallback.AddListener([wheel] { wheel->RewardGems(); });
                break;
            case TypeReward::ShardPet:
                sector.RewardCallback.AddListener([wheel] { wheel->RewardShards(); });
                break;
            case TypeReward::Hair:
                sector.RewardCallback.AddListener([wheel] { wheel->RewardUnlockHair(); });
                break;
            case TypeReward::Skin:
                sector.RewardCallback.AddListener([wheel] { wheel->RewardUnlockSkin(); });
                break;
        }
        // Added after the prize listener, and for a kind the switch doesn't know as well. btnClose
        // is read when the callback runs, not when it is bound.
        sector.RewardCallback.AddListener([wheel] { FortuneWheelManager::EnableButton(wheel->btnClose); });
    }
}

}  // namespace

// Returns null before creating anything when the hub or its place is absent. Without `mainUI` the
// wheel is still built, but has no close button and no prize target.
FortuneWheelManager* Build(World& world, GameObject* hub, RectTransform* mainUI) {
    Transform* place = hub ? hub->transform()->Find("LuckyWheelPlace") : nullptr;
    if (!place) {
        Log::Error("[wheel] the hub has no \"LuckyWheelPlace\"; there is no lucky wheel");
        return nullptr;
    }
    // Comes before the first Picture, which asks for a sprite by name and reads its size at once.
    AttractionSprites::Register();
    GameObject* root = world.CreateGameObject("LuckyWheel", place);
    Transform* wheel = root->transform();
    auto* manager = root->AddComponent<FortuneWheelManager>();
    auto* station = root->AddComponent<FortuneWheelTrigger>();
    manager->fortuneWheelTrigger = station;
    station->wheel = manager;
    BuildStand(world, wheel);
    BuildDisc(world, wheel, *manager);
    // Has to follow BuildDisc, which sizes Sectors; earlier the peg count would be 0. BindPrizes
    // below depends on the same list.
    BuildPointer(world, wheel, *manager, static_cast<int>(manager->Sectors.size()));
    station->btnWheel = BuildButton(world, wheel, *station);
    station->fingy = BuildHint(world, wheel);
    station->circle =
        AttractionMarks::FloorCircle(world, "FloorCircle", wheel, kSpot, kCircleRadius, *station);
    BuildMarks(world, wheel, *station);
    station->wheelCam = BuildCamera(world, wheel);
    if (mainUI) {
        manager->btnClose = BuildCloseButton(mainUI, *station);
        manager->prizeTarget = BuildPrizeTarget(mainUI);
    }
    BindPrizes(*manager);
    return manager;
}

}  // namespace LuckyWheelBuilder

namespace {

// The path repeats the names used by Build, "LuckyWheelPlace" and "LuckyWheel"; renaming either
// one there makes both start situations fail.
FortuneWheelTrigger* StationOf(World& world) {
    GameObject* root = world.Find("Hub/LuckyWheelPlace/LuckyWheel");
    return root ? root->GetComponent<FortuneWheelTrigger>() : nullptr;
}

// The hero dropped on the wheel's circle with the wheel free: standing still there opens the view, as for
// a player who walked there.
FortuneWheelTrigger* StepOn(World& world) {
    FortuneWheelTrigger* station = StationOf(world);
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!station || !hero || !station->circle) {
        Log::Error("[wheel] no lucky wheel or no hero to put at it");
        return nullptr;
    }
    // Clears the wait so that the wheel counts as free.
    station->TimeDelayLuckySpin = 0.0f;
    Vector3 spot = station->circle->transform()->position();
    // Keeps the hero's own height, so the move is only across the floor.
    spot.y = hero->transform()->position().y;
    hero->Teleport(spot);
    return station;
}

// Once no advert covers the game: the press on the button.
struct PressSpin {
    // A Ref rather than a plain pointer, because the station may be destroyed while a delayed call
    // is pending; the test below then ends the retries.
    Ref<FortuneWheelTrigger> station;
    void operator()() const {
        if (!station) return;
        if (GameManager::isPausing || !station->IsViewOpen()) {
            // Tries again with a copy of itself. SetUpdate(true) keeps the delay running apart
            // from the game's time scale, so a pause doesn't hold it up.
            Tween::DelayedCall(0.5f, *this).SetUpdate(true);
            return;
        }
        if (station->btnWheel) station->btnWheel->OnMouseDown();
    }
};

const StartSituations::Registration wheelStart{
    {"wheel",
     "the hero at the lucky wheel, its view open and the spin button ready",
     {},
     [](World& world, const std::string&) { return StepOn(world) != nullptr; }}};

const StartSituations::Registration spinStart{
    {"spin",
     "the hero at the lucky wheel with the button pressed: the wheel turning",
     {},
     [](World& world, const std::string&) {
         FortuneWheelTrigger* station = StepOn(world);
         if (!station) return false;
         // The first try comes after 1 second, then one every half second: a view that opens at
         // 1.2 seconds gets its press at about 1.5.
         Tween::DelayedCall(1.0f, PressSpin{station}).SetUpdate(true);
         return true;
     }}};

const SceneBuilders::Registration wheelStep{{"lucky-wheel", SceneStep::Systems, [](GameSceneParts& parts) {
                                                 // Without a UI the wheel is built with a null
                                                 // mainUI. The result isn't used, so a hub without
                                                 // the place only logs and scene building goes on.
                                                 RectTransform* mainUI =
                                                     parts.ui ? parts.ui->MainUI : nullptr;
                                                 LuckyWheelBuilder::Build(parts.world, parts.hub, mainUI);
                                             }}};

}  // namespace
