/*
 * Builds the daily missions interface in code and links it to its controller. Build registers the
 * pictures first, because the panel later fetches some of them by name, then makes the panel, the
 * head-up button that opens it and last the controller that holds the panel. The widgets are
 * written into fields of DailyTaskPopUp and InfoDailyTask, which is how those classes reach them.
 * A static registration at the end runs all this as the missions step of the scene build.
 */
#include "content/missions/MissionsBuilder.h"

#include <string>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "core/TypeMission.h"
#include "core/UIController.h"
#include "meta/missions/DailyTaskController.h"
#include "meta/missions/DailyTaskPopUp.h"
#include "meta/missions/InfoDailyTask.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace MissionsBuilder {

namespace {
constexpr float kWindowWidth = 1000.0f;
// The pitch of the list, not the height of the plate: each plate is 20 shorter, which leaves the
// gap between neighbours.
constexpr float kRowHeight = 250.0f;

// The first picture under a name wins, so building the scene again leaves the registered ones
// alone.
void RegisterOnce(Sprite sprite) {
    if (!SpriteLibrary::Has(sprite.name)) SpriteLibrary::Register(std::move(sprite));
}

// Procedural pictures the mission table and the claim button name; content registers them once.
void RegisterSprites() {
    // Both tables are indexed by mission id and must keep the order of the mission types. They
    // hold ten entries each, so a new type needs one in both.
    const Color tints[TypeMissionCount] = {Color(0.55f, 0.4f, 1.0f), Color(1.0f, 0.45f, 0.3f),
                                           Color(0.3f, 0.8f, 0.45f), Color(0.9f, 0.2f, 0.25f),
                                           Color(0.6f, 0.2f, 0.6f),  Color(1.0f, 0.75f, 0.2f),
                                           Color(1.0f, 0.85f, 0.3f), Color(0.3f, 0.6f, 1.0f),
                                           Color(0.95f, 0.5f, 0.1f), Color(0.3f, 0.85f, 0.9f)};
    const SpriteShape marks[TypeMissionCount] = {
        SpriteShape::Star,    SpriteShape::Diamond, SpriteShape::Circle,   SpriteShape::Triangle,
        SpriteShape::Diamond, SpriteShape::Star,    SpriteShape::Triangle, SpriteShape::Circle,
        SpriteShape::Star,    SpriteShape::Ring};
    // Each icon is a pale disc with the tinted mark on its middle 60 percent, from 0.2 to 0.8. Id
    // 3, for example, becomes "ic_task_3", a red triangle.
    for (int id = 0; id < TypeMissionCount; ++id) {
        Sprite icon;
        icon.name = "ic_task_" + std::to_string(id);
        icon.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(1, 1, 1, 0.9f), 0.0f});
        icon.layers.push_back({marks[id], {0.2f, 0.2f}, {0.8f, 0.8f}, tints[id], 0.4f});
        RegisterOnce(std::move(icon));
    }
    // The two claim pictures have the same native size and corner, so swapping one for the other
    // changes only the colour.
    Sprite ready;
    ready.name = "BtnClaimReady";
    ready.nativeSize = {300, 120};
    ready.layers.push_back({SpriteShape::RoundedRect, {0, 0}, {1, 1}, Color(0.25f, 0.75f, 0.3f), 24.0f});
    RegisterOnce(std::move(ready));
    Sprite waiting;
    waiting.name = "BtnClaimWait";
    waiting.nativeSize = {300, 120};
    waiting.layers.push_back({SpriteShape::RoundedRect, {0, 0}, {1, 1}, Color(0.5f, 0.5f, 0.55f), 24.0f});
    RegisterOnce(std::move(waiting));
}

// The position is relative to the parent's anchor, and the label is returned so that the caller
// can add bold or outline.
Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 box, Vector2 at,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->alignment = alignment;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

// A button with its label built here: the factory's own label is parented through a link that is only set
// on waking, so inside a build it would land outside the button.
Button* MakeButton(std::string name, RectTransform* parent, std::string label, std::string_view sprite,
                   Vector2 size, Color labelColor = Color::white()) {
    // The picture is tinted white, so the sprite keeps the colours it was registered with.
    Image* image = UIFactory::CreateImage(std::move(name), parent, sprite, Color::white(), size);
    auto* button = image->gameObject()->AddComponent<Button>();
    // The type is 40 percent of the button's height: a button 100 high gets size 40. The box is
    // the whole button.
    Text* text = UIFactory::CreateText("Text", RectOf(image), std::move(label), size.y * 0.4f, size);
    text->color = labelColor;
    text->bold = true;
    return button;
}

// Makes one mission row and fills the links of its InfoDailyTask. The texts start empty and the
// bar at zero, so the row shows nothing meaningful until it is given a mission.
InfoDailyTask* BuildRow(RectTransform* list, int index, DailyTaskPopUp* panel) {
    Image* back = UIFactory::CreateImage("Task" + std::to_string(index + 1), list, "Rounded",
                                         Color(1, 1, 1, 0.12f), {kWindowWidth - 60, kRowHeight - 20});
    RectTransform* rt = RectOf(back);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Rows hang from the top edge of the list, half a pitch in: row 0 sits at -125 and row 3 at
    // -875, which fills a list 1000 high exactly.
    rt->SetAnchoredPosition({0, -kRowHeight * (index + 0.5f)});
    auto* row = back->gameObject()->AddComponent<InfoDailyTask>();
    row->dailyTaskPopUp = panel;
    row->ic_task = UIFactory::CreateImage("Icon", rt, "White", Color::white(), {150, 150});
    RectOf(row->ic_task)->SetAnchoredPosition({-370, 0});
    row->title = Label("Title", rt, "", 42, {440, 60}, {-60, 70});
    row->title->bold = true;
    row->content = Label("Content", rt, "", 32, {440, 60}, {-60, 15});

    Image* frame = UIFactory::CreateImage("Bar", rt, "Rounded", Color(0, 0, 0, 0.35f), {440, 44});
    RectOf(frame)->SetAnchoredPosition({-60, -55});
    row->fillProgress =
        UIFactory::CreateImage("Fill", RectOf(frame), "Rounded", Color(1.0f, 0.8f, 0.25f), {440, 44});
    // A filled image is cut off at the fill amount instead of being resized, so the rounded left
    // end keeps its shape as the bar grows from the left.
    row->fillProgress->type = Image::Type::Filled;
    row->fillProgress->fillMethod = Image::FillMethod::Horizontal;
    row->fillProgress->fillOrigin = Image::Left;
    row->fillProgress->SetFillAmount(0.0f);
    // Created after the fill under the same frame, so the numbers are drawn over the bar.
    row->textProgress = Label("Progress", RectOf(frame), "", 30, {440, 44}, {0, 0}, TextAnchor::MiddleCenter);
    row->textProgress->outline = true;

    row->ic_price = UIFactory::CreateImage("Price", rt, "IconGem", Color::white(), {60, 60});
    RectOf(row->ic_price)->SetAnchoredPosition({260, 60});
    row->rewardTxt = Label("Reward", rt, "", 38, {120, 60}, {350, 60});
    row->rewardTxt->outline = true;

    row->btnClaim = MakeButton("BtnClaim", rt, "领取", "BtnClaimWait", {230, 100});
    RectOf(row->btnClaim)->SetAnchoredPosition({320, -40});
    // The claimed plate has the size and place of the claim button and is created after it, so it
    // covers the button once shown. It starts hidden.
    Image* claimed = UIFactory::CreateImage("Claimed", rt, "Rounded", Color(0, 0, 0, 0.3f), {230, 100});
    RectOf(claimed)->SetAnchoredPosition({320, -40});
    Label("Text", RectOf(claimed), "已领取", 36, {230, 100}, {0, 0}, TextAnchor::MiddleCenter);
    row->ic_claimed = claimed->gameObject();
    claimed->gameObject()->SetActive(false);
    return row;
}

// Makes the whole panel under the given rectangle and returns it hidden. The sprites must be
// registered before this call, since the status pictures are looked up here.
DailyTaskPopUp* BuildPanel(RectTransform* canvasRoot) {
    RectTransform* layer = UIFactory::CreateStretched("DailyTaskPopUp", canvasRoot);
    // The shade takes every tap that misses the window.
    Image* shade = UIFactory::CreateImage("Shade", layer, "White", Color(0, 0, 0, 0.6f));
    RectTransform* shadeRect = RectOf(shade);
    // Anchors in opposite corners with no size delta make the shade follow the size of its parent.
    shadeRect->SetAnchors({0, 0}, {1, 1});
    shadeRect->SetSizeDelta({0, 0});
    auto* panel = layer->gameObject()->AddComponent<DailyTaskPopUp>();

    // The vertical layout follows from this. Four rows of 250 give a list of 1000 and a window of
    // 1420, with the title 650 and the timer 580 above the centre and the buttons 630 below it.
    // More rows stretch the window by themselves.
    const float listHeight = kRowHeight * kRows;
    Image* window = UIFactory::CreateImage("Window", layer, "Rounded", Color(0.16f, 0.18f, 0.26f, 0.97f),
                                           {kWindowWidth, listHeight + 420});
    RectTransform* w = RectOf(window);
    Label("Title", w, "每日任务", 60, {600, 90}, {0, listHeight / 2 + 150}, TextAnchor::MiddleCenter)->bold =
        true;
    panel->timeReset =
        Label("TimeReset", w, "", 34, {700, 60}, {0, listHeight / 2 + 80}, TextAnchor::MiddleCenter);

    // A plain element without a picture; its top edge is what the rows are anchored to.
    RectTransform* list = UIFactory::CreateElement("TaskList", w, {kWindowWidth, listHeight});
    RectOf(list)->SetAnchoredPosition({0, -10});
    // The rows are pushed from top to bottom, so an index in taskList is also the place on the
    // screen.
    for (int k = 0; k < kRows; ++k)
        panel->taskList.push_back(BuildRow(list, k, panel));

    panel->backBtn = MakeButton("BtnBack", w, "返回", "BtnClaimWait", {300, 110});
    RectOf(panel->backBtn)->SetAnchoredPosition({-200, -listHeight / 2 - 130});
    panel->resetBtn = MakeButton("BtnReset", w, "重置任务", "BtnClaimReady", {300, 110});
    RectOf(panel->resetBtn)->SetAnchoredPosition({200, -listHeight / 2 - 130});
    Image* advert =
        UIFactory::CreateImage("IconAd", RectOf(panel->resetBtn), "Triangle", Color::white(), {40, 40});
    RectOf(advert)->SetAnchoredPosition({-120, 0});
    // The mark lies on the reset button, so it must let taps through to it.
    advert->raycastTarget = false;

    // Position carries the meaning here: entry 0 is the ready picture and entry 1 the waiting one.
    panel->btnStatus = {SpriteLibrary::Get("BtnClaimReady"), SpriteLibrary::Get("BtnClaimWait")};
    // Also read by position, so keep the order experience, gem, shard.
    panel->ic_prices = {SpriteLibrary::Get("IconExp"), SpriteLibrary::Get("IconGem"),
                        SpriteLibrary::Get("IconShard")};
    layer->gameObject()->SetActive(false);
    return panel;
}

// The head-up button that opens the panel, with the badge shown while a mission can be claimed.
Button* BuildOpenButton(RectTransform* hud, DailyTaskPopUp* panel) {
    Button* open = MakeButton("BtnMission", hud, "任务", "Rounded", {160, 130}, Color(0.15f, 0.15f, 0.2f));
    RectTransform* rt = RectOf(open);
    // Pinned to the top left corner, so the offset holds on any screen size.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({110, -360});
    Image* badge = UIFactory::CreateImage("CanTake", rt, "Circle", Color(0.95f, 0.2f, 0.2f), {44, 44});
    RectOf(badge)->SetAnchoredPosition({65, 50});
    badge->raycastTarget = false;
    Label("Mark", RectOf(badge), "!", 32, {44, 44}, {0, 0}, TextAnchor::MiddleCenter)->bold = true;
    panel->ic_canTake = badge->gameObject();
    badge->gameObject()->SetActive(false);
    // The listener keeps a Ref and tests it at each press, so a press with an empty reference does
    // nothing.
    Ref<DailyTaskPopUp> target(panel);
    open->onClick.AddListener([target] {
        if (target) target->Open();
    });
    return open;
}
}  // namespace

// The canvas must not be null, since it is searched for children straight away. Missing "MainUI"
// or "HUD" children are fine: the canvas itself takes their place.
DailyTaskController* Build(World& world, RectTransform* canvasRoot) {
    RegisterSprites();
    // Under the main interface when it exists, so that notifications posted on top of it stay visible.
    Transform* mainUI = canvasRoot->transform()->Find("MainUI");
    DailyTaskPopUp* panel =
        BuildPanel(mainUI ? mainUI->gameObject()->GetComponent<RectTransform>() : canvasRoot);
    Transform* hudTransform = canvasRoot->transform()->Find("HUD");
    RectTransform* hud =
        hudTransform ? hudTransform->gameObject()->GetComponent<RectTransform>() : canvasRoot;
    Button* open = BuildOpenButton(hud, panel);

    // Each controller found gets the button as its missions group. With none in the world the loop
    // does nothing and the missions are still built.
    for (UIController* controller : world.FindObjectsOfType<UIController>(true))
        controller->misson = open->gameObject();

    auto* daily = world.CreateGameObject("DailyTaskController")->AddComponent<DailyTaskController>();
    daily->dailyTaskPopUp = panel;
    return daily;
}

}  // namespace MissionsBuilder

namespace {
const SceneBuilders::Registration missionsStep{{"missions", SceneStep::Panels, [](GameSceneParts& parts) {
                                                    MissionsBuilder::Build(parts.world, parts.canvasRoot);
                                                }}};
}  // namespace
