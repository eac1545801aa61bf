/*
 * Assembles the game scene from registered build steps that pass one GameSceneParts along. This
 * code registers two of them when the program starts: one creates the data controller, the other
 * creates the hub, the main canvas and the game manager and records them in the parts for other
 * builders. It also registers the start situation "hub", whose entry changes nothing and reports
 * success, so asking for it leaves the plain game.
 */
#include "content/GameScene.h"

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/cameras/Cameras.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace GameScene {

namespace {
// A name every run knows, for scripts that want the plain game after the loading screen.
const StartSituations::Registration hubStart{
    {"hub", "the gym hub, as after the loading screen", {}, [](World&, const std::string&) { return true; }}};

// One currency counter at the top of the screen: an icon and its amount.
Text* Counter(RectTransform* hud, const char* name, const char* icon, Color colour, float x) {
    // The plate is 300 wide, from -150 to 150 around its centre. The icon takes -143 to -67 and
    // the amount -65 to 135, so a wider icon would run into the number. Callers place the plates
    // 340 apart, which leaves 40 between neighbours.
    Image* back = UIFactory::CreateImage(name, hud, "Rounded", Color(0, 0, 0, 0.45f), {300, 90});
    RectTransform* rt = RectOf(back);
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition({x, -90});
    Image* picture = UIFactory::CreateImage("Icon", rt, icon, colour, {76, 76});
    RectOf(picture)->SetAnchoredPosition({-105, 0});
    Text* amount = UIFactory::CreateText("Amount", rt, "0", 48.0f, {200, 80});
    RectOf(amount)->SetAnchoredPosition({35, 0});
    return amount;
}

// The hero's experience under the currencies: level number, bar and percentage.
struct ExpDisplay {
    // Carries the three pieces from ExpCounter to BuildFrame, which stores them in the parts; the
    // game manager is not given them, unlike the currency texts.
    Text* level = nullptr;
    Image* bar = nullptr;
    Text* percent = nullptr;
};
ExpDisplay ExpCounter(RectTransform* hud) {
    Image* back = UIFactory::CreateImage("Exp", hud, "Rounded", Color(0, 0, 0, 0.45f), {640, 70});
    RectTransform* rt = RectOf(back);
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Its 70-unit height spans 155 to 225 below the top edge, 20 under the currency plates, which
    // end at 135.
    rt->SetAnchoredPosition({0, -190});
    // At 96 units the star is taller than its 70-unit plate and stands out above and below it on
    // purpose of size alone; its right edge, at -227, just meets the bar's left edge at -230.
    Image* picture = UIFactory::CreateImage("Icon", rt, "IconExp", Color::white(), {96, 96});
    RectOf(picture)->SetAnchoredPosition({-275, 0});
    ExpDisplay display;
    // The level number sits on the star, outlined so it reads on the green.
    display.level =
        UIFactory::CreateText("Level", picture->GetComponent<RectTransform>(), "1", 40.0f, {96, 96});
    display.level->bold = true;
    display.level->outline = true;
    Image* frame = UIFactory::CreateImage("Bar", rt, "Rounded", Color(1, 1, 1, 0.2f), {520, 40});
    RectOf(frame)->SetAnchoredPosition({30, 0});
    // The fill has the frame's exact size, so an amount of 1 covers it fully and 0.5 covers the
    // left 260 units. It starts at 0 to agree with the "0%" text.
    display.bar =
        UIFactory::CreateImage("Fill", RectOf(frame), "Rounded", Color(0.45f, 0.85f, 1.0f), {520, 40});
    display.bar->type = Image::Type::Filled;
    display.bar->fillMethod = Image::FillMethod::Horizontal;
    display.bar->fillOrigin = Image::Left;
    display.bar->SetFillAmount(0.0f);
    // Created after the fill under the same frame, so the text is drawn on top of the bar as it
    // grows.
    display.percent = UIFactory::CreateText("Percent", RectOf(frame), "0%", 30.0f, {520, 40});
    display.percent->bold = true;
    display.percent->outline = true;
    return display;
}

// The parts every other builder shares: the hub root, the main canvas with its head-up display, and the
// game manager with its counters.
void BuildFrame(GameSceneParts& parts) {
    World& world = parts.world;
    GameObject* hub = world.CreateGameObject("Hub");
    // Decorations a low-memory device goes without.
    GameObject* decorations = world.CreateGameObject("Decorations", hub->transform());

    Canvas* canvas = UIFactory::CreateCanvas(world, "MainCanvas", 0);
    RectTransform* root = RectOf(canvas);
    RectTransform* hud = UIFactory::CreateStretched("HUD", root);
    // The group governs the whole head-up display at once: its alpha and input settings reach
    // everything under "HUD", counters included.
    CanvasGroup* group = hud->gameObject()->AddComponent<CanvasGroup>();

    GameObject* managerObject = world.CreateGameObject("GameManager");
    GameManager* gm = managerObject->AddComponent<GameManager>();
    gm->mainWorld = hub;
    // The camera may be missing, so the listener is added only when there is one.
    gm->mainCamera = Cameras::Build(world);
    // Positioned sounds are heard from the camera.
    if (gm->mainCamera) gm->mainCamera->gameObject()->AddComponent<AudioListener>();
    gm->OptimizeForDeveiceLow = {decorations};
    gm->startMoney = "0";
    gm->startGems = "0";
    gm->startShards = 0;
    gm->timeAutoTap = 30.0f;
    gm->timeX2Income = 60.0f;
    gm->moneyTxt = Counter(hud, "Money", "IconMoney", Color::white(), -340);
    gm->gemTxt = Counter(hud, "Gems", "IconGem", Color::white(), 0);
    gm->shardTxt = Counter(hud, "Shards", "IconShard", Color::white(), 340);
    const ExpDisplay exp = ExpCounter(hud);
    gm->canvasGroup = group;
    // Parented to the canvas root and not to the HUD, so that changes to the HUD's canvas group do
    // not affect this button. It starts hidden.
    Button* hide = UIFactory::CreateButton("BtnHideUI", root, "隐藏", "Rounded", {160, 90});
    auto* hideRect = hide->GetComponent<RectTransform>();
    hideRect->SetAnchors({1, 1}, {1, 1});
    hideRect->SetAnchoredPosition({-100, -220});
    hide->gameObject()->SetActive(false);
    gm->btnHideUI = hide;

    // Publishes the results for other builders. A step that reads these fields has to run after
    // this one, since they are filled only here at the end.
    parts.hub = hub;
    parts.decorations = decorations;
    parts.canvasRoot = root;
    parts.hud = hud;
    parts.gameManager = gm;
    parts.expLevel = exp.level;
    parts.expBar = exp.bar;
    parts.expPercent = exp.percent;
}

const SceneBuilders::Registration dataStep{
    {"data", SceneStep::Data, [](GameSceneParts& parts) {
         parts.world.CreateGameObject("DataController")->AddComponent<DataController>();
     }}};
const SceneBuilders::Registration frameStep{{"frame", SceneStep::Frame, BuildFrame}};
}  // namespace

void Build(World& world) {
    // The parts live only for this call. A builder that needs one of the pointers later has to
    // copy it into a component.
    GameSceneParts parts{world};
    SceneBuilders::BuildAll(parts);
}

}  // namespace GameScene
