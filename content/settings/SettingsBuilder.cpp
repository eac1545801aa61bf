#include "content/settings/SettingsBuilder.h"

#include <string>

#include "content/UiBuild.h"
#include "core/UIController.h"
#include "meta/settings/UiSettings.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/ui/AnimUIMove.h"

namespace SettingsBuilder {

namespace {
const Color kBoard{0.16f, 0.18f, 0.26f, 1.0f};
const Color kOn{0.3f, 0.8f, 0.4f, 1.0f};
const Color kOff{0.55f, 0.55f, 0.6f, 1.0f};

void Stretch(Image* image) {
    RectTransform* rt = RectOf(image);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
}

Button* PlaceButton(const char* name, RectTransform* parent, const char* label, Vector2 position,
                    Vector2 size = {520, 120}) {
    Button* button = UIFactory::CreateButton(name, parent, label, "Rounded", size);
    RectOf(button)->SetAnchoredPosition(position);
    return button;
}

// A labelled switch whose two marks ("开" on, "关" off) are pictures on the button.
Button* Switch(const char* name, RectTransform* board, const char* label, float y,
               std::array<GameObject*, 2>& marks) {
    Text* caption = UIFactory::CreateText(std::string(name) + "Label", board, label, 48.0f, {260, 100});
    RectOf(caption)->SetAnchoredPosition({-170, y});
    Button* button = UIFactory::CreateButton(name, board, "", "Rounded", {220, 100});
    RectTransform* rt = RectOf(button);
    rt->SetAnchoredPosition({160, y});
    const std::array<std::pair<const char*, Color>, 2> looks{{{"开", kOn}, {"关", kOff}}};
    for (size_t index = 0; index < looks.size(); ++index) {
        Image* mark =
            UIFactory::CreateImage(index == 0 ? "On" : "Off", rt, "Rounded", looks[index].second, {220, 100});
        mark->raycastTarget = false;
        Text* word = UIFactory::CreateText("Text", RectOf(mark), looks[index].first, 44.0f, {220, 100});
        word->raycastTarget = false;
        marks[index] = mark->gameObject();
    }
    return button;
}

GameObject* BuildExitConfirmation(RectTransform* panel, UiSettings& settings) {
    RectTransform* layer = UIFactory::CreateStretched("UiExit", panel);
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

Button* BuildOpenButton(RectTransform* canvasRoot) {
    Transform* hud = canvasRoot->transform()->Find("HUD");
    RectTransform* parent = hud ? hud->gameObject()->GetComponent<RectTransform>() : canvasRoot;
    Button* open = UIFactory::CreateButton("BtnSettings", parent, "设置", "Circle", {130, 130});
    RectTransform* rt = RectOf(open);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({100, -220});
    return open;
}
}  // namespace

UiSettings* Build(World& world, RectTransform* canvasRoot, UIController* controller) {
    if (!canvasRoot) {
        Log::Error("[settings] no main canvas; the settings panel is not built");
        return nullptr;
    }
    RectTransform* panel = UIFactory::CreateStretched("UiSettings", canvasRoot);
    // Under the screen transition, which must cover everything while the world is swapped.
    if (Transform* transition = canvasRoot->transform()->Find("Transition"))
        panel->transform()->SetSiblingIndex(transition->GetSiblingIndex());
    auto* settings = panel->gameObject()->AddComponent<UiSettings>();

    // Catches every tap around the board, so the paused game underneath gets none.
    Stretch(UIFactory::CreateImage("Dim", panel, "White", Color(0, 0, 0, 0.6f)));

    Image* boardImage = UIFactory::CreateImage("Board", panel, "Rounded", kBoard, {860, 1260});
    RectTransform* board = RectOf(boardImage);
    auto* grow = board->gameObject()->AddComponent<AnimUIMove>();
    grow->scaleFrom = {0.6f, 0.6f, 1.0f};
    grow->timeMove = 0.3f;
    grow->timeScale = 0.3f;

    Text* title = UIFactory::CreateText("Title", board, "设置", 64.0f, {500, 110});
    RectOf(title)->SetAnchoredPosition({0, 540});
    settings->closeBtn = PlaceButton("CloseBtn", board, "X", {350, 550}, {110, 110});

    settings->sfxBtn = Switch("SfxBtn", board, "音效", 360, settings->goSfxStatus);
    settings->bgmBtn = Switch("BgmBtn", board, "音乐", 210, settings->goBGMStatus);
    settings->otherGameBtns = {PlaceButton("OtherGameBtn0", board, "更多游戏", {-200, 50}, {340, 120}),
                               PlaceButton("OtherGameBtn1", board, "精品推荐", {200, 50}, {340, 120})};
    settings->continueBtn = PlaceButton("ContinueBtn", board, "继续游戏", {0, -120});
    settings->menuBtn = PlaceButton("MenuBtn", board, "返回大厅", {0, -270});
    settings->exitBtn = PlaceButton("ExitBtn", board, "退出游戏", {0, -460});
    settings->uiExit = BuildExitConfirmation(panel, *settings);

    panel->gameObject()->SetActive(false);

    if (!controller)
        controller = UIController::i ? UIController::i : world.FindObjectOfType<UIController>(true);
    if (controller)
        controller->uiSettings = panel->gameObject();
    else
        Log::Warning("[settings] no interface controller; the settings panel is not registered");

    Button* open = BuildOpenButton(canvasRoot);
    open->onClick.AddListener([settings] { settings->Open(); });
    return settings;
}

}  // namespace SettingsBuilder
