// The boss fight in the game scene: the controller with the eight bosses and their previews, the boss
// arena (a round stone ring far above the hub, off until a fight), the entry and result panels, the live
// view's camera, the boss stations' return points, and the start situations "boss:N" and "bosspanel:N".
#include <string>
#include <vector>

#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/arenas/ArenaMapBuilder.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/IoArenaBuilder.h"
#include "content/boss/BossTemplates.h"
#include "content/hub/HubBuilder.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/BossMapInfo.h"
#include "modes/boss/BossController.h"
#include "modes/boss/BossPreviewView.h"
#include "modes/boss/UiEndBoss.h"
#include "modes/boss/UiEnterBoss.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace {
// Half the side of the square floor. Walls, pillars and banners are all placed from it, but the
// painted rings and the fighters' points are fixed numbers, so shrinking it means checking those
// too.
constexpr float kArenaHalf = 1000.0f;
// Beside the io maps' place, far above the hub.
const Vector3 kArenaAt(0.0f, ArenaController::kMapHeight, 20000.0f);
// The preview model and its camera, far below the hub.
const Vector3 kPreviewAt(0.0f, -20000.0f, 0.0f);

using ArenaMapBuilder::Block;
using ArenaMapBuilder::Mesh;

// Makes an empty child that marks a spot. The position is local to the root, so the spots in
// BossMapInfo stay right wherever the arena is put.
Transform* Place(GameObject& root, const char* name, Vector3 at) {
    GameObject* go = root.world()->CreateGameObject(name, root.transform());
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// A round stone ring inside a square wall: torches on pillars, a painted circle, banners.
void BuildArena(GameObject& root) {
    ArenaMapBuilder::Layout layout;
    layout.name = "BossArena";
    layout.halfSize = kArenaHalf;
    layout.spawnRadius = 400.0f;
    layout.floor = Color(0.34f, 0.3f, 0.33f);
    ArenaMapBuilder::BuildFlat(root, layout);
    // The light is looked up by name among the root's children after BuildFlat has run. If there
    // is none by that name, this tuning is skipped and the rest of the arena is still built.
    if (Transform* light = root.transform()->Find("Directional Light")) {
        light->SetLocalEulerAngles({50, -30, 0});
        auto* sun = light->GetComponent<Light>();
        sun->color = Color(1.0f, 0.9f, 0.8f);
        sun->intensity = 1.0f;
        sun->shadows = Light::Shadows::Hard;
        sun->shadowDistance = 2200.0f;
    }
    const Color stone(0.45f, 0.4f, 0.42f), dark(0.22f, 0.19f, 0.22f), red(0.7f, 0.12f, 0.12f);
    GameObject* walls = root.world()->CreateGameObject("Walls", root.transform());
    const float t = 80, h = 360;
    // North and south are 2 * 1000 + 2 * 80 = 2160 long and so cover the corners, while east and
    // west are 2000 and fit between them. Centres at 1000 + 40 put the inner faces right on the
    // floor's edge at 1000.
    Block(*walls, "North", {2 * kArenaHalf + 2 * t, h, t}, dark, {0, 0, kArenaHalf + t / 2});
    Block(*walls, "South", {2 * kArenaHalf + 2 * t, h, t}, dark, {0, 0, -kArenaHalf - t / 2});
    Block(*walls, "East", {t, h, 2 * kArenaHalf}, dark, {kArenaHalf + t / 2, 0, 0});
    Block(*walls, "West", {t, h, 2 * kArenaHalf}, dark, {-kArenaHalf - t / 2, 0, 0});
    GameObject* floor = root.world()->CreateGameObject("Paint", root.transform());
    // The painted shapes are flat and lie at slightly different heights, 0.5, 0.8 and 0.9, so that
    // they do not flicker against the floor or each other. The inner disc ends at 760, where the
    // gold ring begins.
    Mesh(*floor, "Ring", MeshFactory::Ring(760, 820, 0, 64), Color(0.75f, 0.62f, 0.3f), {0, 0.8f, 0}, {},
         false);
    Mesh(*floor, "Inner", MeshFactory::Ring(0, 760, 0, 64), Color(0.4f, 0.35f, 0.37f), {0, 0.5f, 0}, {},
         false);
    Mesh(*floor, "Centre", MeshFactory::Ring(180, 200, 0, 48), Color(0.75f, 0.62f, 0.3f), {0, 0.9f, 0}, {},
         false);
    GameObject* pillars = root.world()->CreateGameObject("Pillars", root.transform());
    for (int k = 0; k < 4; ++k) {
        // The two bits of k choose the corner: k % 2 gives the side in x and k / 2 the side in z.
        // So k = 0 stands at (-860, -860), 1 at (860, -860), 2 at (-860, 860) and 3 at (860, 860).
        const float x = (k % 2 ? 1.0f : -1.0f) * (kArenaHalf - 140),
                    z = (k / 2 ? 1.0f : -1.0f) * (kArenaHalf - 140);
        GameObject* pillar = Block(*pillars, "Pillar", {110, 300, 110}, stone, {x, 0, z});
        // Bowl and fire are children of the pillar, so their offsets count from it. 165 is half
        // the pillar's 300 plus half the bowl's 30, which rests the bowl on the top; a change of
        // pillar height has to change both offsets.
        Mesh(*pillar, "Bowl", MeshFactory::Cylinder(70, 30), dark, {0, 165, 0});
        GameObject* fire =
            Mesh(*pillar, "Fire", MeshFactory::Sphere(45), Color(1.0f, 0.6f, 0.15f), {0, 200, 0}, {}, false);
        // An unlit material replaces the one Mesh gave, so the flame keeps its full colour
        // whatever the sun does.
        fire->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Unlit(Color(1.0f, 0.62f, 0.2f)));
    }
    GameObject* banners = root.world()->CreateGameObject("Banners", root.transform());
    // Five banners 330 apart, from x -660 to 660. Odd k, also -1, gives a remainder other than
    // zero and so red; -2, 0 and 2 are gold. At 4 inside the wall's face, a banner 6 thick hangs
    // just clear of it.
    for (int k = -2; k <= 2; ++k)
        Mesh(*banners, "Banner", MeshFactory::Box({120, 220, 6}), k % 2 ? red : Color(0.85f, 0.7f, 0.2f),
             {static_cast<float>(k) * 330.0f, 200, kArenaHalf - 4}, {}, false);
    auto* info = root.AddComponent<BossMapInfo>();
    info->bossPosition = Place(root, "BossPosition", {0, 0, 350});
    // A few steps from the hero: a new player reaches it well inside the time the idle boss gives.
    info->bossTutorialPos = Place(root, "BossTutorialPos", {0, 0, -120});
    // The hero starts 750 from the boss's place at z 350, but only 280 from the tutorial one at z
    // -120.
    info->playerPosition = Place(root, "PlayerPosition", {0, 0, -400});
}

// Puts the two result banners into the sprite library. It has to run before anything asks for them
// by name, which is why BuildResult calls it first.
void RegisterBanners() {
    // Both sprites are registered together, so finding the winning one is enough to know that the
    // pair is there. A second call then changes nothing.
    if (SpriteLibrary::Has("BossWinBanner")) return;
    using S = SpriteShape;
    // The layers' corners are fractions of the sprite's size: 0.2 to 0.8 of a height of 220 makes
    // a board from 44 to 176. The second, slightly smaller board leaves a rim of the first
    // showing.
    Sprite win{"BossWinBanner", {720, 220}, {}};
    win.layers = {SpriteLayer{S::RoundedRect, {0.0f, 0.2f}, {1.0f, 0.8f}, Color(0.95f, 0.72f, 0.15f), 30},
                  SpriteLayer{S::RoundedRect, {0.04f, 0.27f}, {0.96f, 0.73f}, Color(1.0f, 0.85f, 0.3f), 24},
                  SpriteLayer{S::Star, {0.02f, 0.1f}, {0.2f, 0.9f}, Color(1.0f, 0.95f, 0.6f), 0.45f},
                  SpriteLayer{S::Star, {0.8f, 0.1f}, {0.98f, 0.9f}, Color(1.0f, 0.95f, 0.6f), 0.45f}};
    Sprite lose{"BossLoseBanner", {720, 220}, {}};
    lose.layers = {
        SpriteLayer{S::RoundedRect, {0.0f, 0.2f}, {1.0f, 0.8f}, Color(0.35f, 0.38f, 0.5f), 30},
        SpriteLayer{S::RoundedRect, {0.04f, 0.27f}, {0.96f, 0.73f}, Color(0.5f, 0.55f, 0.68f), 24}};
    SpriteLibrary::Register(std::move(win));
    SpriteLibrary::Register(std::move(lose));
}

// Outlined bold text, the common style of both boss panels. The label is returned so that the
// caller can recolour it or keep it as a field of its panel.
Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 at,
            Vector2 box = {800, 90}) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->outline = true;
    label->bold = true;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

// A picture for decoration only: it takes no taps, so they reach whatever lies behind it. Use
// another way for an image that must catch them.
Image* Picture(const char* name, RectTransform* parent, const char* sprite, Vector2 size, Vector2 at,
               Color color = Color::white()) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, color, size);
    RectOf(image)->SetAnchoredPosition(at);
    image->raycastTarget = false;
    return image;
}

// The entry panel: the name at the top, the live view in a frame, the two stat rows and the buttons.
// Its back is the live view's camera, which fills the screen while the panel is up.
UiEnterBoss* BuildEntry(RectTransform* canvasRoot, BossController& boss, Camera* previewCamera) {
    RectTransform* panel = UIFactory::CreateStretched("UiEnterBoss", canvasRoot);
    auto* entry = panel->gameObject()->AddComponent<UiEnterBoss>();
    // Taps that miss the boards stay on the panel.
    Image* back = UIFactory::CreateImage("Back", panel, "White", Color(0, 0, 0, 0.0f));
    // Stretched over the whole panel. It is made without Picture because that would turn off its
    // taps, and it has to catch them though it is fully transparent.
    RectOf(back)->SetAnchors({0, 0}, {1, 1});
    // Opaque round the live view, in its camera's colour: the head-up display stays behind.
    const Color shade(0.2f, 0.12f, 0.25f);
    // The hole for the live view is narrower than the screen's head-up columns allow (the left buttons
    // reach x 190, the overview button starts at 916), or they would show through it.
    const Vector2 shadeSizes[] = {{4000, 3000}, {4000, 3000}, {1600, 720}, {1600, 720}};
    // Each centre is an edge of the hole plus half the shade's size. The top shade's lower edge is
    // 2040 - 1500 = 540, the bottom one's upper edge is -180, and the side ones end at x -340 and
    // 340. That leaves a hole of 680 by 720 centred at (0, 180), exactly the view below; move or
    // resize the two together.
    const Vector2 shadeAt[] = {{0, 540 + 1500}, {0, -180 - 1500}, {-340 - 800, 180}, {340 + 800, 180}};
    for (int k = 0; k < 4; ++k)
        Picture("Shade", panel, "White", shadeSizes[k], shadeAt[k], shade);
    RectTransform* card = UIFactory::CreateElement("Card", panel, {900, 1500});
    Image* ribbon = Picture("Ribbon", card, "Rounded", {760, 130}, {0, 650}, Color(0.62f, 0.1f, 0.12f));
    (void)ribbon;
    Label("Title", card, "首领挑战", 44, {0, 690}, {700, 60})->color = Color(1.0f, 0.85f, 0.45f);
    entry->enemyName = Label("EnemyName", card, "", 72, {0, 635}, {760, 90});
    // The live view: a golden frame around the preview camera's picture.
    RectTransform* view = UIFactory::CreateElement("RenderTexture", card, {680, 720});
    view->SetAnchoredPosition({0, 180});
    const Color gold(1.0f, 0.8f, 0.3f);
    // The edges lie inside the view's 680 by 720: 353 is half the height less half an edge, 360 -
    // 7, and 333 is 340 - 7.
    const Vector2 sides[] = {{680, 14}, {680, 14}, {14, 720}, {14, 720}};
    const Vector2 places[] = {{0, 353}, {0, -353}, {-333, 0}, {333, 0}};
    for (int k = 0; k < 4; ++k)
        Picture("Edge", view, "White", sides[k], places[k], gold);
    auto* live = view->gameObject()->AddComponent<BossPreviewView>();
    // The view is handed the camera and the model's parent here, so Build must have made both
    // before it calls BuildEntry.
    live->previewCamera = previewCamera;
    live->model = boss.bossRenderPosition;
    // The controller keeps the view's object, which starts switched off, so the panel opens
    // without a live picture until the view is switched on.
    boss.renderTexture = view->gameObject();
    view->gameObject()->SetActive(false);
    // Stats: the hero on the left, the boss on the right.
    Image* board =
        Picture("Board", card, "Rounded", {860, 360}, {0, -370}, Color(0.12f, 0.13f, 0.22f, 0.95f));
    // The labels are children of the board and count from its centre: hero at the left, boss at
    // the right, attack at y 50 and health at y -60.
    RectTransform* b = RectOf(board);
    Label("You", b, "你", 44, {-230, 130}, {300, 60});
    Label("Vs", b, "VS", 56, {0, 130}, {160, 70})->color = Color(1.0f, 0.8f, 0.3f);
    Label("Enemy", b, "首领", 44, {230, 130}, {300, 60});
    Label("AtkLabel", b, "攻击", 40, {0, 50}, {160, 60})->color = Color(1.0f, 0.7f, 0.45f);
    Label("HpLabel", b, "生命", 40, {0, -60}, {160, 60})->color = Color(0.6f, 1.0f, 0.6f);
    // The four numbers are placeholders; the panel keeps the labels so that it can write the real
    // values when it is given a boss.
    entry->playerAtkText = Label("PlayerAtkText", b, "0", 52, {-200, 50}, {320, 70});
    entry->playerHpText = Label("PlayerHpText", b, "0", 52, {-200, -60}, {320, 70});
    entry->enemyAtkText = Label("EnemyAtkText", b, "0", 52, {230, 50}, {320, 70});
    entry->enemyHpText = Label("EnemyHpText", b, "0", 52, {230, -60}, {320, 70});
    entry->fightBtn = UIFactory::CreateButton("FightBtn", card, "挑战", "Rounded", {460, 140});
    RectOf(entry->fightBtn)->SetAnchoredPosition({0, -640});
    if (auto* image = entry->fightBtn->GetComponent<Image>()) image->color = Color(0.9f, 0.25f, 0.2f);
    entry->closeBtn = UIFactory::CreateButton("CloseBtn", card, "X", "Rounded", {110, 110});
    RectOf(entry->closeBtn)->SetAnchoredPosition({400, 660});
    // Hidden only after all its fields are set, so whoever switches it on finds a complete panel.
    panel->gameObject()->SetActive(false);
    return entry;
}

// Builds the result panel on the arenas' shared card. Only the banner, its title and the two
// reward icons are made here; ArenaPanels::BuildResult adds the shared part.
UiEndBoss* BuildResult(RectTransform* canvasRoot) {
    RegisterBanners();
    RectTransform* card = ArenaPanels::Card("UiEndBoss", canvasRoot);
    // The component sits on the card's parent, not on the card, so that object is the one to
    // switch for the whole panel.
    auto* result = card->parentRect()->gameObject()->AddComponent<UiEndBoss>();
    // The order matters to whoever picks by index: 0 is the winning banner, 1 the losing one.
    result->banners = {SpriteLibrary::Get("BossWinBanner"), SpriteLibrary::Get("BossLoseBanner")};
    result->banner = Picture("Banner", card, "BossWinBanner", {720, 220}, {0, 400});
    result->titleText = Label("TitleText", RectOf(result->banner), "", 72, {0, 0}, {560, 100});
    Picture("Coin", card, "IconMoney", {70, 70}, {-200, 60});
    Picture("Exp", card, "Star", {70, 70}, {-200, -40}, Color(0.5f, 0.85f, 1.0f));
    ArenaPanels::BuildResult(*result, card);
    return result;
}

// Builds in order of need: the controller and its data, the arena, the preview stage, then the
// panels that use the stage, and last the hub's stations. Without a canvas or UI it stops before
// the panels, but the controller, arena and stage are already usable.
BossController* Build(GameSceneParts& parts) {
    World& world = parts.world;
    auto* boss = world.CreateGameObject("BossController")->AddComponent<BossController>();
    if (DataController::TablesLoaded()) {
        boss->levelBosses = DataController::Tables().levelBosses;
        boss->tutorialBoss = DataController::Tables().tutorialBoss;
    } else {
        // The build goes on with an empty boss list: the loops below do nothing, and BossIds
        // offers no ids either.
        Log::Error("[boss] the tables are not loaded; there are no bosses");
    }
    const int bosses = static_cast<int>(boss->levelBosses.size());
    if (bosses > BossTemplates::kCount)
        Log::Warning("[boss] bosses.json has {} rows; the ones after the {} looks wear them again", bosses,
                     BossTemplates::kCount);
    // The place in both lists is the boss id, in the order of levelBosses, so they must be filled
    // together and without gaps.
    for (int id = 0; id < bosses; ++id) {
        boss->bossTemplates.push_back(BossTemplates::Get(id));
        boss->bossRenterText.push_back(BossTemplates::Preview(id));
    }
    // One entry per boss: the shared start situation checks its argument against this.
    boss->mapMiniGame.assign(static_cast<size_t>(bosses), Template{});

    GameObject* arena = world.CreateGameObject("BossArena");
    arena->transform()->SetPosition(kArenaAt);
    BuildArena(*arena);
    // BuildArena leaves its BossMapInfo on the arena's root; the controller gets the fighters'
    // places from there.
    boss->bossMapInfo = arena->GetComponent<BossMapInfo>();
    arena->SetActive(false);

    // The live view: a camera and the model's parent far below the hub.
    GameObject* stage = world.CreateGameObject("BossPreview");
    stage->transform()->SetPosition(kPreviewAt);
    GameObject* cameraObject = world.CreateGameObject("PreviewCamera", stage->transform());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->depth = 50.0f;
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 10.0f;
    // The far plane is a quarter of the 20000 the stage lies below zero height, so nothing of the
    // hub can get into the picture.
    camera->farClipPlane = 5000.0f;
    // The same colour as the shade in BuildEntry. If one changes without the other, the hole for
    // the live view shows as a differently coloured square.
    camera->backgroundColor = Color(0.2f, 0.12f, 0.25f);
    camera->SetEnabled(false);
    // Has to be set before BuildEntry, which copies this pointer into the preview view.
    boss->bossRenderPosition = world.CreateGameObject("BossRenderPosition", stage->transform())->transform();

    if (!parts.canvasRoot || !parts.ui) return boss;
    UIController& ui = *parts.ui;
    boss->uiEnterBoss = BuildEntry(parts.canvasRoot, *boss, camera);
    boss->uiEndBoss = BuildResult(parts.canvasRoot);
    // Both pointers name the same panel, so a replacement has to set the two of them.
    boss->uiResult = boss->uiEndBoss;
    ui.uIEnterBoss = boss->uiEnterBoss->gameObject();

    if (parts.hub) {
        for (int id = 0; id < bosses; ++id) {
            // Stations are found by name, "Markers/Boss0" and so on. A missing marker still adds
            // an entry, the zero vector, so that the index stays the boss id.
            Transform* marker = parts.hub->transform()->Find("Markers/Boss" + std::to_string(id));
            // Towards the middle of the gym from the station on the east wall.
            boss->stationFronts.push_back(marker ? marker->position() -
                                                       Vector3(IoArenaBuilder::kReturnBeforeMarker, 0, 0)
                                                 : Vector3::zero());
        }
        // The first station's front also becomes the game manager's boss position. With no bosses
        // it keeps the value it had.
        if (parts.gameManager && !boss->stationFronts.empty())
            parts.gameManager->posBoss = boss->stationFronts.front();
        HubBuilder::ActivateMarkers(parts.hub, ui);
    }
    return boss;
}

// The ids "0" to one less than the number of bosses, or none before the tables are loaded. The
// registrations below take the function itself, not its result, because they are made at program
// start, when no table has been read yet.
std::vector<std::string> BossIds() {
    std::vector<std::string> ids;
    const int bosses =
        DataController::TablesLoaded() ? static_cast<int>(DataController::Tables().levelBosses.size()) : 0;
    for (int id = 0; id < bosses; ++id)
        ids.push_back(std::to_string(id));
    return ids;
}

// Constructing this constant is what registers the step; Build then runs when the scene is built,
// and the returned controller is not needed.
const SceneBuilders::Registration bossArena{
    {"boss-arena", SceneStep::Systems, [](GameSceneParts& parts) { Build(parts); }}};

// The booster panel is the arenas' shared one: built here only when no arena before built it.
const SceneBuilders::Registration bossBooster{
    {"boss-booster", SceneStep::Overlays - 1, [](GameSceneParts& parts) {
         if (parts.canvasRoot && parts.ui) ArenaPanels::SharedBooster(parts.canvasRoot, *parts.ui);
     }}};

const StartSituations::Registration bossStart{ArenaController::StartFamily(
    "boss", CurrentMiniGame::Boss, "the fight against boss N, started", BossIds)};

// Seconds from the start situation to the first cast: the screen has uncovered on the fight.
constexpr float kFirstCastAfter = 2.5f;

const StartSituations::Registration bossSkillStart{
    {"bossskill", "the fight against boss N with its skill ready as soon as the screen uncovers", BossIds,
     [](World&, const std::string& argument) {
         BossController* boss = BossController::i();
         if (!boss || !boss->EnterForStart(argument)) return false;
         // The fight may be over or the scene gone when the delay ends, so the controller is held
         // by a Ref and both it and the current boss are checked again before use.
         Ref<BossController> fight(boss);
         Tween::DelayedCall(kFirstCastAfter, [fight] {
             BossManager* fighter = fight ? fight->currentBoss.get() : nullptr;
             if (fighter && fighter->bossCombatManager) fighter->bossCombatManager->skillIsReady = true;
         });
         return true;
     }}};

const StartSituations::Registration bossPanelStart{{"bosspanel",
                                                    "the entry panel of boss N with its live model", BossIds,
                                                    [](World&, const std::string& argument) {
                                                        BossController* boss = BossController::i();
                                                        if (!boss || !boss->uiEnterBoss) return false;
                                                        int id = -1;
                                                        // stoi throws on text that does not start with a
                                                        // number and on one too large for an int; either way
                                                        // the start is refused.
                                                        try {
                                                            id = std::stoi(argument);
                                                        } catch (...) {
                                                            return false;
                                                        }
                                                        // Checked before the panel is shown, so an unknown
                                                        // id leaves the screen as it was.
                                                        if (!boss->GetDataBoss(id)) return false;
                                                        boss->uiEnterBoss->gameObject()->SetActive(true);
                                                        boss->uiEnterBoss->GetDataBoss(id);
                                                        return true;
                                                    }}};
}  // namespace
