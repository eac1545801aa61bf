/*
 * Builds the settings panel, its exit confirmation and the button that opens it, filling the
 * fields of UiSettings as the widgets are made. The panel is a dimmed full-screen layer with a
 * board on it, and a vertical LayoutGroup stacks the board's children in the order they are
 * created. Build hides the finished panel, registers it with a UIController if it finds one and
 * ties the open button to UiSettings::Open. A static registration runs this in the overlay step of
 * the scene build.
 */
#include "content/settings/SettingsBuilder.h"

#include <string>
#include <string_view>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "core/UIController.h"
#include "meta/settings/UiSettings.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/ui/AnimUIMove.h"

namespace SettingsBuilder {

namespace {
const Color kBoard{0.16f, 0.18f, 0.26f, 1.0f};
const Color kOn{0.3f, 0.8f, 0.4f, 1.0f};
const Color kOff{0.55f, 0.55f, 0.6f, 1.0f};
const Color kFace{1.0f, 0.78f, 0.25f, 1.0f};
const Color kInk{0.15f, 0.12f, 0.1f, 1.0f};
// As wide as the board, so offsets inside a row are measured from the board's middle.
constexpr Vector2 kRow{860, 130};
constexpr Vector2 kWide{520, 120};

// A button with its label as a child Text. Every link is made from the parent handed in: during a build
// no Awake has run, so a graphic cannot name its own rectangle yet.
Button* MakeButton(const char* name, RectTransform* parent, const char* label, Vector2 size,
                   std::string_view sprite = "Rounded", Color face = kFace, Color ink = kInk) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, face, size);
    auto* button = image->gameObject()->AddComponent<Button>();
    // An empty label makes no Text at all; the switches rely on this, as their marks bring their
    // own words. The label must not be null.
    if (*label) {
        Text* text = UIFactory::CreateText("Text", RectOf(image), label, size.y * 0.4f, size);
        text->color = ink;
        text->raycastTarget = false;
    }
    return button;
}

// Makes an image cover its parent at any size: the anchors take opposite corners and the size
// delta adds nothing.
void Stretch(Image* image) {
    RectTransform* rt = RectOf(image);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
}

// The position counts only where no layout group places the button, as in the exit box. Buttons in
// the board's column pass zero.
Button* PlaceButton(const char* name, RectTransform* parent, const char* label, Vector2 position,
                    Vector2 size = kWide) {
    Button* button = MakeButton(name, parent, label, size);
    RectOf(button)->SetAnchoredPosition(position);
    return button;
}

// A row with a caption and a switch whose two marks ("开" on, "关" off) are pictures on the button.
Button* Switch(const char* name, RectTransform* board, const char* label, std::array<GameObject*, 2>& marks) {
    // The names come from one stem: "Sfx" gives "SfxRow" and "SfxBtn". The caption spans -300 to
    // -40 and the button 50 to 270, so they do not touch.
    RectTransform* row = UIFactory::CreateElement(std::string(name) + "Row", board, kRow);
    Text* caption = UIFactory::CreateText("Label", row, label, 48.0f, {260, 100});
    RectOf(caption)->SetAnchoredPosition({-170, 0});
    Button* button = MakeButton((std::string(name) + "Btn").c_str(), row, "", {220, 100});
    RectTransform* rt = RectOf(button);
    rt->SetAnchoredPosition({160, 0});
    // Entry 0 is on and entry 1 is off, in the marks array too. Both marks have the same place and
    // are left active here, so the holder of the array has to hide one.
    const std::array<std::pair<const char*, Color>, 2> looks{{{"开", kOn}, {"关", kOff}}};
    for (size_t index = 0; index < looks.size(); ++index) {
        Image* mark =
            UIFactory::CreateImage(index == 0 ? "On" : "Off", rt, "Rounded", looks[index].second, {220, 100});
        // The mark covers the whole button, so it must let taps through or the switch could not be
        // pressed.
        mark->raycastTarget = false;
        Text* word = UIFactory::CreateText("Text", RectOf(mark), looks[index].first, 44.0f, {220, 100});
        word->raycastTarget = false;
        marks[index] = mark->gameObject();
    }
    return button;
}

// Fills the two answer buttons in settings and returns the layer, hidden, for the caller to store.
GameObject* BuildExitConfirmation(RectTransform* panel, UiSettings& settings) {
    RectTransform* layer = UIFactory::CreateStretched("UiExit", panel);
    // Covers the board as well, so its buttons take no taps while the question is open.
    Stretch(UIFactory::CreateImage("Dim", layer, "White", Color(0, 0, 0, 0.5f)));
    Image* box = UIFactory::CreateImage("Box", layer, "Rounded", kBoard, {760, 460});
    RectTransform* rt = RectOf(box);
    Text* question = UIFactory::CreateText("Question", rt, "确定要退出游戏吗？", 48.0f, {680, 120});
    RectOf(question)->SetAnchoredPosition({0, 110});
    settings.confirmExitBtn = PlaceButton("ConfirmExitBtn", rt, "确定", {-170, -100}, {280, 120});
    settings.notExitBtn = PlaceButton("NotExitBtn", rt, "取消", {170, -100}, {280, 120});
    layer->gameObject()->SetActive(false);
    return layer->gameObject();
}

// Goes into the "HUD" child, or onto the canvas if there is none, pinned to the top left corner.
Button* BuildOpenButton(RectTransform* canvasRoot) {
    Transform* hud = canvasRoot->transform()->Find("HUD");
    RectTransform* parent = hud ? hud->gameObject()->GetComponent<RectTransform>() : canvasRoot;
    Button* open = MakeButton("BtnSettings", parent, "设置", {130, 130}, "Circle");
    RectTransform* rt = RectOf(open);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({100, -220});
    return open;
}
}  // namespace

// Gives null only without a canvas. A missing controller costs a warning, and the panel is still
// built and returned.
UiSettings* Build(World& world, RectTransform* canvasRoot, UIController* controller) {
    if (!canvasRoot) {
        Log::Error("[settings] no main canvas; the settings panel is not built");
        return nullptr;
    }
    // A new child lands at the end, above its siblings. Taking the index of "Transition" pushes
    // that one up a place, so it stays on top.
    RectTransform* panel = UIFactory::CreateStretched("UiSettings", canvasRoot);
    // Under the screen transition, which must cover everything while the world is swapped.
    if (Transform* transition = canvasRoot->transform()->Find("Transition"))
        panel->transform()->SetSiblingIndex(transition->GetSiblingIndex());
    auto* settings = panel->gameObject()->AddComponent<UiSettings>();

    // Catches every tap around the board, so the paused game underneath gets none.
    Stretch(UIFactory::CreateImage("Dim", panel, "White", Color(0, 0, 0, 0.6f)));

    // A column that closes up around the buttons hidden in the hub.
    Image* boardImage = UIFactory::CreateImage("Board", panel, "Rounded", kBoard, {860, 1000});
    RectTransform* board = RectOf(boardImage);
    auto* column = board->gameObject()->AddComponent<LayoutGroup>(LayoutGroup::Kind::Vertical);
    column->childAlignment = TextAnchor::UpperCenter;
    column->padding = {0, 0, 30, 70};
    column->spacing = {0, 30};
    // The board takes its height from its visible rows, so the 1000 given above is only a starting
    // size.
    column->fitContent = true;
    // The board grows from 60 percent to full size in 0.3 seconds.
    auto* grow = board->gameObject()->AddComponent<AnimUIMove>();
    grow->scaleFrom = {0.6f, 0.6f, 1.0f};
    grow->timeMove = 0.3f;
    grow->timeScale = 0.3f;

    // The header is one row of the column. Title and close button are its children, so they keep
    // their own offsets and the layout does not stack them.
    RectTransform* header = UIFactory::CreateElement("Header", board, kRow);
    UIFactory::CreateText("Title", header, "设置", 64.0f, {500, 110});
    settings->closeBtn =
        MakeButton("CloseBtn", header, "X", {110, 110}, "Circle", Color(0.9f, 0.3f, 0.3f), Color::white());
    RectOf(settings->closeBtn)->SetAnchoredPosition({370, 30});

    settings->sfxBtn = Switch("Sfx", board, "音效", settings->goSfxStatus);
    settings->bgmBtn = Switch("Bgm", board, "音乐", settings->goBGMStatus);
    settings->otherGameBtns = {PlaceButton("OtherGameBtn0", board, "更多游戏", {0, 0}),
                               PlaceButton("OtherGameBtn1", board, "精品推荐", {0, 0})};
    settings->continueBtn = PlaceButton("ContinueBtn", board, "继续游戏", {0, 0});
    settings->menuBtn = PlaceButton("MenuBtn", board, "返回大厅", {0, 0});
    settings->exitBtn = PlaceButton("ExitBtn", board, "退出游戏", {0, 0});
    // A child of the panel and not of the board, or the column would lay it out as another row. It
    // comes after the board, so it is drawn above it.
    settings->uiExit = BuildExitConfirmation(panel, *settings);

    panel->gameObject()->SetActive(false);

    // A controller handed in wins, then the current instance, then a search of the world.
    if (!controller)
        controller = UIController::i ? UIController::i : world.FindObjectOfType<UIController>(true);
    if (controller)
        controller->uiSettings = panel->gameObject();
    else
        Log::Warning("[settings] no interface controller; the settings panel is not registered");

    Button* open = BuildOpenButton(canvasRoot);
    // The listener holds a bare pointer, so the panel has to live as long as this button can be
    // pressed.
    open->onClick.AddListener([settings] { settings->Open(); });
    return settings;
}

}  // namespace SettingsBuilder

namespace {
// Last: the settings panel covers the stick and the rest of the interface.
const SceneBuilders::Registration settingsStep{{"settings", SceneStep::Overlays, [](GameSceneParts& parts) {
                                                    SettingsBuilder::Build(parts.world, parts.canvasRoot);
                                                }}};
}  // namespace
