#include "content/arenas/ArenaPanels.h"

#include <string>

#include "content/UiBuild.h"
#include "core/UIController.h"
#include "modes/common/ArenaEntryPanel.h"
#include "modes/common/ArenaResultPanel.h"
#include "modes/common/UIBooster.h"
#include "modes/common/UIRevive.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIFactory.h"

namespace ArenaPanels {

namespace {
Button* PlacedButton(const char* name, RectTransform* parent, std::string label, Vector2 at,
                     Vector2 size = {420, 130}) {
    Button* button = UIFactory::CreateButton(name, parent, std::move(label), "Rounded", size);
    RectOf(button)->SetAnchoredPosition(at);
    return button;
}

Text* PlacedText(const char* name, RectTransform* parent, std::string text, float size, Vector2 at) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, {700, 90});
    label->outline = true;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}
}  // namespace

RectTransform* Card(const char* name, RectTransform* canvasRoot) {
    RectTransform* panel = UIFactory::CreateStretched(name, canvasRoot);
    // The dimmed back takes the taps that miss the card.
    RectOf(UIFactory::CreateImage("Dim", panel, "White", Color(0, 0, 0, 0.6f)))->SetAnchors({0, 0}, {1, 1});
    RectTransform* card =
        RectOf(UIFactory::CreateImage("Card", panel, "Rounded", Color(0.16f, 0.18f, 0.28f), {900, 1100}));
    panel->gameObject()->SetActive(false);
    return card;
}

UIBooster* BuildBooster(RectTransform* canvasRoot) {
    RectTransform* card = Card("UIBooster", canvasRoot);
    auto* booster = card->parentRect()->gameObject()->AddComponent<UIBooster>();
    PlacedText("Title", card, "增益", 64, {0, 420});
    booster->btnAtkBooster = PlacedButton("BtnAtkBooster", card, "攻击 x2", {0, 220});
    booster->btnPowerBooster = PlacedButton("BtnPowerBooster", card, "魔法 x2", {0, 60});
    booster->btnHpBooster = PlacedButton("BtnHpBooster", card, "生命 x2", {0, -100});
    booster->btnNoTks = PlacedButton("BtnNoTks", card, "不用了", {0, -360}, {320, 100});
    return booster;
}

UIRevive* BuildRevive(RectTransform* canvasRoot) {
    RectTransform* card = Card("UIRevive", canvasRoot);
    auto* revive = card->parentRect()->gameObject()->AddComponent<UIRevive>();
    Image* ring = UIFactory::CreateImage("Fill", card, "RadialFill", Color(1, 0.8f, 0.2f, 0.9f), {360, 360});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::OriginTop;
    RectOf(ring)->SetAnchoredPosition({0, 200});
    revive->fill = ring;
    revive->cdRevive = PlacedText("CdRevive", card, "10s", 80, {0, 200});
    revive->reviveBtn = PlacedButton("ReviveBtn", card, "复活", {0, -150});
    revive->noTksBtn = PlacedButton("NoTksBtn", card, "不用了", {0, -360}, {320, 100});
    return revive;
}

UIBooster* SharedBooster(RectTransform* canvasRoot, UIController& ui) {
    if (ui.uIBooster)
        if (auto* existing = ui.uIBooster->GetComponent<UIBooster>()) return existing;
    UIBooster* booster = BuildBooster(canvasRoot);
    ui.uIBooster = booster->gameObject();
    return booster;
}

UIRevive* SharedRevive(RectTransform* canvasRoot) {
    if (Transform* found = canvasRoot->transform()->Find("UIRevive"))
        if (auto* existing = found->GetComponent<UIRevive>()) return existing;
    return BuildRevive(canvasRoot);
}

void BuildEntry(ArenaEntryPanel& panel, RectTransform* card, int maps) {
    panel.fightBtn = PlacedButton("FightBtn", card, "开战", {0, -380});
    panel.closeBtn = PlacedButton("CloseBtn", card, "X", {380, 480}, {110, 110});
    if (maps <= 1) return;
    RectTransform* row = UIFactory::CreateElement("Maps", card, {800, 140});
    RectOf(row)->SetAnchoredPosition({0, -150});
    auto* group = row->gameObject()->AddComponent<ToggleGroup>();
    const float step = 800.0f / static_cast<float>(maps);
    for (int m = 0; m < maps; ++m) {
        Image* back = UIFactory::CreateImage("Map" + std::to_string(m), row, "Rounded",
                                             Color(0.3f, 0.32f, 0.45f), {step - 20, 120});
        RectOf(back)->SetAnchoredPosition({-400 + step * (static_cast<float>(m) + 0.5f), 0});
        Image* check = UIFactory::CreateImage("Check", RectOf(back), "Ring", Color(1, 0.8f, 0.2f), {90, 90});
        auto* toggle = back->gameObject()->AddComponent<Toggle>();
        toggle->graphic = check;
        toggle->SetIsOnWithoutNotify(m == 0);
        toggle->SetGroup(group);
    }
    panel.toggleGroup = group;
}

void BuildResult(ArenaResultPanel& panel, RectTransform* card) {
    panel.moneyText = PlacedText("MoneyText", card, "+0", 60, {0, 60});
    panel.expText = PlacedText("ExpText", card, "+0", 60, {0, -40});
    const std::string times = std::to_string(static_cast<int>(panel.adMultiplier));
    panel.adsBtn = PlacedButton("AdsBtn", card, "领取 x" + times, {0, -250});
    panel.notksBtn = PlacedButton("NotksBtn", card, "不用了", {0, -420}, {320, 100});
}

}  // namespace ArenaPanels
