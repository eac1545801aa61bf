/*
 * Builds everything the slap duel needs and wires it to one SlapManager: the hall with its two
 * fighters, a separate preview set, the duel display, the entry panel and the result panel. Build
 * runs the steps in a fixed order, since the display hangs its bars on fighters that must already
 * exist and the manager must be there for the builders to fill in. The stage, the preview, the
 * display and the entry panel are switched off once built. Two registrations at the end connect it
 * to the program: one runs Build in the Systems step, the other offers start situations that enter
 * a duel through the manager.
 */
#include "content/slap/SlapStageBuilder.h"

#include <cmath>
#include <string>

#include "combat/PlayerManager.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/skins/PlayerSkinManager.h"
#include "content/ArcMeter.h"
#include "content/SceneBuilders.h"
#include "content/SceneSolids.h"
#include "content/UiBuild.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/IoArenaBuilder.h"
#include "content/characters/FighterBuilder.h"
#include "content/characters/RagdollBuilder.h"
#include "content/hub/HubBuilder.h"
#include "content/slap/SlapAnimations.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "modes/slap/PowerBar.h"
#include "modes/slap/SlapManager.h"
#include "modes/slap/SlapStat.h"
#include "modes/slap/TouchToTap.h"
#include "modes/slap/UIStatus.h"
#include "modes/slap/UiEndSlap.h"
#include "modes/slap/UiEnterSlap.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/effects/Bobbing.h"

namespace SlapStageBuilder {

namespace {
// Far from the hub and the arena maps, so neither is ever in view of the other.
const Vector3 kStage{30000, 0, 0};
// The preview set lies 6000 behind the stage. The hall's floor reaches 3000 from its root and the
// preview's floor 1200 from its own, so 1800 of empty space stays between them.
const Vector3 kPreview{30000, 0, 6000};
// Other heights build on this one. The mat is 4 thick and lies on the deck, so its top is at 114,
// and the fighters are placed at kDeck + 4 to stand on it.
constexpr float kDeck = 110.0f;       // height of the platform's top
constexpr float kApart = 46.0f;       // each fighter's distance from the middle
const Vector3 kWaiting{0, -3000, 0};  // the hero's spot under the hall, out of every view

const Color kMat(0.78f, 0.12f, 0.14f);
const Color kGold(1.0f, 0.78f, 0.15f);
const Color kWood(0.35f, 0.2f, 0.12f);
const Color kHall(0.16f, 0.14f, 0.24f);

using SceneSolids::Solid;

// An unlit material shows its colour unchanged by the scene's lights. It casts no light either;
// the hall's point lights are separate objects.
GameObject* Glowing(World& world, const char* name, Transform* parent, MeshPtr mesh, Color colour,
                    Vector3 at) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Unlit(colour));
    return go;
}

// Makes a collider with nothing to see; the visible mesh is a separate object. A floor that
// changes size or place has to be changed in both. The position is the box's centre, so a box 20
// high at y -10 has its top at 0.
void Floor(World& world, Transform* parent, const char* name, Vector3 size, Vector3 at) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    go->SetLayer(Layers::Ground);
    go->AddComponent<BoxCollider>()->size = size;
}

// The eye and the point looked at are both local to the parent, which works because the camera and
// its target object are siblings under it. The two points must differ, or there is no direction to
// look along.
VirtualCamera* View(World& world, const char* name, Transform* parent, Vector3 eye, Vector3 at, int priority,
                    float fov) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(eye);
    GameObject* target = world.CreateGameObject(std::string(name) + "Target", parent);
    target->transform()->SetLocalPosition(at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = priority;
    cam->fieldOfView = fov;
    cam->SetLookAt(target->transform());
    // Gives the camera its aim at once from the same two points, without depending on the look-at
    // having been evaluated.
    go->transform()->SetLocalRotation(Quaternion::LookRotation(at - eye));
    return cam;
}

// Puts the shake on the camera's own object and returns it for the manager to keep. The position
// shakes sideways and up but not in depth, and the three axes have different frequencies so that
// they don't move in step.
CameraNoise* Noise(VirtualCamera* cam) {
    auto* noise = cam->gameObject()->AddComponent<CameraNoise>();
    noise->noiseProfile.positionAmplitude = {3.0f, 3.0f, 0.0f};
    noise->noiseProfile.rotationAmplitude = {0.5f, 0.5f, 0.4f};
    noise->noiseProfile.frequency = {6.0f, 7.5f, 5.0f};
    return noise;
}

// A spectator: a body, a head and two arms up, in a shirt colour of its own, bobbing in its seat.
void Spectator(World& world, Transform* parent, Vector3 at, float facing, Random& random) {
    static const Color shirts[] = {Color(0.9f, 0.25f, 0.2f),  Color(0.2f, 0.5f, 0.95f),
                                   Color(0.95f, 0.8f, 0.2f),  Color(0.3f, 0.75f, 0.35f),
                                   Color(0.7f, 0.35f, 0.85f), Color(0.95f, 0.55f, 0.2f),
                                   Color(0.9f, 0.9f, 0.92f)};
    static const Color skins[] = {Color(1.0f, 0.84f, 0.68f), Color(0.85f, 0.62f, 0.45f),
                                  Color(0.55f, 0.38f, 0.26f)};
    GameObject* fan = world.CreateGameObject("Fan", parent);
    fan->transform()->SetLocalPosition(at);
    fan->transform()->SetLocalEulerAngles({0, facing, 0});
    // The upper bound is exclusive here and equals the length of the array, 7 shirts and 3 skins.
    // A colour added to either list is not used until its number is raised too.
    const Color shirt = shirts[random.Range(0, 7)];
    const Color skin = skins[random.Range(0, 3)];
    Solid(world, "Body", fan->transform(), MeshFactory::Capsule(26, 100, 10, 3), shirt, {0, 50, 0});
    Solid(world, "Head", fan->transform(), MeshFactory::Sphere(20, 12, 8), skin, {0, 122, 0});
    // Of the draws 0, 1 and 2 only 0 means not cheering, so about two fans in three have their
    // arms up at 160 degrees and the rest let them hang at 20.
    const bool cheering = random.Range(0, 3) != 0;
    for (int side = -1; side <= 1; side += 2) {
        GameObject* arm = Solid(world, "Arm", fan->transform(), MeshFactory::Capsule(8, 60, 8, 2), shirt,
                                {26.0f * static_cast<float>(side), 95, 0});
        // Multiplying by the side mirrors the pose: a cheering fan's arms are turned by -160 and
        // 160 degrees.
        arm->transform()->SetLocalEulerAngles({0, 0, (cheering ? 160.0f : 20.0f) * static_cast<float>(side)});
    }
    // Bobbing up and down at a pace of its own, for as long as the hall is shown.
    auto* bob = fan->AddComponent<Bobbing>();
    // The lift comes out between 8 and 18, half a period between 0.25 and 0.55 and the delay up to
    // 0.4, so neighbours don't move as one block. Each draw advances the generator shared by all
    // seats, so one more draw here changes every fan after it.
    bob->lift = 8.0f + random.Range(0.0f, 10.0f);
    bob->halfPeriod = 0.25f + random.Range(0.0f, 0.3f);
    bob->delay = random.Range(0.0f, 0.4f);
}

// The hall: a dark floor, the raised platform with its mat and gold trim, stands of spectators on three
// sides, lamp posts at the platform's corners and a banner over the back.
void BuildHall(World& world, Transform* stage, SlapManager& manager) {
    Solid(world, "HallFloor", stage, MeshFactory::Plane(6000, 6000), Color(0.22f, 0.2f, 0.3f), {0, 0, 0});
    // The collider's top is at y 0, level with the visible floor plane.
    Floor(world, stage, "HallGround", {6000, 20, 6000}, {0, -10, 0});
    Solid(world, "Platform", stage, MeshFactory::RoundedBox({700, kDeck, 480}, 12), kWood,
          {0, kDeck * 0.5f, 0});
    Floor(world, stage, "Deck", {700, kDeck, 480}, {0, kDeck * 0.5f, 0});
    Solid(world, "Mat", stage, MeshFactory::Box({620, 4, 400}), kMat, {0, kDeck + 2, 0});
    // The stripe is 5 thick against the mat's 4, so its top is 1 higher. With equal tops the two
    // surfaces would flicker through each other.
    Solid(world, "MatStripe", stage, MeshFactory::Box({14, 5, 400}), Color::white(), {0, kDeck + 2.5f, 0});
    Solid(world, "TrimFront", stage, MeshFactory::Box({710, 16, 16}), kGold, {0, kDeck, -242});
    Solid(world, "TrimBack", stage, MeshFactory::Box({710, 16, 16}), kGold, {0, kDeck, 242});
    // Half the deck's height, centred at a quarter of it, so the block stands on the hall floor
    // and ends at y 55. In depth it runs from -330 to -240, where the platform's front edge
    // begins.
    Solid(world, "Steps", stage, MeshFactory::Box({200, kDeck * 0.5f, 90}), kWood, {0, kDeck * 0.25f, -285});
    // Lamp posts with glowing heads at the corners.
    for (int x = -1; x <= 1; x += 2)
        for (int z = -1; z <= 1; z += 2) {
            // Only the pass with z = 1 gets as far as building, so there are two posts, at x -330
            // and 330 and z 240, the platform's back edge.
            const Vector3 foot{330.0f * static_cast<float>(x), kDeck, 220.0f * static_cast<float>(z) + 20};
            if (z < 0) continue;  // the front ones would stand in the cameras' way
            Solid(world, "Post", stage, MeshFactory::Cylinder(8, 260), Color(0.15f, 0.15f, 0.18f),
                  foot + Vector3(0, 130, 0));
            // The post ends 260 above its foot and the lamp's centre is at 270 with a radius of
            // 22, so the head overlaps the top of the post and leaves no gap.
            Glowing(world, "Lamp", stage, MeshFactory::Sphere(22, 12, 8), Color(1.0f, 0.95f, 0.7f),
                    foot + Vector3(0, 270, 0));
        }
    // The banner over the back of the hall.
    Solid(world, "BannerBoard", stage, MeshFactory::Box({900, 200, 20}), Color(0.55f, 0.1f, 0.5f),
          {0, 620, 900});
    GameObject* title = world.CreateGameObject("BannerTitle", stage);
    // The board's front face is at z 890, so the letters float 5 in front of it and aren't buried
    // in the board. The half turn below points them towards the cameras on the negative z side.
    title->transform()->SetLocalPosition({0, 620, 885});
    title->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* text = title->AddComponent<WorldText>();
    text->text = "巴掌之王";
    text->fontSize = 120.0f;
    text->color = kGold;
    // Stands: three tiers on the back and both sides, each seat taken.
    Random random(0x51A9);
    // The fixed seed gives the same crowd on each run, as long as the order of the loops and draws
    // stays the same. Each tier is 80 higher and 150 further out than the one before.
    for (int tier = 0; tier < 3; ++tier) {
        const float rise = 80.0f * static_cast<float>(tier);
        const float out = 150.0f * static_cast<float>(tier);
        Solid(world, "StandBack", stage, MeshFactory::Box({1500 + 2 * out, 80, 140}), kHall,
              {0, rise + 40, 560 + out});
        for (int seat = 0; seat < 9 + tier; ++seat) {
            // Spreads the seats evenly from end to end; the divisor is the number of seats less
            // one, so the last seat lands exactly on the far end. In tier 0, nine seats run from
            // -600 to 600 in steps of 150; in tier 2, eleven seats run from -840 to 840 in steps
            // of 168.
            const float x = -600.0f - out * 0.8f +
                            (1200.0f + out * 1.6f) * static_cast<float>(seat) / static_cast<float>(8 + tier);
            Spectator(world, stage, {x, rise + 80, 560 + out}, 180, random);
        }
        for (int side = -1; side <= 1; side += 2) {
            // The side stands are at 720, 870 and 1020 from the middle. Fans on the right are
            // turned by -90 and those on the left by 90, so both sides look at the platform.
            const float sx = (720.0f + out) * static_cast<float>(side);
            Solid(world, "StandSide", stage, MeshFactory::Box({140, 80, 900}), kHall, {sx, rise + 40, 100});
            for (int seat = 0; seat < 5; ++seat)
                Spectator(world, stage, {sx, rise + 80, -220.0f + 160.0f * static_cast<float>(seat)},
                          side > 0 ? -90.0f : 90.0f, random);
        }
    }
    // Light: a warm key from the front, the lamps' glow at the corners.
    GameObject* sun = world.CreateGameObject("StageLight", stage);
    // A directional light has no place that matters; only this rotation decides where the light
    // comes from.
    sun->transform()->SetLocalEulerAngles({55, 20, 0});
    auto* key = sun->AddComponent<Light>();
    key->type = Light::Type::Directional;
    key->color = Color(1.0f, 0.95f, 0.85f);
    key->intensity = 1.15f;
    key->shadows = Light::Shadows::Hard;
    for (int x = -1; x <= 1; x += 2) {
        GameObject* lamp = world.CreateGameObject("LampLight", stage);
        // These two lights stand in front of the fighters at z -150, not at the lamp heads at z
        // 240, so they brighten the side that the cameras see.
        lamp->transform()->SetLocalPosition({300.0f * static_cast<float>(x), kDeck + 300, -150});
        auto* point = lamp->AddComponent<Light>();
        point->type = Light::Type::Point;
        point->color = Color(1.0f, 0.85f, 0.6f);
        point->intensity = 0.8f;
        point->range = 900.0f;
    }
    // Where the hero waits while its stand-in duels.
    Floor(world, stage, "WaitingFloor", {400, 20, 400}, kWaiting - Vector3(0, 10, 0));
    // The floor above is placed in the stage's local space, while this point is in world space,
    // hence the added kStage. The sum holds as long as the stage root is neither turned nor
    // scaled. The floor's centre is 10 lower and its box 20 high, so the point lies exactly on its
    // top.
    manager.heroWaitingPoint = kStage + kWaiting;
}

// A duel fighter: the slap graph, a body of kind Skin, the duel stats.
template <class Skin>
SlapStat* Fighter(World& world, Transform* parent, const char* name, TypeBody type, Vector3 at, float facing,
                  Skin*& skin) {
    // The body's kind is deduced from the pointer passed as the last argument. The concrete skin
    // goes back through that reference because the caller needs it in its own type, while the
    // result is the SlapStat.
    GameObject* root = world.CreateGameObject(name, parent);
    root->transform()->SetLocalPosition(at);
    root->transform()->SetLocalEulerAngles({0, facing, 0});
    auto* animator = root->AddComponent<Animator>(SlapAnimations::Controller());
    skin = FighterBuilder::AddBody<Skin>(*root, type, 0);
    auto* stat = root->AddComponent<SlapStat>();
    // Only the animator is set here. The skins, the target and the player flag are filled in by
    // Build, and the status bar by BuildDisplay.
    stat->anim = animator;
    return stat;
}

// Like Fighter but without a SlapStat, so the model takes no part in a duel and just holds the
// state it is given. That name has to be a state of the slap graph.
template <class Skin>
Skin* PreviewModel(World& world, Transform* parent, const char* name, TypeBody type, Vector3 at, float facing,
                   const char* state) {
    GameObject* root = world.CreateGameObject(name, parent);
    root->transform()->SetLocalPosition(at);
    root->transform()->SetLocalEulerAngles({0, facing, 0});
    auto* animator = root->AddComponent<Animator>(SlapAnimations::Controller());
    animator->Play(state);
    return FighterBuilder::AddBody<Skin>(*root, type, 0);
}

// The preview behind the entry panel: both fighters on a round podium before a curtain, under a lamp.
GameObject* BuildPreview(World& world, SlapManager& manager) {
    // The preview has no parent, so it can be shown while the stage is off. The podium is 30 high
    // with its base on the floor, which is why the models are placed at y 30.
    GameObject* preview = world.CreateGameObject("SlapPreview");
    preview->transform()->SetPosition(kPreview);
    Transform* t = preview->transform();
    Solid(world, "Podium", t, MeshFactory::Cylinder(260, 30, 40), Color(0.3f, 0.16f, 0.4f), {0, 15, 0});
    Solid(world, "PodiumRing", t, MeshFactory::Ring(250, 268, 32, 48), kGold, {0, 16, 0});
    Solid(world, "Curtain", t, MeshFactory::Box({1600, 900, 20}), Color(0.45f, 0.08f, 0.14f), {0, 400, 420});
    Solid(world, "Floor", t, MeshFactory::Plane(2400, 2400), Color(0.12f, 0.1f, 0.18f), {0, 0, 0});
    GameObject* lampObject = world.CreateGameObject("PreviewLight", t);
    lampObject->transform()->SetLocalPosition({0, 420, -300});
    auto* lamp = lampObject->AddComponent<Light>();
    lamp->type = Light::Type::Point;
    lamp->color = Color(1.0f, 0.95f, 0.85f);
    lamp->intensity = 1.6f;
    lamp->range = 1500.0f;
    // A yaw of 180 would face the camera straight on. With 150 for the left model and 210 for the
    // right one, both are turned 30 degrees inwards, half to the camera and half to each other.
    manager.playerUIPos = PreviewModel<PlayerSkinManager>(world, t, "PlayerUIPos", TypeBody::brawnix,
                                                          {-90, 30, 0}, 150, "Idle");
    manager.enemyUIPos = PreviewModel<EnemySkinManager>(world, t, "EnemyUIPos", TypeBody::brawnixEnemy,
                                                        {90, 30, 0}, 210, "WaitForGetSlapped01");
    // Framed so the two stand in the open middle of the entry panel.
    View(world, "PreviewCam", t, {0, 190, -820}, {0, 80, 0}, 50, 40);
    // The preview's camera is a child and goes off with it. Its priority of 50 is above the stage
    // cameras' 30 and 40, so it should be active only while the preview is shown.
    preview->SetActive(false);
    return preview;
}

void RegisterSprites() {
    // One name stands for the whole set, as all the sprites are registered together. This keeps a
    // second Build from registering them again; a new sprite belongs after this check.
    if (SpriteLibrary::Has("SlapBannerWin")) return;
    // Layer corners are fractions of the sprite's size, and later layers cover earlier ones. The
    // dark tails come first, then the body, a dark inset and a slightly smaller inset in the main
    // colour. The last two differ by 0.02 of 760 at each side, which leaves a dark line about 15
    // wide.
    auto ribbon = [](const char* name, Color main, Color dark) {
        Sprite s{name, {760, 220}, {}};
        s.layers = {{SpriteShape::Triangle, {0.0f, 0.1f}, {0.16f, 0.7f}, dark, 0},
                    {SpriteShape::Triangle, {0.84f, 0.1f}, {1.0f, 0.7f}, dark, 0},
                    {SpriteShape::RoundedRect, {0.08f, 0.2f}, {0.92f, 0.95f}, main, 26},
                    {SpriteShape::RoundedRect, {0.12f, 0.28f}, {0.88f, 0.87f}, dark, 20},
                    {SpriteShape::RoundedRect, {0.14f, 0.31f}, {0.86f, 0.84f}, main, 18}};
        SpriteLibrary::Register(std::move(s));
    };
    ribbon("SlapBannerWin", Color(1.0f, 0.76f, 0.12f), Color(0.8f, 0.45f, 0.05f));
    ribbon("SlapBannerLose", Color(0.55f, 0.58f, 0.66f), Color(0.3f, 0.32f, 0.4f));
    // The main star is inset by 6 percent on each side, so the larger one behind it shows as a
    // rim, about 16 wide on a sprite of 260.
    auto burst = [](const char* name, Vector2 size, Color main, Color rim) {
        Sprite s{name, size, {}};
        s.layers = {{SpriteShape::Star, {0, 0}, {1, 1}, rim, 0.62f},
                    {SpriteShape::Star, {0.06f, 0.06f}, {0.94f, 0.94f}, main, 0.62f}};
        SpriteLibrary::Register(std::move(s));
    };
    // BuildDisplay passes these three names to TouchToTap as strings, so a name changed here must
    // be changed there too.
    burst("SlapLabelRed", {220, 220}, Color(0.75f, 0.3f, 0.3f), Color(0.35f, 0.1f, 0.1f));
    burst("SlapLabelYellow", {260, 260}, Color(1.0f, 0.85f, 0.2f), Color(0.7f, 0.35f, 0.05f));
    burst("SlapLabelGreen", {320, 320}, Color(0.3f, 0.95f, 0.4f), Color(0.05f, 0.45f, 0.15f));
    Sprite vs{"SlapVs", {180, 180}, {}};
    vs.layers = {{SpriteShape::Circle, {0, 0}, {1, 1}, Color(0.1f, 0.08f, 0.16f, 0.9f), 0},
                 {SpriteShape::Ring, {0, 0}, {1, 1}, kGold, 0.12f}};
    SpriteLibrary::Register(std::move(vs));
}

// The label is returned so that callers can set its colour or keep it for later updates. The
// default box is wide; narrow places such as the bars pass their own.
Text* Label(const std::string& name, RectTransform* parent, std::string text, float size, Vector2 at,
            Vector2 box = {700, 90}) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->outline = true;
    label->bold = true;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

// A fighter's bar at the top of the screen: name, the fill in its colour and "current / max".
UIStatus* StatusBar(RectTransform* display, const char* name, std::string who, Color colour, float x) {
    RectTransform* box = UIFactory::CreateElement(name, display, {470, 150});
    // Hung from the top centre. At x -275 and 275 with a width of 470, the bars end 40 from the
    // middle, so the "VS" disc of 130 overlaps each by 25.
    box->SetAnchors({0.5f, 1}, {0.5f, 1});
    box->SetAnchoredPosition({x, -230});
    auto* status = box->gameObject()->AddComponent<UIStatus>();
    status->oppName = Label("OppName", box, std::move(who), 44, {0, 45}, {460, 60});
    Image* back =
        UIFactory::CreateImage("HpBack", box, "Rounded", Color(0.05f, 0.05f, 0.08f, 0.85f), {460, 62});
    RectOf(back)->SetAnchoredPosition({0, -20});
    Image* fill = UIFactory::CreateImage("HpBar", RectOf(back), "Rounded", colour, {448, 50});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The left bar fills from its left edge and the right bar from its right edge, so both empty
    // from the middle of the screen outwards. The sign of x alone decides which side it is.
    fill->fillOrigin = x < 0 ? 0 : 1;
    fill->raycastTarget = false;
    status->hpBar = fill;
    status->hpTxt = Label("HpTxt", RectOf(back), "0 / 0", 34, {0, 0}, {440, 56});
    return status;
}

// The duel display under the main interface layer: the two bars with "VS" between, the hit label over
// the opponent, the meter and the big tap button at the bottom.
GameObject* BuildDisplay(RectTransform* mainUI, SlapManager& manager) {
    // Both fighters must already be stored in the manager, because their status fields are written
    // straight away without a null check.
    RectTransform* display = UIFactory::CreateStretched("UiSlap", mainUI);
    manager.playerStat->status = StatusBar(display, "PlayerStatus", "我", Color(0.25f, 0.7f, 1.0f), -275);
    manager.enemyStat->status = StatusBar(display, "EnemyStatus", "对手", Color(1.0f, 0.3f, 0.25f), 275);
    Image* vs = UIFactory::CreateImage("Vs", display, "SlapVs", Color::white(), {130, 130});
    RectOf(vs)->SetAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(vs)->SetAnchoredPosition({0, -230});
    vs->raycastTarget = false;
    Label("VsText", RectOf(vs), "VS", 54, {0, 0}, {130, 80})->color = kGold;

    RectTransform* labelSpot = UIFactory::CreateElement("HitLabel", display, {320, 320});
    labelSpot->SetAnchoredPosition({150, 250});
    Image* label = UIFactory::CreateImage("IcDmg", labelSpot, "SlapLabelYellow", Color::white(), {260, 260});
    label->raycastTarget = false;
    Text* word = Label("Word", RectOf(label), "", 56, {0, 0}, {420, 90});

    // The bands overlap instead of adjoining, so they are listed from widest to narrowest:
    // position 0 lies in all three and has to show green, 30 lies in yellow and red. PowerBar
    // receives the pointer but not these limits, so moving a band here changes the meter that is
    // drawn.
    const ArcMeter::Parts meter = ArcMeter::Build("PowerBar", display,
                                                  {{"Red", -77, 77, Color(0.9f, 0.15f, 0.15f)},
                                                   {"Yellow", -45, 45, Color(1.0f, 0.85f, 0.15f)},
                                                   {"Green", -10, 7, Color(0.2f, 0.9f, 0.3f)}},
                                                  "在绿色区域点击！", 640);
    auto* bar = meter.root->gameObject()->AddComponent<PowerBar>();
    bar->pointer = meter.pointer;
    bar->timePointer = 1.0f;
    // What a slap now would take off, over the pointer's hub.
    bar->dmg = Label("Dmg", meter.hub, "0", 60, {0, 70}, {300, 80});
    // The manager keeps the meter's object and not its PowerBar component; TouchToTap gets the
    // component.
    manager.powerBar = meter.root->gameObject();

    Button* tap = UIFactory::CreateButton("BtnTap", display, "巴掌", "Circle", {270, 270});
    RectTransform* tapRect = RectOf(tap);
    tapRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    tapRect->SetAnchoredPosition({0, 190});
    // Relies on the button carrying an Image on its own object. The caption below is checked, and
    // if there is none only its styling is skipped.
    tap->GetComponent<Image>()->color = Color(1.0f, 0.45f, 0.2f);
    if (Text* caption = tap->GetComponentInChildren<Text>()) {
        caption->fontSize = 80;
        caption->bold = true;
        caption->outline = true;
    }
    // On the opponent's turn, where the dial stood.
    Text* waiting = Label("EnemyTurnHint", display, "对手准备出手…", 64, {0, 0}, {800, 100});
    RectTransform* waitingRect = RectOf(waiting);
    waitingRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    waitingRect->SetAnchoredPosition({0, 620});
    waiting->color = Color(1.0f, 0.55f, 0.45f);
    // Starts hidden. The manager gets the object below, so it can show the hint as a whole.
    waiting->gameObject()->SetActive(false);
    manager.enemyTurnHint = waiting->gameObject();

    auto* touch = display->gameObject()->AddComponent<TouchToTap>();
    touch->power = bar;
    touch->ic_Dmg = label;
    // These are sprite names, not texts. They run in the same order as the words below, red,
    // yellow, green from weakest to strongest, so an entry moved in one list must be moved in the
    // other.
    touch->textDmg = {"SlapLabelRed", "SlapLabelYellow", "SlapLabelGreen"};
    touch->word = word;
    touch->words = {"太弱了", "不错！", "超级巴掌！"};
    touch->btn = tap;
    display->gameObject()->SetActive(false);
    return display->gameObject();
}

// Puts the caption 45 above the given y and the number 10 below it: for y 120 they are at 165 and
// 110. Only the number is returned, as the caption doesn't change.
Text* StatRow(RectTransform* card, const std::string& name, const char* caption, float x, float y) {
    Label(name + "Caption", card, caption, 36, {x, y + 45}, {360, 60})->color = Color(0.8f, 0.82f, 0.9f);
    return Label(name, card, "0", 56, {x, y - 10}, {360, 80});
}

// The entry panel: the title and the rung at the top, the live preview through the open middle, both
// sides' numbers and the buttons at the bottom.
UiEnterSlap* BuildEntry(RectTransform* canvasRoot) {
    // The root itself gets no image. That leaves the space between the band and the card open to
    // the preview.
    RectTransform* panel = UIFactory::CreateStretched("UiEnterSlap", canvasRoot);
    auto* entry = panel->gameObject()->AddComponent<UiEnterSlap>();
    // The band over the head-up display: the duel is chosen here, the hub's buttons wait.
    RectTransform* band =
        RectOf(UIFactory::CreateImage("Band", panel, "White", Color(0.1f, 0.08f, 0.18f, 0.96f)));
    // Anchored to both upper corners with a width delta of 0, the band is as wide as the panel on
    // any screen. With its pivot on the top edge, it hangs 560 down from there.
    band->SetAnchors({0, 1}, {1, 1});
    band->SetPivot({0.5f, 1});
    band->SetSizeDelta({0, 560});
    band->SetAnchoredPosition({0, 0});
    RectTransform* top = UIFactory::CreateElement("Top", band, {900, 200});
    top->SetAnchors({0.5f, 0}, {0.5f, 0});
    top->SetAnchoredPosition({0, 120});
    Label("Title", top, "巴掌对决", 80, {0, 20})->color = kGold;
    Label("Hint", top, "在绿色区域点击打出超级巴掌", 34, {0, -55}, {860, 60});
    RectTransform* card = RectOf(
        UIFactory::CreateImage("Card", panel, "Rounded", Color(0.1f, 0.08f, 0.18f, 0.92f), {900, 560}));
    card->SetAnchors({0.5f, 0}, {0.5f, 0});
    card->SetAnchoredPosition({0, 330});
    Label("PlayerName", card, "我", 50, {-220, 220}, {360, 70})->color = Color(0.45f, 0.8f, 1.0f);
    Label("EnemyName", card, "对手", 50, {220, 220}, {360, 70})->color = Color(1.0f, 0.5f, 0.45f);
    Label("VsText", card, "VS", 60, {0, 120}, {120, 80})->color = kGold;
    entry->playerAtkText = StatRow(card, "PlayerAtkText", "攻击", -220, 120);
    entry->enemyAtkText = StatRow(card, "EnemyAtkText", "攻击", 220, 120);
    entry->playerHpText = StatRow(card, "PlayerHpText", "生命", -220, -10);
    entry->enemyHpText = StatRow(card, "EnemyHpText", "生命", 220, -10);
    entry->fightBtn = UIFactory::CreateButton("FightBtn", card, "开战", "Rounded", {440, 130});
    RectOf(entry->fightBtn)->SetAnchoredPosition({0, -190});
    entry->fightBtn->GetComponent<Image>()->color = Color(0.3f, 0.8f, 0.35f);
    entry->closeBtn = UIFactory::CreateButton("CloseBtn", top, "X", "Rounded", {100, 100});
    RectOf(entry->closeBtn)->SetAnchoredPosition({390, 40});
    panel->gameObject()->SetActive(false);
    return entry;
}

UiEndSlap* BuildResult(RectTransform* canvasRoot) {
    // Card returns the inner card, but the component goes on the card's parent, so it controls the
    // panel as a whole and not just the card.
    RectTransform* card = ArenaPanels::Card("UiEndSlap", canvasRoot);
    auto* result = card->parentRect()->gameObject()->AddComponent<UiEndSlap>();
    // The win banner comes first and the lose banner second. Both names must match the sprites
    // made by RegisterSprites.
    result->banners = {"SlapBannerWin", "SlapBannerLose"};
    result->banner = UIFactory::CreateImage("Banner", card, "SlapBannerWin", Color::white(), {760, 220});
    RectOf(result->banner)->SetAnchoredPosition({0, 380});
    result->banner->raycastTarget = false;
    result->bannerText = Label("BannerText", RectOf(result->banner), "胜利！", 84, {0, 30}, {600, 110});
    Label("RewardTitle", card, "奖励", 44, {0, 170})->color = Color(0.8f, 0.82f, 0.9f);
    // Has to run before the icons are placed: the loop below reads the positions of moneyText and
    // expText, which nothing else in this function sets.
    ArenaPanels::BuildResult(*result, card);
    // What each amount is: the money and experience icons the reward flies as.
    const char* icons[] = {"IconMoney", "IconExp"};
    Text* rows[] = {result->moneyText, result->expText};
    for (int k = 0; k < 2; ++k) {
        Image* icon = UIFactory::CreateImage(icons[k], card, icons[k], Color::white(), {64, 64});
        icon->raycastTarget = false;
        // Takes the height from the row's own text, so the icon stays beside its amount if the
        // rows are laid out differently.
        RectOf(icon)->SetAnchoredPosition({-170, RectOf(rows[k])->anchoredPosition().y});
    }
    return result;
}
}  // namespace

// Without a canvas or a UIController the result is a manager with its stage and preview but no
// panels, so the panel pointers can't be assumed to be set.
SlapManager* Build(GameSceneParts& parts) {
    World& world = parts.world;
    RegisterSprites();
    RagdollBuilder::SetUpCollisions(world);
    // Created before the hall, the preview and the display, because each of those builders writes
    // into it.
    auto* manager = world.CreateGameObject("SlapManager")->AddComponent<SlapManager>();
    if (DataController::TablesLoaded()) {
        const SlapData& slap = DataController::Tables().slap;
        manager->levelEnemy = slap.levelEnemy;
        manager->skillLevels = slap.skillLevels;
    } else {
        Log::Error("[slap] the tables are not loaded; the duel has a one-rung ladder and no odds");
    }

    GameObject* stage = world.CreateGameObject("SlapStage");
    stage->transform()->SetPosition(kStage);
    Transform* s = stage->transform();
    BuildHall(world, s, *manager);
    PlayerSkinManager* heroSkin = nullptr;
    EnemySkinManager* enemySkin = nullptr;
    SlapStat* hero =
        Fighter(world, s, "PlayerFighter", TypeBody::brawnix, {-kApart, kDeck + 4, 0}, 90, heroSkin);
    SlapStat* enemy =
        Fighter(world, s, "EnemyFighter", TypeBody::brawnixEnemy, {kApart, kDeck + 4, 0}, -90, enemySkin);
    // The same skin is stored twice, once in its concrete type and once in the field that both
    // sides share, so code that doesn't care about the side can use the latter.
    hero->playerSkinManager = heroSkin;
    hero->characterSkinManager = heroSkin;
    hero->isPlayer = true;
    enemy->enemySkinManager = enemySkin;
    enemy->characterSkinManager = enemySkin;
    enemy->skillLevel = DataController::TablesLoaded() ? DataController::Tables().slap.enemySkillLevel : 0;
    // The fighters point at each other, so this can only be done once both exist.
    hero->target = enemy;
    enemy->target = hero;
    manager->playerStat = hero;
    manager->enemyStat = enemy;
    // The hero's view from behind its left shoulder; the opponent's turn from behind the opponent.
    VirtualCamera* heroView =
        View(world, "SlapCam", s, {-100, kDeck + 250, -620}, {15, kDeck + 60, 0}, 30, 40);
    // The hero's camera mirrored across the middle: the eye at x 100 instead of -100, the target
    // at -15 instead of 15. Its priority is higher, 40 against 30, so switching this object on
    // takes over the view and switching it off gives it back.
    VirtualCamera* enemyView =
        View(world, "EnemyCam", s, {100, kDeck + 250, -620}, {-15, kDeck + 60, 0}, 40, 40);
    // The hero's camera comes first and the opponent's second.
    manager->stageNoise = {Noise(heroView), Noise(enemyView)};
    manager->enemyCam = enemyView->gameObject();
    manager->enemyCam->SetActive(false);
    manager->slapGO = stage;
    // Switched off last, after the fighters and cameras have been put in it.
    stage->SetActive(false);

    // In spite of its name the field holds the preview's root object, not a texture.
    manager->renderTexture = BuildPreview(world, *manager);
    if (!parts.canvasRoot || !parts.ui) return manager;
    UIController& ui = *parts.ui;
    // The duel display goes under the main layer if there is one, otherwise straight under the
    // canvas. The entry and result panels go under the canvas in either case.
    RectTransform* mainUI = ui.MainUI ? ui.MainUI : parts.canvasRoot;
    manager->uiSlap = BuildDisplay(mainUI, *manager);
    manager->uiEnterSlap = BuildEntry(parts.canvasRoot);
    manager->uiEndSlap = BuildResult(parts.canvasRoot);
    ui.uIEnterSlap = manager->uiEnterSlap->gameObject();
    if (parts.gameManager && parts.hub) {
        Transform* marker = parts.hub->transform()->Find("Markers/Slap");
        // The return point lies in front of the marker by kReturnBeforeMarker along z, not on it.
        // If the hub has no such marker, it falls back to the world's origin.
        parts.gameManager->posSlap =
            marker ? marker->position() - Vector3(0, 0, IoArenaBuilder::kReturnBeforeMarker)
                   : Vector3(0, 0, 0);
    }
    // Comes after the entry panel has been stored in ui, since the markers are activated with that
    // same ui.
    if (parts.hub) HubBuilder::ActivateMarkers(parts.hub, ui);
    return manager;
}

}  // namespace SlapStageBuilder

namespace {
// Constructing this object at program start does the registering; the lambda runs later, in its
// step. It drops the returned manager, which StartDuel finds through SlapManager::i.
const SceneBuilders::Registration slapStage{{SlapStageBuilder::kName, SceneStep::Systems,
                                             [](GameSceneParts& parts) { SlapStageBuilder::Build(parts); }}};
}  // namespace

namespace {
// The hero on the stage at its first turn: against the saved rung, or rung R (stored, as if the ladder
// had been climbed there); "entry": the entry panel over the live preview, the hero on the marker;
// "mega": the first turn with a mega slap thrown once the stage is up (pictures of a slap landing).
bool StartDuel(World& world, const std::string& argument) {
    SlapManager* manager = SlapManager::i;
    if (!manager) {
        Log::Error("[slap] no slap duel in this world");
        return false;
    }
    if (argument == "entry") {
        GameObject* marker = world.Find("Hub/Markers/Slap");
        // A missing hero or marker only skips the teleport. The panel is still shown, and the
        // result tells whether there was one to show.
        if (GameManager::i && GameManager::i->player && marker)
            GameManager::i->player->Teleport(marker->transform()->position());
        if (manager->uiEnterSlap) manager->uiEnterSlap->gameObject()->SetActive(true);
        return manager->uiEnterSlap != nullptr;
    }
    // The rung is stored before SetUp runs, so the duel is prepared against it. Any other argument
    // must begin with a number, as std::stoi throws if it doesn't; an empty one and "mega" keep
    // the saved rung.
    if (!argument.empty() && argument != "mega") SlapManager::levelCurrent(std::stoi(argument));
    manager->SetUp();
    manager->EnterSlap();
    // The call captures nothing and looks the manager up again when it fires, because in those two
    // seconds the world may have been torn down or the duel may have ended. In either case no slap
    // is thrown.
    if (argument == "mega")
        Tween::DelayedCall(2.0f, [] {
            if (SlapManager::i && SlapManager::i->playerStat && SlapManager::i->InDuel())
                SlapManager::i->playerStat->Slap(ColorSection::Green);
        });
    return true;
}

const StartSituations::Registration slapStart{
    {"slap",
     "the slap duel at the hero's first turn (R: against rung R; entry: "
     "the entry panel; mega: a mega slap thrown)",
     [] {
         // The list is made when it is asked for, not at registration, because the tables are not
         // loaded at program start. With three rungs it reads entry, mega, 0, 1, 2; without tables
         // only the first two remain.
         std::vector<std::string> rungs{"entry", "mega"};
         const size_t count =
             DataController::TablesLoaded() ? DataController::Tables().slap.levelEnemy.size() : 0;
         for (size_t r = 0; r < count; ++r)
             rungs.push_back(std::to_string(r));
         return rungs;
     },
     StartDuel, true}};
}  // namespace
