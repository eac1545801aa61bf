/*
 * Builds the arena panels as a dimmed full-screen panel with a card on it, then fills the card
 * with texts, pictures and buttons linked into the panel's component. Card comes first in each
 * case: it registers the sprites the buttons name and returns the card, whose parent is the panel
 * that gets switched on and off. The booster and revive panels are complete and shared between
 * arenas, while BuildEntry and BuildResult fill a card and a component supplied by the caller.
 */
#include "content/arenas/ArenaPanels.h"

#include <string>

#include "content/StatIcons.h"
#include "content/UiBuild.h"
#include "core/UIController.h"
#include "modes/common/ArenaEntryPanel.h"
#include "modes/common/ArenaResultPanel.h"
#include "modes/common/UIBooster.h"
#include "modes/common/UIRevive.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIFactory.h"

namespace ArenaPanels {

namespace {
const Color kCard(0.16f, 0.18f, 0.28f);
const Color kGold(1.0f, 0.8f, 0.2f);
const Color kInk(0.2f, 0.13f, 0.02f);

// A button face: a darker rim under a lighter face, as the hub's panels draw them.
void RegisterFace(const char* name, Color face, Color rim) {
    // The first colours registered under a name stay; a later call with others changes nothing.
    if (SpriteLibrary::Has(name)) return;
    Sprite s;
    s.name = name;
    s.nativeSize = {420, 150};
    s.layers.push_back({SpriteShape::RoundedRect, {0, 0}, {1, 1}, rim, 26.0f});
    // The face is inset more at the bottom than at the top, which makes the rim look like a thick
    // lower edge: at 150 high, 10.5 units show below and 4.5 above.
    s.layers.push_back({SpriteShape::RoundedRect, {0.02f, 0.07f}, {0.98f, 0.97f}, face, 22.0f});
    SpriteLibrary::Register(std::move(s));
}

// Runs for every card built; the checks by name make the repeats harmless.
void RegisterSprites() {
    StatIcons::Register();
    RegisterFace("ArenaBtnAttack", Color(0.95f, 0.5f, 0.12f), Color(0.62f, 0.28f, 0.03f));
    RegisterFace("ArenaBtnMagic", Color(0.6f, 0.38f, 0.9f), Color(0.36f, 0.2f, 0.6f));
    RegisterFace("ArenaBtnHealth", Color(0.32f, 0.72f, 0.2f), Color(0.16f, 0.42f, 0.06f));
    RegisterFace("ArenaBtnGold", kGold, Color(0.75f, 0.5f, 0.05f));
}

// Relies on the button's label being a child called "Text". Gives null when there is none, so
// callers test the result before styling it.
Text* LabelOf(Button* button) {
    Transform* found = button->transform()->Find("Text");
    return found ? found->GetComponent<Text>() : nullptr;
}

Button* PlacedButton(const char* name, RectTransform* parent, std::string label, Vector2 at,
                     Vector2 size = {420, 130}) {
    Button* button = UIFactory::CreateButton(name, parent, std::move(label), "Rounded", size);
    RectOf(button)->SetAnchoredPosition(at);
    return button;
}

// An advert button: a coloured face, an optional picture on the left, the label in white and the advert
// mark on the right, so that a player sees at once what it gives and that it costs an advert.
Button* AdvertButton(const char* name, RectTransform* parent, std::string label, const char* face,
                     const char* icon, Vector2 at, Vector2 size = {700, 160}) {
    Button* button = UIFactory::CreateButton(name, parent, std::move(label), face, size);
    RectTransform* rt = RectOf(button);
    rt->SetAnchoredPosition(at);
    if (Text* text = LabelOf(button)) {
        text->fontSize = 58;
        text->bold = true;
        // The face is compared as a string because `face` is a char pointer, and a plain == would
        // compare addresses. Gold gets dark ink without an outline; the other faces get white with
        // one.
        text->color = face == std::string("ArenaBtnGold") ? kInk : Color::white();
        text->outline = face != std::string("ArenaBtnGold");
    }
    // Both pictures are placed from the button's edges. At 700 by 160, side is 112: the icon's
    // centre is at -350 + 56 + 24 = -270, leaving 24 units to the left edge, and the 84-wide
    // advert mark is centred at 350 - 56 - 18 = 276.
    const float side = size.y * 0.7f;
    if (icon) {
        Image* picture = UIFactory::CreateImage("Icon", rt, icon, Color::white(), {side, side});
        // Neither picture takes touches, so a tap on one still presses the button beneath.
        picture->raycastTarget = false;
        RectOf(picture)->SetAnchoredPosition({-size.x * 0.5f + side * 0.5f + 24, 0});
    }
    Image* advert =
        UIFactory::CreateImage("Advert", rt, "IconAdvert", Color::white(), {side * 0.75f, side * 0.75f});
    advert->raycastTarget = false;
    RectOf(advert)->SetAnchoredPosition({size.x * 0.5f - side * 0.5f - 18, 0});
    return button;
}

// The quiet way out: a translucent button with a grey label.
Button* DeclineButton(const char* name, RectTransform* parent, Vector2 at) {
    Button* button = UIFactory::CreateButton(name, parent, "不用了", "Rounded", {360, 100});
    RectOf(button)->SetAnchoredPosition(at);
    if (auto* face = button->GetComponent<Image>()) face->color = Color(1, 1, 1, 0.15f);
    if (Text* text = LabelOf(button)) {
        text->fontSize = 44;
        text->color = Color(0.85f, 0.85f, 0.9f);
    }
    return button;
}

// `at` is measured from the parent's anchor point, and `box` is the room for the text, not its
// letter size.
Text* PlacedText(const char* name, RectTransform* parent, std::string text, float size, Vector2 at,
                 Vector2 box = {700, 90}) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->outline = true;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

Image* Picture(const char* name, RectTransform* parent, const char* sprite, Vector2 size, Vector2 at,
               Color colour = Color::white()) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, colour, size);
    image->raycastTarget = false;
    RectOf(image)->SetAnchoredPosition(at);
    return image;
}
}  // namespace

RectTransform* Card(const char* name, RectTransform* canvasRoot) {
    // Done before anything is laid out, since the buttons ask for their faces and icons by name.
    RegisterSprites();
    RectTransform* panel = UIFactory::CreateStretched(name, canvasRoot);
    // The dimmed back takes the taps that miss the card.
    RectOf(UIFactory::CreateImage("Dim", panel, "White", Color(0, 0, 0, 0.6f)))->SetAnchors({0, 0}, {1, 1});
    // Made after the dimmed back so that it draws over it.
    RectTransform* card = RectOf(UIFactory::CreateImage("Card", panel, "Rounded", kCard, {900, 1100}));
    // The panel is switched off, not the card, so a caller has to activate the card's parent to
    // show it.
    panel->gameObject()->SetActive(false);
    return card;
}

UIBooster* BuildBooster(RectTransform* canvasRoot) {
    RectTransform* card = Card("UIBooster", canvasRoot);
    // The component goes on the panel, the object that is shown and hidden, and not on the card
    // inside it.
    auto* booster = card->parentRect()->gameObject()->AddComponent<UIBooster>();
    PlacedText("Title", card, "选择增益", 72, {0, 440})->bold = true;
    PlacedText("Hint", card, "观看广告，本场战斗有效", 40, {0, 350})->color = Color(0.8f, 0.84f, 1.0f);
    booster->btnAtkBooster =
        AdvertButton("BtnAtkBooster", card, "攻击 x2", "ArenaBtnAttack", "IconAttack", {0, 190});
    booster->btnPowerBooster =
        AdvertButton("BtnPowerBooster", card, "魔法 x2", "ArenaBtnMagic", "IconMagic", {0, 0});
    booster->btnHpBooster =
        AdvertButton("BtnHpBooster", card, "生命 x2", "ArenaBtnHealth", "IconHealth", {0, -190});
    booster->btnNoTks = DeclineButton("BtnNoTks", card, {0, -400});
    return booster;
}

UIRevive* BuildRevive(RectTransform* canvasRoot) {
    RectTransform* card = Card("UIRevive", canvasRoot);
    auto* revive = card->parentRect()->gameObject()->AddComponent<UIRevive>();
    PlacedText("Title", card, "复活？", 80, {0, 440})->bold = true;
    // The countdown ring: a dark track, the gold fill that empties, the hole with the seconds in it.
    const Vector2 ringAt{0, 150};
    // Three circles on one centre, drawn in the order they are made: track, fill, then a hole in
    // the card's colour. A 320 hole in a 400 circle leaves a ring 40 wide; made before the fill,
    // the hole would be covered by it.
    Picture("RingBack", card, "Circle", {400, 400}, ringAt, Color(0, 0, 0, 0.4f));
    Image* ring = Picture("Fill", card, "RadialFill", {400, 400}, ringAt, kGold);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::OriginTop;
    revive->fill = ring;
    Picture("RingHole", card, "Circle", {320, 320}, ringAt, kCard);
    revive->cdRevive = PlacedText("CdRevive", card, "10s", 110, ringAt, {300, 160});
    revive->cdRevive->bold = true;
    PlacedText("Hint", card, "观看广告，原地继续战斗", 40, {0, -110})->color = Color(0.8f, 0.84f, 1.0f);
    revive->reviveBtn = AdvertButton("ReviveBtn", card, "复活", "ArenaBtnHealth", nullptr, {0, -240});
    revive->noTksBtn = DeclineButton("NoTksBtn", card, {0, -420});
    return revive;
}

UIBooster* SharedBooster(RectTransform* canvasRoot, UIController& ui) {
    // A panel already linked in the registry is used again. An empty link, or an object without a
    // UIBooster on it, leads to a new panel, and the link is then overwritten.
    if (ui.uIBooster)
        if (auto* existing = ui.uIBooster->GetComponent<UIBooster>()) return existing;
    UIBooster* booster = BuildBooster(canvasRoot);
    ui.uIBooster = booster->gameObject();
    return booster;
}

UIRevive* SharedRevive(RectTransform* canvasRoot) {
    // Found by name under the canvas and not through the registry, so this name must match the one
    // BuildRevive gives to Card; otherwise each call would build another panel.
    if (Transform* found = canvasRoot->transform()->Find("UIRevive"))
        if (auto* existing = found->GetComponent<UIRevive>()) return existing;
    return BuildRevive(canvasRoot);
}

// The panel must be able to answer MapName for 0 to maps - 1 already, since the names are read
// while the tiles are built.
void BuildEntry(ArenaEntryPanel& panel, RectTransform* card, int maps) {
    panel.fightBtn = AdvertButton("FightBtn", card, "开战", "ArenaBtnGold", nullptr, {0, -400}, {560, 160});
    // Fighting costs no advert: the fight button carries no advert mark.
    if (Transform* mark = panel.fightBtn->transform()->Find("Advert")) mark->gameObject()->SetActive(false);
    panel.closeBtn = PlacedButton("CloseBtn", card, "X", {380, 480}, {110, 110});
    // With one map or none there is nothing to choose: no row is built and toggleGroup is left
    // untouched.
    if (maps <= 1) return;
    RectTransform* row = UIFactory::CreateElement("Maps", card, {800, 140});
    RectOf(row)->SetAnchoredPosition({0, -170});
    auto* group = row->gameObject()->AddComponent<ToggleGroup>();
    // The row's 800 units are shared evenly. With 4 maps step is 200, so the tiles are 180 wide
    // with gaps of 20, centred at -300, -100, 100 and 300.
    const float step = 800.0f / static_cast<float>(maps);
    for (int m = 0; m < maps; ++m) {
        Image* back = UIFactory::CreateImage("Map" + std::to_string(m), row, "Rounded",
                                             Color(0.3f, 0.32f, 0.45f), {step - 20, 120});
        RectOf(back)->SetAnchoredPosition({-400 + step * (static_cast<float>(m) + 0.5f), 0});
        // The chosen map's tile turns gold under its name.
        Image* check = UIFactory::CreateImage("Check", RectOf(back), "Rounded", kGold, {step - 20, 120});
        check->raycastTarget = false;
        if (std::string name = panel.MapName(m); !name.empty()) {
            Text* label = PlacedText("Name", RectOf(back), std::move(name), 46, {0, 0}, {step - 30, 100});
            label->bold = true;
        } else {
            // A map without a name gets a ring in place of the gold tile as its mark.
            check->SetSprite("Ring");
            RectOf(check)->SetSizeDelta({90, 90});
        }
        auto* toggle = back->gameObject()->AddComponent<Toggle>();
        toggle->graphic = check;
        // Map 0 starts chosen. The state is set before the toggle joins the group, and without
        // notifying, so this line raises no change event.
        toggle->SetIsOnWithoutNotify(m == 0);
        toggle->SetGroup(group);
    }
    panel.toggleGroup = group;
}

void BuildResult(ArenaResultPanel& panel, RectTransform* card) {
    // What the fight pays: a coin and a star before the amounts.
    Picture("MoneyIcon", card, "IconMoney", {84, 84}, {-150, 60});
    panel.moneyText = PlacedText("MoneyText", card, "+0", 64, {90, 60}, {360, 90});
    // Left-aligned so that the amount starts beside its icon whatever its length: the 360-wide box
    // centred at 90 begins at -90, 18 units from the icon's right edge at -108.
    panel.moneyText->alignment = TextAnchor::MiddleLeft;
    panel.moneyText->bold = true;
    Picture("ExpIcon", card, "IconExp", {84, 84}, {-150, -50});
    panel.expText = PlacedText("ExpText", card, "+0", 64, {90, -50}, {360, 90});
    panel.expText->alignment = TextAnchor::MiddleLeft;
    panel.expText->bold = true;
    // Read once, so changing adMultiplier later does not alter the label. The cast to int makes
    // 3.0 read "3" and not "3.000000".
    const std::string times = std::to_string(static_cast<int>(panel.adMultiplier));
    panel.adsBtn = AdvertButton("AdsBtn", card, "领取 x" + times, "ArenaBtnGold", nullptr, {0, -250});
    panel.notksBtn = DeclineButton("NotksBtn", card, {0, -420});
}

}  // namespace ArenaPanels
