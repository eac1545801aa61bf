/*
 * Builds the training interface once per scene: the training panel, the offer to enter the VIP
 * zone and the offer to stay in it, all hidden at first. Build registers the sprites, hangs the
 * three under "MainUI" and hands their game objects to the scene's UIController objects, which
 * makes them reachable from outside. The parts carry no behaviour here; builders store pointers to
 * buttons, texts and images in UITrain, WeightItem, UIEnterVipZone and UIEndVipZone. Sprites come
 * first because the panel looks some up by name while it is built. Within a parent, later children
 * draw over earlier ones, so the order of creation matters throughout.
 */
#include "content/training/TrainingPanelBuilder.h"

#include <array>
#include <string>
#include <string_view>

#include "content/SceneBuilders.h"
#include "content/StatIcons.h"
#include "content/UiBuild.h"
#include "content/training/WeightLooks.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/ui/BouncyUI.h"
#include "progression/UIEndVipZone.h"
#include "progression/UIEnterVipZone.h"
#include "progression/UITrain.h"
#include "progression/WeightItem.h"

namespace TrainingPanelBuilder {

namespace {

// Slightly see-through, so the world stays faintly visible behind a board. The end offer overrides
// the alpha with 1.
const Color kBoard{0.13f, 0.14f, 0.22f, 0.92f};
// For text on light or gold faces, where the labels also switch their outline off.
const Color kInk{0.15f, 0.12f, 0.1f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
const Color kShade{0, 0, 0, 0.55f};
// WeightRow centres a line by subtracting 2, the middle column of five, so a new value here needs
// a new middle there too.
constexpr int kRowsPerLine = 5;
// Five rows and four gaps of 14 take 5 * 188 + 4 * 14 = 996 of the 1040 wide holder. The offsets
// of the parts inside a row are fixed numbers chosen for this height.
constexpr Vector2 kRowSize{188, 200};
// The board at the bottom of the training panel.
constexpr float kBoardHeight = 700.0f;

// The first sprite under a name wins and later ones are dropped, so building the scene again
// leaves the library as it was. It also means that two different pictures must not share a name.
void RegisterOnce(Sprite sprite) {
    if (!SpriteLibrary::Has(sprite.name)) SpriteLibrary::Register(std::move(sprite));
}

// A face on a rim: the rim fills the whole sprite and has to be the first layer, or it would cover
// the face. The face is inset further at the bottom than at the top, which looks like a raised
// edge: on a 300 x 120 button the rim shows 9 at the sides, 6 below and 3.6 above.
Sprite Plain(std::string name, Vector2 size, Color face, Color rim) {
    Sprite s;
    s.name = std::move(name);
    s.nativeSize = size;
    s.layers.push_back({SpriteShape::RoundedRect, {0, 0}, {1, 1}, rim, 26.0f});
    s.layers.push_back({SpriteShape::RoundedRect, {0.03f, 0.05f}, {0.97f, 0.97f}, face, 22.0f});
    return s;
}

void RegisterSprites() {
    RegisterWeightSprites();
    // Upgrade button backgrounds in the kinds' colours, and the four row states.
    RegisterOnce(Plain("BtnUpgradeArms", {420, 150}, Color(0.95f, 0.5f, 0.12f), Color(0.62f, 0.28f, 0.03f)));
    RegisterOnce(Plain("BtnUpgradeBody", {420, 150}, Color(0.32f, 0.72f, 0.2f), Color(0.16f, 0.42f, 0.06f)));
    RegisterOnce(Plain("BtnUpgradeMagic", {420, 150}, Color(0.6f, 0.38f, 0.9f), Color(0.36f, 0.2f, 0.6f)));
    RegisterOnce(Plain("WeightLocked", kRowSize, Color(0.42f, 0.43f, 0.48f), Color(0.25f, 0.26f, 0.3f)));
    RegisterOnce(Plain("WeightBuyable", kRowSize, Color(1.0f, 0.86f, 0.45f), Color(0.8f, 0.55f, 0.1f)));
    RegisterOnce(Plain("WeightOwned", kRowSize, Color(0.72f, 0.86f, 1.0f), Color(0.3f, 0.5f, 0.8f)));
    RegisterOnce(Plain("WeightEquipped", kRowSize, Color(0.55f, 0.92f, 0.45f), Color(0.15f, 0.6f, 0.15f)));
    RegisterOnce(Plain("BtnPlain", {300, 120}, Color(0.95f, 0.95f, 0.97f), Color(0.6f, 0.62f, 0.7f)));
    RegisterOnce(Plain("BtnGold", {300, 120}, kGold, Color(0.75f, 0.5f, 0.05f)));
    StatIcons::Register();
    // Layer corners are fractions of the sprite with y upwards. The shackle ring spans 0.45 to
    // 0.95 and the body, added second, reaches up to 0.62, so the body hides the lower part of the
    // ring.
    Sprite lock;
    lock.name = "IconLock";
    lock.layers.push_back(
        {SpriteShape::Ring, {0.25f, 0.45f}, {0.75f, 0.95f}, Color(0.2f, 0.2f, 0.24f), 0.35f});
    lock.layers.push_back(
        {SpriteShape::RoundedRect, {0.15f, 0.05f}, {0.85f, 0.62f}, Color(0.2f, 0.2f, 0.24f), 8});
    RegisterOnce(std::move(lock));
    Sprite tap;
    tap.name = "IconTap";
    tap.layers.push_back({SpriteShape::Ring, {0, 0}, {1, 1}, Color(1, 1, 1, 0.9f), 0.18f});
    tap.layers.push_back({SpriteShape::Circle, {0.3f, 0.3f}, {0.7f, 0.7f}, Color::white(), 0});
    RegisterOnce(std::move(tap));
    Sprite clock;
    clock.name = "IconClock";
    clock.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color::white(), 0});
    clock.layers.push_back(
        {SpriteShape::Ring, {0.04f, 0.04f}, {0.96f, 0.96f}, Color(0.75f, 0.5f, 0.05f), 0.15f});
    // The two hands meet near the centre, one pointing up to 0.82 and one right to 0.75, so the
    // clock reads three o'clock. They come after the disc and its ring to lie on top.
    clock.layers.push_back({SpriteShape::Rect, {0.47f, 0.48f}, {0.53f, 0.82f}, Color(0.2f, 0.2f, 0.2f), 0});
    clock.layers.push_back({SpriteShape::Rect, {0.47f, 0.47f}, {0.75f, 0.53f}, Color(0.2f, 0.2f, 0.2f), 0});
    RegisterOnce(std::move(clock));
}

// The position is relative to the parent's anchor, the centre unless the caller changes the
// anchors. Bold is fixed; the outline is on by default for light text over the world or dark
// boards.
Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 box, Vector2 at,
            Color colour = Color::white(), bool outline = true) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->color = colour;
    label->bold = true;
    label->outline = outline;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

Image* Picture(const char* name, RectTransform* parent, std::string_view sprite, Vector2 size, Vector2 at,
               Color colour = Color::white()) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, colour, size);
    // A picture must not swallow taps: many lie on buttons or over the tap area, and the tap has
    // to reach what is beneath. Anything that should react to a tap is therefore made with
    // CreateImage or MakeButton instead.
    image->raycastTarget = false;
    RectOf(image)->SetAnchoredPosition(at);
    return image;
}

// A button whose label (and every other part) is built from the parent handed in: inside a build no
// graphic can name its own rectangle yet.
Button* MakeButton(const char* name, RectTransform* parent, std::string_view sprite, Vector2 size, Vector2 at,
                   Color colour = Color::white()) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, colour, size);
    RectOf(image)->SetAnchoredPosition(at);
    return image->gameObject()->AddComponent<Button>();
}

// One stat row of the left column: its mark and its value, on a dark pill (the frame that pulses).
Text* StatRow(const char* name, RectTransform* column, std::string_view icon, float y) {
    Image* pill = Picture(name, column, "Rounded", {300, 100}, {0, y}, kShade);
    Picture("Icon", RectOf(pill), icon, {86, 86}, {-100, 0});
    Text* value = Label("Value", RectOf(pill), "0", 48, {190, 90}, {45, 0});
    // The icon ends at x -57 and the value box starts at -50. Aligned left, the number keeps its
    // start beside the icon and grows to the right as it gets longer.
    value->alignment = TextAnchor::MiddleLeft;
    return value;
}

// A rewarded offer of the right column: a round button whose first child is its face (picture and
// label), a radial cover for the running booster and the advert mark.
Button* Offer(const char* name, RectTransform* column, float y, Color colour, std::string_view icon,
              const char* caption, Image** cover) {
    Button* button = MakeButton(name, column, "Circle", {170, 170}, {0, y}, colour);
    RectTransform* rt = RectOf(button);
    // Must stay the first child of the button: the panel fetches it with GetChild(0) to add its
    // own labels. Anything created on the button before it would shift that index.
    RectTransform* face = UIFactory::CreateElement("Face", rt, {170, 170});
    // With no icon name the upper part of the face stays free for the caller to fill, as the x2
    // offer does with a large label at the same spot.
    if (!icon.empty()) Picture("Icon", face, icon, {86, 86}, {0, 18});
    Label("Caption", face, caption, 32, {200, 50}, {0, -52});
    Picture("Advert", face, "IconAdvert", {54, 54}, {62, 62});
    // Only offers that run for a time pass a place for the cover. It is a child of the button
    // rather than of the face and is created after it, so it darkens picture and caption together.
    // It starts hidden, as no booster is running yet.
    if (cover) {
        *cover = Picture("Cover", rt, "RadialFill", {170, 170}, {0, 0}, Color(0, 0, 0, 0.55f));
        (*cover)->type = Image::Type::Filled;
        (*cover)->fillMethod = Image::FillMethod::Radial360;
        (*cover)->fillOrigin = Image::OriginTop;
        (*cover)->gameObject()->SetActive(false);
    }
    return button;
}

// Creates the row for one weight id and fills in the WeightItem's references. The row is button,
// background and component in one object, and it keeps a plain pointer back to the panel.
WeightItem* WeightRow(RectTransform* grid, int id, UITrain* panel) {
    const int column = id % kRowsPerLine;
    const int line = id / kRowsPerLine;
    // Ids 0 to 4 fill the upper line, later ids the lower one. Id 3 lands at x (3 - 2) * 202 =
    // 202, y 108; id 7 at x 0, y -108. There are just two heights, so an id of 10 would fall on
    // top of id 5; the caller's limit prevents that.
    const Vector2 at{(static_cast<float>(column) - 2.0f) * (kRowSize.x + 14.0f),
                     line == 0 ? kRowSize.y * 0.5f + 8.0f : -kRowSize.y * 0.5f - 8.0f};
    Image* back =
        UIFactory::CreateImage("Weight" + std::to_string(id), grid, "WeightLocked", Color::white(), kRowSize);
    RectTransform* rt = RectOf(back);
    rt->SetAnchoredPosition(at);
    auto* row = back->gameObject()->AddComponent<WeightItem>();
    row->uITrain = panel;
    row->id = id;
    row->bgWeightItem = back;
    row->btn = back->gameObject()->AddComponent<Button>();
    row->icWeightItem = Picture("Icon", rt, "White", {110, 110}, {0, 14});
    row->multiplierMoney = Label("Bonus", rt, "", 34, {180, 44}, {0, 72});
    // Lock, price, video, owned and equipped all use this one strip under the icon. None is
    // switched off here, so the row's state has to leave a single one active or the texts overlap.
    const float labelY = -70.0f;
    GameObject* lock = UIFactory::CreateElement("Lock", rt, {180, 50})->gameObject();
    RectOf(lock->GetComponent<RectTransform>())->SetAnchoredPosition({0, labelY});
    // Raised by 60 from the strip, which puts the padlock at y -10 of the row, over the weight's
    // picture.
    Picture("Icon", lock->GetComponent<RectTransform>(), "IconLock", {60, 60}, {0, 60});
    Label("Text", lock->GetComponent<RectTransform>(), "未解锁", 30, {180, 44}, {0, 0});
    row->goLockText = lock;
    RectTransform* price = UIFactory::CreateElement("Price", rt, {180, 50});
    price->SetAnchoredPosition({0, labelY});
    Picture("Coin", price, "IconMoney", {40, 40}, {-62, 0});
    Label("Text", price, "", 32, {130, 44}, {20, 0}, Color(0.35f, 0.2f, 0.0f), false);
    row->goPriceText = price->gameObject();
    RectTransform* video = UIFactory::CreateElement("Video", rt, {180, 50});
    video->SetAnchoredPosition({0, labelY});
    Picture("Advert", video, "IconAdvert", {44, 44}, {-55, 0});
    Label("Text", video, "免费", 32, {110, 44}, {20, 0}, Color(0.1f, 0.45f, 0.1f), false);
    row->goRewardVideoText = video->gameObject();
    row->goOwnedText =
        Label("Owned", rt, "已拥有", 30, {180, 44}, {0, labelY}, Color(0.1f, 0.25f, 0.5f), false)
            ->gameObject();
    row->goEquipedText =
        Label("Equipped", rt, "使用中", 32, {180, 44}, {0, labelY}, Color(0.05f, 0.35f, 0.05f), false)
            ->gameObject();
    return row;
}

UITrain* BuildTrainingPanel(RectTransform* mainUI) {
    RectTransform* layer = UIFactory::CreateStretched("UITrain", mainUI);
    auto* panel = layer->gameObject()->AddComponent<UITrain>();

    // The tap area: everything below the top bar, behind every other part of the panel.
    Image* area = UIFactory::CreateImage("TapArea", layer, "White", Color(1, 1, 1, 0));
    RectTransform* areaRect = RectOf(area);
    areaRect->SetAnchors({0, 0}, {1, 1});
    // Stretched over the layer and then made 430 shorter. Moving the centre down by half of that,
    // 215, takes the whole cut from the top edge and leaves the bottom edge where it was.
    areaRect->SetSizeDelta({0, -430});
    areaRect->SetAnchoredPosition({0, -215});
    panel->speedUpBtn = area->gameObject()->AddComponent<Button>();

    // The tap hint, over the middle of the view while training runs slowly.
    Image* hint = Picture("TapHint", layer, "Rounded", {640, 110}, {0, -170}, kShade);
    Label("Text", RectOf(hint), "点击屏幕加速训练！", 46, {560, 90}, {30, 0});
    Image* finger = Picture("Finger", RectOf(hint), "IconTap", {90, 90}, {-265, 0});
    finger->gameObject()->AddComponent<BouncyUI>()->repeat = true;
    panel->tutSpeedUp = hint->gameObject();
    Image* auto_ =
        Picture("AutoTapOn", layer, "Rounded", {420, 90}, {0, -170}, Color(0.2f, 0.6f, 0.25f, 0.85f));
    Label("Text", RectOf(auto_), "自动点击中…", 42, {400, 80}, {0, 0});
    panel->AutoTap = auto_->gameObject();
    auto_->gameObject()->SetActive(false);

    // The hero's stats, top left below the head-up buttons (settings, missions, rankings down to -565),
    // which they would otherwise cover.
    RectTransform* stats = UIFactory::CreateElement("Stats", layer, {300, 340});
    stats->SetAnchors({0, 1}, {0, 1});
    // Half the height of 340 above -770 gives a top edge at -600, which is 35 below the buttons
    // above.
    stats->SetAnchoredPosition({175, -770});
    panel->attackStat = StatRow("Attack", stats, "IconAttack", 115);
    panel->powerStat = StatRow("Magic", stats, "IconMagic", 0);
    panel->hpStat = StatRow("Health", stats, "IconHealth", -115);

    // The rewarded offers, top right.
    RectTransform* offers = UIFactory::CreateElement("Boosters", layer, {200, 600});
    offers->SetAnchors({1, 1}, {1, 1});
    offers->SetAnchoredPosition({-120, -720});
    panel->rv_autoTap = Offer("BtnAutoTap", offers, 200, Color(0.25f, 0.65f, 0.95f), "IconTap", "自动点击",
                              &panel->rv_autoTapDisable);
    panel->rv_X2Income = Offer("BtnX2Income", offers, 0, Color(0.95f, 0.45f, 0.2f), "", "双倍收入",
                               &panel->rv_X2IncomeDisable);
    // Reaches the face through GetChild(0), relying on Offer creating it first. Putting the label
    // on the face rather than on the button keeps it under the cover.
    Label("X2",
          RectOf(panel->rv_X2Income)->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>(),
          "x2", 64, {140, 80}, {0, 18});
    panel->rv_money =
        Offer("BtnMoneyGift", offers, -200, Color(0.3f, 0.75f, 0.35f), "IconMoney", "", nullptr);
    RectTransform* giftFace =
        RectOf(panel->rv_money)->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    // Sits exactly where Offer puts the caption, so only one of the two can carry text.
    panel->rv_moneyText = Label("Amount", giftFace, "800", 36, {170, 50}, {0, -52});

    // The board: weight rows (or the VIP time box) above the lesson row.
    Image* board = UIFactory::CreateImage("Board", layer, "Rounded", kBoard, {1060, kBoardHeight});
    RectTransform* boardRect = RectOf(board);
    boardRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    // Anchored to the bottom middle and positioned by its centre, so half the height plus 20
    // leaves a gap of 20 below the board whatever kBoardHeight is.
    boardRect->SetAnchoredPosition({0, kBoardHeight / 2 + 20});

    // Occupies the same area as the VIP time box, which starts hidden. The panel holds both
    // objects so that one can replace the other.
    RectTransform* weights = UIFactory::CreateElement("Weights", boardRect, {1040, 430});
    weights->SetAnchoredPosition({0, 115});
    panel->weightsHolder = weights->gameObject();
    // Without loaded tables the count is 0 and the panel is still built complete, just with no
    // weight rows.
    const int rows = DataController::TablesLoaded()
                         ? static_cast<int>(DataController::Tables().weightData.data.Weight.size())
                         : 0;
    // One row per weight id, never more rows than the table has.
    for (int id = 0; id < rows && id < 2 * kRowsPerLine; ++id)
        panel->weightItems.push_back(WeightRow(weights, id, panel));

    Image* vip =
        Picture("VipTime", boardRect, "Rounded", {900, 380}, {0, 115}, Color(0.3f, 0.22f, 0.05f, 0.9f));
    RectTransform* vipRect = RectOf(vip);
    Picture("Badge", vipRect, "Star", {150, 150}, {-330, 60}, kGold);
    Label("VIP", vipRect, "VIP", 44, {150, 60}, {-330, 60}, kInk, false);
    Label("Title", vipRect, "VIP训练剩余时间", 44, {560, 70}, {90, 110}, kGold);
    Picture("Clock", vipRect, "IconClock", {90, 90}, {-110, 10});
    // The starting text equals the 300 seconds named in the enter offer.
    panel->timeInVipZone = Label("Time", vipRect, "05:00", 84, {360, 110}, {120, 10});
    Label("Perk", vipRect, "金钱和经验双倍", 38, {700, 60}, {0, -120}, Color(1, 0.95f, 0.8f));
    panel->goTimeCdVipZone = vip->gameObject();
    vip->gameObject()->SetActive(false);

    // The lesson row: the kind's stat, the upgrade button with its price, the back button.
    panel->backBtn = MakeButton("BtnBack", boardRect, "BtnPlain", {230, 150}, {-390, -235});
    Label("Text", RectOf(panel->backBtn), "返回", 52, {230, 100}, {0, 0}, kInk, false);
    // A light pill, so the kind's colour reads on the dark board.
    Image* lessonPill =
        Picture("Lesson", boardRect, "Rounded", {330, 110}, {-95, -235}, Color(1, 0.97f, 0.9f));
    panel->powerLesson =
        Label("PowerLesson", RectOf(lessonPill), "", 48, {320, 90}, {0, 0}, Color::white(), false);
    panel->upgradeBtn = MakeButton("BtnUpgrade", boardRect, "BtnUpgradeArms", {420, 150}, {290, -235});
    RectTransform* up = RectOf(panel->upgradeBtn);
    Label("Text", up, "升级", 50, {200, 70}, {0, 30});
    Picture("Coin", up, "IconMoney", {48, 48}, {-95, -32});
    panel->priceLesson = Label("Price", up, "", 44, {220, 60}, {45, -32});
    panel->priceLesson->alignment = TextAnchor::MiddleLeft;
    // The position in the list carries the meaning: Arms, Body, Magic. This differs from the Arms,
    // Magic, Body order of the enter offer's tags, so an index from one does not fit the other.
    // The lookups need the sprites registered beforehand.
    panel->bgUpgrade = {SpriteLibrary::Get("BtnUpgradeArms"), SpriteLibrary::Get("BtnUpgradeBody"),
                        SpriteLibrary::Get("BtnUpgradeMagic")};
    // Ordered by state: locked, buyable, owned, equipped. Keep the order, since the list holds
    // sprites without their state.
    panel->spriteStatus = {SpriteLibrary::Get("WeightLocked"), SpriteLibrary::Get("WeightBuyable"),
                           SpriteLibrary::Get("WeightOwned"), SpriteLibrary::Get("WeightEquipped")};
    layer->gameObject()->SetActive(false);
    return panel;
}

UIEnterVipZone* BuildEnterOffer(RectTransform* mainUI) {
    RectTransform* layer = UIFactory::CreateStretched("UIEnterVipZone", mainUI);
    auto* offer = layer->gameObject()->AddComponent<UIEnterVipZone>();
    // A golden frame around the live view of the station (its training camera, handed over with the
    // station); the view itself is the world behind the frame.
    // Between the head-up buttons on either side (the left column reaches x 190, the overview button
    // starts at 916) and below the stat chips, so its edges and ribbon cross none of them.
    RectTransform* frame = UIFactory::CreateElement("Frame", layer, {680, 740});
    frame->SetAnchoredPosition({0, 160});
    // Four separate strips instead of one framed image, so the middle stays open to the world
    // behind. Each centre lies half a strip inside the frame: 740 / 2 - 9 = 361 and 680 / 2 - 9 =
    // 331.
    const Vector2 sides[] = {{680, 18}, {680, 18}, {18, 740}, {18, 740}};
    const Vector2 places[] = {{0, 361}, {0, -361}, {-331, 0}, {331, 0}};
    for (int k = 0; k < 4; ++k)
        Picture("Edge", frame, "White", sides[k], places[k], kGold);
    Image* ribbon = Picture("Ribbon", frame, "Rounded", {420, 110}, {0, 370}, kGold);
    Label("Text", RectOf(ribbon), "VIP 训练区", 56, {400, 90}, {0, 0}, kInk, false);
    const char* captions[] = {"手臂", "技能", "身体"};
    const char* icons[] = {"IconAttack", "IconMagic", "IconHealth"};
    for (int k = 0; k < 3; ++k) {
        // All three tags lie on the same spot, one per kind in the order arms, magic, body, and
        // all are left active; the offer holds each so that just the station's own kind is shown.
        Image* tag = Picture(captions[k], frame, "Rounded", {300, 90}, {0, -320}, kShade);
        Picture("Icon", RectOf(tag), icons[k], {70, 70}, {-100, 0});
        Label("Text", RectOf(tag), std::string("VIP ") + captions[k], 40, {200, 80}, {35, 0}, kGold);
        offer->typeVipRenderText[static_cast<size_t>(k)] = tag->gameObject();
    }

    Image* board = UIFactory::CreateImage("Board", layer, "Rounded", kBoard, {980, 640});
    RectTransform* b = RectOf(board);
    b->SetAnchors({0.5f, 0}, {0.5f, 0});
    // The centre at 380 with half the height of 640 leaves 60 free under the board.
    b->SetAnchoredPosition({0, 380});
    offer->ic_TypeTrain = Picture("Kind", b, "Star", {130, 130}, {-300, 200}, kGold);
    offer->text_TypeTrain = Label("KindText", b, "", 64, {440, 100}, {60, 200}, kGold);
    Label("Perk", b, "金钱和经验双倍", 44, {800, 70}, {0, 80});
    Label("Stay", b, "观看广告，训练300秒", 38, {800, 60}, {0, 10}, Color(0.85f, 0.88f, 1.0f));
    offer->btnEnter = MakeButton("BtnEnter", b, "BtnGold", {560, 150}, {0, -110});
    Picture("Advert", RectOf(offer->btnEnter), "IconAdvert", {70, 70}, {-200, 0});
    Label("Text", RectOf(offer->btnEnter), "进入", 60, {300, 100}, {30, 0}, kInk, false);
    offer->btnNoTks = MakeButton("BtnNoThanks", b, "Rounded", {360, 90}, {0, -250}, Color(1, 1, 1, 0.15f));
    Label("Text", RectOf(offer->btnNoTks), "不，谢谢", 40, {340, 80}, {0, 0}, Color(0.85f, 0.85f, 0.9f),
          false);

    layer->gameObject()->SetActive(false);
    return offer;
}

UIEndVipZone* BuildEndOffer(RectTransform* mainUI) {
    // Opaque: it sits over the training panel's hint.
    Image* card =
        UIFactory::CreateImage("UIEndVipZone", mainUI, "Rounded", kBoard.WithAlpha(1.0f), {800, 760});
    RectTransform* c = RectOf(card);
    c->SetAnchoredPosition({0, 120});
    // The component sits on the card itself, not on a full-screen layer like the other two, so
    // hiding the card hides the whole offer and the panel around it stays uncovered.
    auto* offer = card->gameObject()->AddComponent<UIEndVipZone>();
    Label("Title", c, "VIP时间到了！", 60, {700, 90}, {0, 300}, kGold);
    // The ring is made of stacked discs: a dark back, the gold radial fill and a smaller disc over
    // the middle. What remains visible is a band of (230 - 180) / 2 = 25, and the countdown comes
    // last to stay readable on top.
    Picture("RingBack", c, "Circle", {230, 230}, {0, 110}, Color(0, 0, 0, 0.4f));
    offer->fill = Picture("Fill", c, "RadialFill", {230, 230}, {0, 110}, kGold);
    offer->fill->type = Image::Type::Filled;
    offer->fill->fillMethod = Image::FillMethod::Radial360;
    offer->fill->fillOrigin = Image::OriginTop;
    Picture("RingHole", c, "Circle", {180, 180}, {0, 110}, kBoard);
    offer->cdRevive = Label("Countdown", c, "10s", 72, {180, 100}, {0, 110});
    Label("Perk", c, "继续VIP训练，金钱和经验双倍", 38, {760, 60}, {0, -50});
    offer->continueBtn = MakeButton("BtnContinue", c, "BtnGold", {520, 140}, {0, -170});
    Picture("Advert", RectOf(offer->continueBtn), "IconAdvert", {66, 66}, {-180, 0});
    Label("Text", RectOf(offer->continueBtn), "继续", 58, {280, 100}, {30, 0}, kInk, false);
    offer->noTksBtn = MakeButton("BtnNoThanks", c, "Rounded", {340, 80}, {0, -305}, Color(1, 1, 1, 0.15f));
    Label("Text", RectOf(offer->noTksBtn), "不，谢谢", 38, {320, 70}, {0, 0}, Color(0.85f, 0.85f, 0.9f),
          false);
    card->gameObject()->SetActive(false);
    return offer;
}

}  // namespace

// Draws a picture for each icon name in the weight table, with the name's index as the weight id.
// Does nothing until the tables are loaded and can be repeated afterwards, since names already
// registered are skipped. If two entries share a name, the first one's picture serves both.
void RegisterWeightSprites() {
    if (!DataController::TablesLoaded()) return;
    const WeightData& weights = DataController::Tables().weightData;
    // Holds pointers to the table's own lists, so no names are copied; they are used only during
    // this call.
    const std::pair<TypeTrainZone, const std::vector<std::string>*> kinds[] = {
        {TypeTrainZone::Arms, &weights.ic_Arms},
        {TypeTrainZone::Magic, &weights.ic_Magic},
        {TypeTrainZone::Body, &weights.ic_Body}};
    for (const auto& [kind, names] : kinds)
        for (size_t id = 0; id < names->size(); ++id)
            RegisterOnce(WeightLooks::Picture(kind, static_cast<int>(id), (*names)[id]));
}

// Expects a canvas root that is not null.
void Build(World& world, RectTransform* canvasRoot) {
    RegisterSprites();
    Transform* found = canvasRoot->transform()->Find("MainUI");
    // Without a "MainUI" child the panels go straight under the canvas.
    RectTransform* mainUI = found ? found->gameObject()->GetComponent<RectTransform>() : canvasRoot;
    UITrain* panel = BuildTrainingPanel(mainUI);
    UIEnterVipZone* enter = BuildEnterOffer(mainUI);
    UIEndVipZone* end = BuildEndOffer(mainUI);
    // Only controllers that exist by now get the panels; one created later would have none. All
    // three start inactive, so these references are what the controllers need to bring them up.
    for (UIController* controller : world.FindObjectsOfType<UIController>(true)) {
        controller->uiTrain = panel->gameObject();
        controller->uIEnterVipZone = enter->gameObject();
        controller->uIEndVipZone = end->gameObject();
    }
}

}  // namespace TrainingPanelBuilder

namespace {
// Constructing this object at program start registers the step; no call from elsewhere in the file
// is needed. The lambda runs later, when the scene is built, and needs the world and canvas root
// in the parts to be ready by then.
const SceneBuilders::Registration trainingPanelStep{
    {"training-panel", SceneStep::Systems,
     [](GameSceneParts& parts) { TrainingPanelBuilder::Build(parts.world, parts.canvasRoot); }}};
}  // namespace
