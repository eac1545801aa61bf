/*
 * Builds what the tutorial shows on screen and in the world: the instruction pages of the boss
 * step, the guide line on the floor and the finger over the training panel's upgrade button. Build
 * runs in the scene's Overlays step, adds a TutorialSteps to the TutorialController's object and
 * stores the pieces and the guide line's targets in it, while the pages go into the step list
 * itself. The start situations at the end set the controller's tutorial flag and current step, and
 * then begin the tutorial or enter a station.
 */
#include "content/tutorial/TutorialBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/TutorialController.h"
#include "core/TutorialStep.h"
#include "core/UIController.h"
#include "meta/tutorial/DirectionArrow.h"
#include "meta/tutorial/FingerPointer.h"
#include "meta/tutorial/TutorialSteps.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/UITrain.h"

namespace TutorialBuilder {

namespace {

const Color kCard{0.1f, 0.11f, 0.2f, 0.96f};
const Color kCardRim{1.0f, 0.78f, 0.2f, 1.0f};
const Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
const Color kSkin{1.0f, 0.84f, 0.68f, 1.0f};
const Color kInk{0.12f, 0.12f, 0.18f, 1.0f};
constexpr float kLineWidth = 70.0f;

// The first picture registered under a name stays. This matters because RegisterSprites runs from
// both Build and BuildBossPages.
void RegisterOnce(Sprite sprite) {
    if (!SpriteLibrary::Has(sprite.name)) SpriteLibrary::Register(std::move(sprite));
}

// A pointing hand, finger up; turned over it points down.
void RegisterSprites() {
    Sprite hand;
    hand.name = "TutorialHand";
    hand.nativeSize = {120, 170};
    // Both ink shapes go in before both skin shapes. The skin of finger and palm overlaps between
    // 0.45 and 0.55, so no ink line cuts across where they join.
    hand.layers.push_back({SpriteShape::RoundedRect, {0.36f, 0.42f}, {0.64f, 1.0f}, kInk, 14});
    hand.layers.push_back({SpriteShape::RoundedRect, {0.1f, 0.0f}, {0.9f, 0.58f}, kInk, 24});
    hand.layers.push_back({SpriteShape::RoundedRect, {0.4f, 0.45f}, {0.6f, 0.97f}, kSkin, 10});
    hand.layers.push_back({SpriteShape::RoundedRect, {0.14f, 0.03f}, {0.86f, 0.55f}, kSkin, 20});
    RegisterOnce(std::move(hand));
    Sprite card;
    card.name = "TutorialCard";
    card.nativeSize = {900, 900};
    card.layers.push_back({SpriteShape::RoundedRect, {0, 0}, {1, 1}, kCardRim, 48});
    // Inset by 0.012 of 900, which leaves a gold rim about 11 units wide.
    card.layers.push_back({SpriteShape::RoundedRect, {0.012f, 0.012f}, {0.988f, 0.988f}, kCard, 42});
    RegisterOnce(std::move(card));
    Sprite fist;
    fist.name = "TutorialFist";
    fist.nativeSize = {200, 200};
    fist.layers.push_back({SpriteShape::Star, {0, 0}, {1, 1}, Color(1.0f, 0.55f, 0.1f), 0.55f});
    fist.layers.push_back({SpriteShape::RoundedRect, {0.28f, 0.26f}, {0.72f, 0.62f}, kSkin, 14});
    // Four knuckles, each 0.11 wide, starting at 0.28: the last ends at 0.72, exactly the width of
    // the fist below them.
    for (int k = 0; k < 4; ++k) {
        const float x = 0.28f + 0.11f * static_cast<float>(k);
        fist.layers.push_back({SpriteShape::Circle, {x, 0.54f}, {x + 0.11f, 0.72f}, kSkin, 0});
    }
    RegisterOnce(std::move(fist));
}

// The guide line's texture: chevrons pointing along -u, the way the line's texture runs (to the target).
TexturePtr ChevronTexture() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The distance from the middle row, from about 0 to just under 0.5. Taking the
            // absolute value mirrors the two halves, so one slanted edge makes a whole chevron.
            // The added 0.5 samples pixel centres.
            const float v = std::abs((static_cast<float>(y) + 0.5f) / kSize - 0.5f);  // 0 mid-line
            const float u = (static_cast<float>(x) + 0.5f) / kSize;
            // A chevron's arms: u = 0.3 + v (its point at the line's middle), some 0.22 thick.
            const float d = u - (0.25f + v * 0.9f);
            // The limit on v leaves a plain strip of two to three pixels along each side of the
            // line.
            const bool arm = d >= 0.0f && d < 0.24f && v < 0.46f;
            const Color base(1.0f, 1.0f, 1.0f, 0.35f);
            texture->SetPixel(x, y, arm ? Color(1.0f, 0.85f, 0.2f, 1.0f) : base);
        }
    // Lets the chevrons tile along the line instead of being stretched over it once.
    texture->repeat = true;
    return texture;
}

// The hero may be null, in which case the arrow starts without a start position. The arrow is
// handed to `steps`; Build does not use the returned object.
GameObject* BuildGuideLine(World& world, TutorialSteps& steps, Transform* hero) {
    GameObject* go = world.CreateGameObject("DirectionArrow");
    auto* line = go->AddComponent<LineRenderer>();
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
    line->castShadows = false;
    auto material = std::make_shared<Material>(ShaderKind::Sprite, "GuideLine");
    // The texture's background has an alpha of 0.35, so the floor has to show through it.
    material->transparent = true;
    // White leaves the texture's own colours unchanged.
    material->SetColor(Color::white());
    material->SetMainTexture(ChevronTexture());
    line->SetSharedMaterial(material);
    auto* arrow = go->AddComponent<DirectionArrow>();
    arrow->startPos = hero;
    // Lifted clear of the floor's own surface so the line never flickers into it.
    arrow->PathHeightOffset = 3.0f;
    steps.directionArrow = arrow;
    return go;
}

Text* Words(const char* name, RectTransform* parent, std::string text, float size, Vector2 box, Vector2 at,
            Color colour = Color::white()) {
    Text* t = UIFactory::CreateText(name, parent, std::move(text), size, box);
    t->color = colour;
    // Words must not catch taps, or they would keep them from the button that covers the whole
    // overlay. Picture does the same for images.
    t->raycastTarget = false;
    RectOf(t)->SetAnchoredPosition(at);
    return t;
}

Image* Picture(const char* name, RectTransform* parent, std::string_view sprite, Color colour, Vector2 size,
               Vector2 at) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, colour, size);
    image->raycastTarget = false;
    RectOf(image)->SetAnchoredPosition(at);
    return image;
}

// One page: a card with a title, a picture area (drawn by `draw`) and a line of explanation.
template <class Draw>
void Page(RectTransform* overlay, const char* name, const char* title, const char* caption, Draw draw) {
    // The areas are stacked without overlap, measured from the page's middle: the title covers 285
    // to 395, the picture area -170 to 250 and the caption -385 to -215. A larger picture or
    // caption has to respect these limits. `draw` places its pieces relative to the centre of the
    // picture area.
    RectTransform* page = UIFactory::CreateElement(name, overlay, {900, 900});
    page->SetAnchoredPosition({0, 120});
    Picture("Card", page, "TutorialCard", Color::white(), {900, 900}, {0, 0});
    Words("Title", page, title, 72, {820, 110}, {0, 340}, kGold);
    RectTransform* art = UIFactory::CreateElement("Picture", page, {600, 420});
    art->SetAnchoredPosition({0, 40});
    draw(art);
    Words("Caption", page, caption, 50, {820, 170}, {0, -300});
}

}  // namespace

// Returns the overlay hidden, with all three pages and the shared hint under it. It registers the
// pictures itself, so it can also be called without Build.
GameObject* BuildBossPages(RectTransform* parent) {
    RegisterSprites();
    Image* shade =
        UIFactory::CreateImage(std::string(kOverlay), parent, "White", Color(0, 0, 0, 0.5f), {0, 0});
    RectTransform* overlay = RectOf(shade);
    // Anchors on opposite corners with no size delta make the shade fill its parent at any screen
    // size, which is why it is created with size 0.
    overlay->SetAnchors({0, 0}, {1, 1});
    overlay->SetSizeDelta({0, 0});
    // Nothing drawn on the pages takes raycasts, so a tap anywhere on the screen reaches this one
    // button.
    overlay->gameObject()->AddComponent<Button>();

    // Titled "Move": hold the lower part of the screen and drag to walk up to the boss. The art
    // shows a stick with its knob pushed towards the arrows.
    Page(overlay, "Page0", "移动", "按住屏幕下方并拖动，走到首领身边", [](RectTransform* art) {
        Picture("Ring", art, "Ring", Color(1, 1, 1, 0.85f), {260, 260}, {-80, -30});
        Picture("Knob", art, "Circle", Color(1, 1, 1, 0.95f), {120, 120}, {-10, 20});
        for (int k = 0; k < 3; ++k)
            Picture("Arrow", art, "Triangle", kGold, {70, 60}, {120.0f + 60.0f * k, 110.0f + 30.0f * k});
        // The hand is 170 high and centred at y -60, so its fingertip is at about (20, 25), on the
        // knob. Move the two together.
        Picture("Hand", art, "TutorialHand", Color::white(), {120, 170}, {20, -60});
    });
    // Titled "Punch": standing beside the boss makes the hero punch by himself until it is beaten.
    // The word beside the fist is a "bang".
    Page(overlay, "Page1", "出拳", "站在首领身边自动出拳，打倒它！", [](RectTransform* art) {
        Picture("Fist", art, "TutorialFist", Color::white(), {300, 300}, {0, 10});
        Words("Pow", art, "砰！", 80, {240, 110}, {190, 150}, Color(1.0f, 0.45f, 0.2f));
    });
    // Titled "Skills and dash": tap the skill when the energy is full, and the blue button to dash
    // out of the way. The caption names the colour, so the dash disc has to stay blue.
    Page(overlay, "Page2", "技能与冲刺", "能量满了点技能，点蓝色按钮冲刺躲开", [](RectTransform* art) {
        Picture("Skill", art, "Circle", Color(0.95f, 0.45f, 0.15f), {230, 230}, {-130, 0});
        Picture("SkillMark", art, "Star", Color(1, 0.95f, 0.7f), {130, 130}, {-130, 0});
        Picture("Dash", art, "Circle", Color(0.2f, 0.6f, 1.0f), {170, 170}, {150, -40});
        Picture("DashMark", art, "Triangle", Color(0.9f, 0.97f, 1.0f), {80, 70}, {150, -40});
        Picture("Hand", art, "TutorialHand", Color::white(), {100, 140}, {-80, -120});
    });
    // Shown with every page: where to tap to go on.
    RectTransform* hint = UIFactory::CreateElement("TapHint", overlay, {700, 200});
    // Anchored to the middle of the bottom edge, so the hint keeps its height above that edge on
    // any screen. It is a sibling of the pages, not part of one.
    hint->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    hint->SetAnchoredPosition({0, 360});
    // Reads "tap the screen to continue".
    Words("Text", hint, "点击屏幕继续", 54, {600, 90}, {0, -40});
    // Left of the words: the arena's skill button sits at the bottom right, and a finger beside it would
    // seem to point at it.
    Image* finger = Picture("Finger", hint, "TutorialHand", Color::white(), {90, 128}, {-250, 10});
    finger->gameObject()->AddComponent<FingerPointer>()->range = 24.0f;

    overlay->gameObject()->SetActive(false);
    return overlay->gameObject();
}

namespace {

// A missing marker is logged and gives null. Build goes on with the other targets, so one absent
// marker does not stop the rest.
Transform* Place(GameObject* hub, const char* path) {
    Transform* found = hub ? hub->transform()->Find(path) : nullptr;
    if (!found) Log::Error("[tutorial] the hub has no '{}' to lead the guide line to", path);
    return found;
}

void BuildFinger(TutorialSteps& steps, UIController* ui) {
    // The training panel must already exist and be set in the UIController, because the finger
    // becomes a child of its upgrade button.
    UITrain* panel = ui && ui->uiTrain ? ui->uiTrain->GetComponent<UITrain>() : nullptr;
    if (!panel || !panel->upgradeBtn) {
        Log::Error("[tutorial] no training panel with an upgrade button to point at");
        return;
    }
    // The back button is optional: without it steps.backBtn stays as it was and the finger is
    // still built.
    if (panel->backBtn) steps.backBtn = panel->backBtn->gameObject();
    RectTransform* button = RectOf(panel->upgradeBtn);
    // Parented to the button, so it moves with it and is hidden along with the panel.
    Image* finger =
        UIFactory::CreateImage("TutorialFinger", button, "TutorialHand", Color::white(), {130, 184});
    // The finger lies close over the button and must not take the taps meant for it.
    finger->raycastTarget = false;
    RectTransform* rect = RectOf(finger);
    // Over the button's right half, pointing down at it.
    rect->SetAnchoredPosition({110, 170});
    rect->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 180));
    finger->gameObject()->AddComponent<FingerPointer>()->range = 40.0f;
    // Starts hidden; TutorialSteps holds the object so that it can be shown later.
    finger->gameObject()->SetActive(false);
    steps.fingerUpgrade = finger->gameObject();
}

// Needs the step list in the scene first. Without a TutorialController it logs and builds nothing,
// since the steps component has no object to live on.
void Build(GameSceneParts& parts) {
    World& world = parts.world;
    RegisterSprites();
    TutorialController* controller = world.FindObjectOfType<TutorialController>(true);
    GameObject* root = controller ? controller->gameObject() : nullptr;
    if (!controller) {
        Log::Error("[tutorial] no step list in the scene; the tutorial is not built");
        return;
    }
    // Added before the pieces are built, because the guide line and the finger write themselves
    // into it.
    auto* steps = root->AddComponent<TutorialSteps>();
    // Taken by reference so that the pages are stored in the controller's own list. Only steps
    // named exactly EnterBoss get them; the later EnterBoss2 does not.
    for (ActionState& step : controller->actionsTutorial)
        if (step.nameState == TutorialStep::EnterBoss) step.tutUI = BuildBossPages(parts.canvasRoot);
    BuildGuideLine(world, *steps, parts.hero ? parts.hero->transform() : nullptr);
    BuildFinger(*steps, parts.ui);
    // Into the station's trigger, on its training spot: a hero who stops where the line ends trains there.
    steps->targetTrain = Place(parts.hub, "Stations/Arms1/EntryPoint");
    steps->targetIO = Place(parts.hub, "Markers/IO");
    steps->targetBattleRoyale = Place(parts.hub, "Markers/BattleRoyale");
    steps->targetBoss = Place(parts.hub, "Markers/Boss0");
}

// Overlays is the step in which the canvas, panel, hub and hero in GameSceneParts are read, so
// they have to be in place by then.
const SceneBuilders::Registration tutorialStep{{"tutorial", SceneStep::Overlays, Build}};

// "tutorial": the first run of a new player, from the first step; "tutorial:EnterIO": that step of it.
const StartSituations::Registration tutorialStart{{
    "tutorial",
    "the first-run tutorial from its first step, or from the named step",
    // The step names, known before the game scene (and its step list) exists.
    [] {
        std::vector<std::string> names;
        for (std::string_view step :
             {TutorialStep::EnterBoss, TutorialStep::EnterTrainATK, TutorialStep::EnterIO,
              TutorialStep::EnterBattleRoyale, TutorialStep::EnterBoss2})
            names.emplace_back(step);
        return names;
    },
    [](World&, const std::string& argument) {
        TutorialController* controller = TutorialController::i;
        if (!controller) {
            Log::Error("[tutorial] no step list to start");
            return false;
        }
        // An empty argument means the first step. Otherwise the index starts at -1, so a name that
        // is not found can be told from step 0.
        int index = 0;
        if (!argument.empty()) {
            const auto& steps = controller->actionsTutorial;
            index = -1;
            // The loop does not stop at a match, so if two steps shared a name the last one would
            // be chosen.
            for (size_t k = 0; k < steps.size(); ++k)
                if (steps[k].nameState == argument) index = static_cast<int>(k);
            if (index < 0) {
                Log::Error("[tutorial] '{}' is not a step of the tutorial", argument);
                return false;
            }
        }
        // Begin takes no argument: the flag and the step index must both be set before it is
        // called.
        TutorialController::isTutorial(true);
        TutorialController::CurrentStateTutorial(index);
        controller->Begin();
        return true;
    },
    /*bareName=*/true,
}};

// "tutorialpage:N": the first run's fight with the boss step's page N up, as N taps on the pages bring it.
const StartSituations::Registration pageStart{{
    "tutorialpage",
    "the tutorial's first fight with one of its instruction pages up",
    [] {
        return std::vector<std::string>{"0", "1", "2"};
    },
    [](World&, const std::string& argument) {
        TutorialController* controller = TutorialController::i;
        // Accepts exactly one digit from 0 to 2, matching the three pages. An empty argument or
        // "10" is refused without a log line.
        if (!controller || argument.size() != 1 || argument[0] < '0' || argument[0] > '2') return false;
        int index = -1;
        for (size_t k = 0; k < controller->actionsTutorial.size(); ++k)
            if (controller->actionsTutorial[k].nameState == TutorialStep::EnterBoss)
                index = static_cast<int>(k);
        if (index < 0) return false;
        TutorialController::isTutorial(true);
        TutorialController::CurrentStateTutorial(index);
        controller->Begin();
        // The step opens the fight on the next frame; the taps come after.
        const int taps = argument[0] - '0';
        // The count is captured by value because the callback runs after this function has
        // returned. For "2" it advances twice, from Page0 to Page2; for "0" the loop does nothing
        // and the first page stays up.
        Tween::DelayedCall(0.2f, [taps] {
            for (int k = 0; k < taps; ++k)
                TutorialController::NextStepInState(0);
        });
        return true;
    },
}};

// "tutorialtrain": the training step with the hero in the first arms station, the finger on the upgrade.
const StartSituations::Registration trainStart{{
    "tutorialtrain",
    "the tutorial's training step, the hero in an arms station",
    {},
    [](World& world, const std::string&) {
        if (!TutorialController::i) return false;
        TutorialController::isTutorial(true);
        // Sets the training step as current before the hero enters the station, so the tutorial is
        // already at that step when training starts.
        for (size_t k = 0; k < TutorialController::i->actionsTutorial.size(); ++k)
            if (TutorialController::i->actionsTutorial[k].nameState == TutorialStep::EnterTrainATK)
                TutorialController::CurrentStateTutorial(static_cast<int>(k));
        // Reuses the "train" situation of the training stations, which resolves "Arms" to the
        // station "Arms1". Its result is passed on, so a missing station or hero makes this start
        // fail too.
        return StartSituations::Enter(world, "train:Arms");
    },
}};

}  // namespace

}  // namespace TutorialBuilder
