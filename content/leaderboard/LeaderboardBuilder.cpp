/*
 * Builds the rankings screens once, at scene set-up, and wires their widgets to the components
 * that fill them. Small helpers make a label, button, picture, list or row, and two larger
 * functions assemble the leaderboard and profile panels from them, each returned hidden. Build
 * creates the manager and its pictures first, then the panels, then the links between them, since
 * each link needs both ends to exist. The registration at the end hands Build to the scene's
 * Systems step. Text left blank here is filled in later through the pointers stored on the
 * components.
 */
#include "content/leaderboard/LeaderboardBuilder.h"

#include <string>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/leaderboard/LeaderboardSprites.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "meta/leaderboard/ChangeInfoUi.h"
#include "meta/leaderboard/ConfirmChangeInfoUI.h"
#include "meta/leaderboard/CountryItems.h"
#include "meta/leaderboard/ItemUILeaderboard.h"
#include "meta/leaderboard/LeaderboardTestAccounts.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/leaderboard/NameItem.h"
#include "meta/leaderboard/RowCountry.h"
#include "meta/leaderboard/RowName.h"
#include "meta/leaderboard/UILeaderboard.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/ui/SpinUI.h"
#include "services/CheckInternetReconnect.h"

namespace LeaderboardBuilder {

namespace {

// Shared palette: kBoard fills the windows, kFace and kInk are the default button face and its
// text, kQuiet is for captions and prompts.
const Color kBoard{0.13f, 0.15f, 0.23f, 0.98f};
const Color kFace{1.0f, 0.78f, 0.25f, 1.0f};
const Color kInk{0.15f, 0.12f, 0.1f, 1.0f};
const Color kQuiet{0.75f, 0.78f, 0.88f, 1.0f};
// Used both for the row card and for the list's itemSize, so the two stay equal. RowBackgrounds
// draws its sprites at the same 940 by 124 with its own literals, so change them together with
// these.
constexpr float kRowHeight = 124.0f;
constexpr float kRowWidth = 940.0f;

// Returns the Text so that a caller can go on to set bold or take its game object in the same
// expression. `at` is an offset from the anchor, not a corner.
Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 box, Vector2 at,
            TextAnchor anchor = TextAnchor::MiddleCenter, Color color = Color::white()) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    RectOf(label)->SetAnchoredPosition(at);
    label->alignment = anchor;
    label->color = color;
    // Without wrapping, a long name or score stays on one line instead of breaking into a second
    // one beneath the box.
    label->wrap = false;
    return label;
}

// Puts the Button component on the face image's own object, so hiding that object hides face, text
// and button together. The default colours suit a yellow button with dark text.
Button* MakeButton(const char* name, RectTransform* parent, const char* label, Vector2 size, Vector2 at,
                   Color face = kFace, Color ink = kInk, std::string_view sprite = "Rounded") {
    Image* image = UIFactory::CreateImage(name, parent, sprite, face, size);
    RectOf(image)->SetAnchoredPosition(at);
    auto* button = image->gameObject()->AddComponent<Button>();
    // An empty label makes no Text child, which leaves the face free for the caller's own content,
    // as in the picker cells. The pointer is read here, so it must not be null.
    if (*label) {
        // The letter size follows the button height up to a cap: a height of 80 gives 33.6, while
        // 120 would give 50.4 and is held at 46.
        Text* text =
            UIFactory::CreateText("Text", RectOf(image), label, std::min(size.y * 0.42f, 46.0f), size);
        text->color = ink;
        text->bold = true;
        text->wrap = false;
    }
    return button;
}

// Makes a white placeholder whose sprite is set later. The aspect is kept so that a 3:2 flag is
// not stretched by its box.
Image* Picture(const char* name, RectTransform* parent, Vector2 size, Vector2 at) {
    Image* image = UIFactory::CreateImage(name, parent, "White", Color::white(), size);
    RectOf(image)->SetAnchoredPosition(at);
    // Pictures sit on top of buttons in the picker cells, so they must let the press through to
    // the button beneath.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// Darkens what lies behind a window. Each caller adds it before the window, so it comes first
// among the layer's children.
void Shade(RectTransform* layer, float alpha = 0.6f) {
    Image* shade = UIFactory::CreateImage("Shade", layer, "White", Color(0, 0, 0, alpha));
    // Anchors at opposite corners with a zero size delta make the shade follow the layer's size,
    // whatever the screen.
    RectOf(shade)->SetAnchors({0, 0}, {1, 1});
    RectOf(shade)->SetSizeDelta({0, 0});
}

// A scrolling, masked viewport whose rows the recycling list makes with `row`.
RecyclingList* MakeList(const char* name, RectTransform* parent, Vector2 size, Vector2 at, float rowHeight,
                        std::function<RectTransform*(RectTransform*)> row) {
    // One object carries the background, the mask, the scrolling and the recycling list; only
    // Content is a child, and the rows go into it.
    Image* view = UIFactory::CreateImage(name, parent, "Rounded", Color(0, 0, 0, 0.25f), size);
    RectTransform* rt = RectOf(view);
    rt->SetAnchoredPosition(at);
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = UIFactory::CreateElement("Content", rt, {0, 0});
    // Content is anchored and pivoted at the top edge, so it grows downwards and the first row
    // stays at the top when its height changes.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->itemSize = rowHeight;
    list->spacing = 6;
    list->padding = 6;
    // The factory is kept and called later, after the building function has returned, so it may
    // capture only what lives as long as the list.
    list->createRow = std::move(row);
    return list;
}

// One ranking row; the own row is the same with isYour set.
ItemUILeaderboard* MakeRow(RectTransform* parent, bool own) {
    // The card is the root of the row, and everything else is its child. Callers therefore
    // position or return the row through bgCard.
    Image* card = UIFactory::CreateImage(own ? "YourRank" : "Row", parent, "Rounded", Color::white(),
                                         {kRowWidth, kRowHeight});
    RectTransform* rt = RectOf(card);
    auto* row = card->gameObject()->AddComponent<ItemUILeaderboard>();
    row->isYour = own;
    row->bgCard = card;
    // The offsets count from the centre of a 940-wide card, which spans -470 to 470. The medal
    // covers -452 to -368, and the rank number shares its spot, so a row is meant to show one or
    // the other.
    row->imageRanking = Picture("Medal", rt, {84, 84}, {-410, 0});
    row->textRanking = Label("Rank", rt, "", own ? 40.0f : 44.0f, {130, 90}, {-410, 0});
    row->textRanking->bold = true;
    row->ic_flag = Picture("Flag", rt, {66, 44}, {-305, 0});
    row->iconHair = Picture("Hair", rt, {64, 64}, {-225, 0});
    row->iconHand = Picture("Hand", rt, {64, 64}, {-155, 0});
    // The name box runs from -120 to 210, between the hand icon ending at -123 and the rank icon
    // starting at 218. Widening it makes them overlap.
    row->playerName = Label("Name", rt, "", 40, {330, 70}, {45, 0}, TextAnchor::MiddleLeft);
    row->ic_rank = Picture("RankIcon", rt, {64, 64}, {250, 0});
    row->txtNameRank =
        Label("ScoreLabel", rt, "", 26, {170, 40}, {370, 24}, TextAnchor::MiddleCenter, kQuiet);
    row->score = Label("Score", rt, "", 42, {170, 56}, {370, -18});
    row->score->bold = true;
    // The fight button lies over the score column at the same x, so it starts hidden and the score
    // can be read.
    row->fightBtn = MakeButton("FightBtn", rt, "挑战", {130, 70}, {370, 0});
    row->fightBtn->gameObject()->SetActive(false);
    return row;
}

// Lays out the window from top to bottom around its centre, so y runs from 880 at the top edge to
// -880 at the bottom.
UILeaderboard* BuildLeaderboardPanel(RectTransform* parent) {
    RectTransform* layer = UIFactory::CreateStretched("UILeaderboard", parent);
    Shade(layer);
    auto* panel = layer->gameObject()->AddComponent<UILeaderboard>();
    Image* window = UIFactory::CreateImage("Window", layer, "Rounded", kBoard, {1020, 1760});
    RectTransform* w = RectOf(window);

    Label("Title", w, "排行榜", 64, {600, 90}, {0, 810})->bold = true;
    panel->backBtn = MakeButton("BackBtn", w, "X", {100, 100}, {440, 810}, Color(0.9f, 0.3f, 0.3f),
                                Color::white(), "Circle");
    panel->profileBtn = MakeButton("ProfileBtn", w, "资料", {170, 90}, {-400, 810}, Color(0.35f, 0.6f, 0.95f),
                                   Color::white());

    // The position in this array is the index in typeRankingBtn. The order is kills, wins, slaps,
    // the same as RankingIcons returns, so reorder both together.
    const char* tabs[3] = {"击杀榜", "冠军榜", "掌王榜"};
    // Tabs 300 wide stand at x -320, 0 and 320, which leaves a gap of 20 between neighbours.
    for (int tab = 0; tab < 3; ++tab)
        panel->typeRankingBtn[static_cast<size_t>(tab)] = MakeButton(
            ("TabBtn" + std::to_string(tab)).c_str(), w, tabs[tab], {300, 100}, {-320.0f + tab * 320, 690});
    // Index 0 is the player's own country and index 1 the whole world; the panel knows the two
    // filters only by these positions.
    panel->filterRankingBtn[0] = MakeButton("FilterLocalBtn", w, "本国", {220, 80}, {-120, 585},
                                            Color(0.3f, 0.75f, 0.5f), Color::white());
    panel->filterRankingBtn[1] = MakeButton("FilterWorldBtn", w, "全球", {220, 80}, {120, 585},
                                            Color(0.3f, 0.75f, 0.5f), Color::white());
    // The tab and the filter shown are the ones that cannot be pressed: they stand out, the others recede.
    auto chosenLooksBright = [](Button* button) {
        button->normalColor = Color(0.62f, 0.62f, 0.66f, 1.0f);
        button->disabledColor = Color::white();
    };
    // Applied after both button arrays are filled, because the helper writes through the stored
    // pointers.
    for (Button* button : panel->typeRankingBtn)
        chosenLooksBright(button);
    for (Button* button : panel->filterRankingBtn)
        chosenLooksBright(button);

    // The list covers y -470 to 530, just below the filter buttons, which end at 545, and above
    // the page buttons, which start at -495.
    panel->contentWorld =
        MakeList("ContentWorld", w, {kRowWidth + 20, 1000}, {0, 30}, kRowHeight,
                 [](RectTransform* content) { return RectOf(MakeRow(content, false)->bgCard); });

    // Created after the list, so that the loading mark comes over the rows rather than under them.
    RectTransform* loading = UIFactory::CreateElement("Loading", w, {400, 200});
    RectOf(loading)->SetAnchoredPosition({0, 60});
    Image* ring = UIFactory::CreateImage("Ring", loading, "Ring", kFace, {110, 110});
    RectOf(ring)->SetAnchoredPosition({0, 40});
    // The ring lies over the list, so it must not catch touches meant for the rows.
    ring->raycastTarget = false;
    ring->gameObject()->AddComponent<SpinUI>();
    Label("Text", loading, "加载中...", 40, {400, 60}, {0, -60}, TextAnchor::MiddleCenter, kQuiet);
    // The panel gets the common parent, so switching one object shows or hides the ring and its
    // text together.
    panel->loadingStuff = loading->gameObject();

    panel->previousPageBtn = MakeButton("PreviousPageBtn", w, "<", {140, 100}, {-200, -545});
    panel->nextPageBtn = MakeButton("NextPageBtn", w, ">", {140, 100}, {200, -545});
    panel->pageText = Label("PageText", w, "1/1", 42, {200, 80}, {0, -545});

    Label("YourRankTitle", w, "我的排名", 34, {400, 50}, {0, -625}, TextAnchor::MiddleCenter, kQuiet);
    // The player's own row stands outside the scrolling list and stays in view on every page.
    // Centred at -715 it reaches up to -653, just under its caption, which ends at -650.
    panel->yourRank = MakeRow(w, true);
    RectOf(panel->yourRank->bgCard)->SetAnchoredPosition({0, -715});

    // Hidden only after everything is wired. The head-up button calls Open on it later.
    layer->gameObject()->SetActive(false);
    return panel;
}

// Builds the profile window first, then the two pickers and the confirmation on the same layer, so
// these come after it and cover it. Hiding the layer hides them all.
ChangeInfoUi* BuildProfilePanel(RectTransform* parent) {
    RectTransform* layer = UIFactory::CreateStretched("ChangeInfoUi", parent);
    Shade(layer);
    auto* profile = layer->gameObject()->AddComponent<ChangeInfoUi>();
    Image* window = UIFactory::CreateImage("Window", layer, "Rounded", kBoard, {1000, 1300});
    RectTransform* w = RectOf(window);
    Label("Title", w, "个人资料", 60, {600, 90}, {0, 570})->bold = true;
    profile->closeBtn = MakeButton("CloseBtn", w, "X", {100, 100}, {430, 570}, Color(0.9f, 0.3f, 0.3f),
                                   Color::white(), "Circle");

    // The name: a prompt until one is chosen, the chosen name after; tapping opens the picker.
    Label("NameLabel", w, "名字", 44, {200, 70}, {-360, 380}, TextAnchor::MiddleLeft, kQuiet);
    // The button has no text of its own. It holds two children in the same place, the prompt and
    // the chosen name, and the profile receives both objects so that it can swap them.
    profile->openNameBtn =
        MakeButton("ChooseNameBtn", w, "", {520, 110}, {60, 380}, Color(0.22f, 0.25f, 0.36f));
    RectTransform* nameBox = RectOf(profile->openNameBtn);
    profile->objectChooseName =
        Label("ChooseName", nameBox, "选择名字", 42, {500, 90}, {0, 0}, TextAnchor::MiddleCenter, kQuiet)
            ->gameObject();
    // Only this holder is handed over, not the Text inside, so code that fills the name has to go
    // through its children. Keep the child when changing the layout.
    RectTransform* nameSet = UIFactory::CreateElement("NameSet", nameBox, {500, 90});
    Label("Name", nameSet, "", 44, {500, 90}, {0, 0});
    profile->objectNameSet = nameSet->gameObject();
    profile->randomInfoBtn = MakeButton("RandomInfoBtn", w, "随机", {150, 100}, {400, 380},
                                        Color(0.35f, 0.6f, 0.95f), Color::white());

    Label("RegionLabel", w, "国家", 44, {200, 70}, {-360, 220}, TextAnchor::MiddleLeft, kQuiet);
    profile->openRegionBtn =
        MakeButton("ChooseRegionBtn", w, "", {520, 110}, {60, 220}, Color(0.22f, 0.25f, 0.36f));
    RectTransform* regionBox = RectOf(profile->openRegionBtn);
    // Works as the name box does: prompt and chosen flag share the button, and the flag's picture
    // and code are reached through the FlagSet holder.
    profile->objectChooseRegion =
        Label("ChooseRegion", regionBox, "选择国家", 42, {500, 90}, {0, 0}, TextAnchor::MiddleCenter, kQuiet)
            ->gameObject();
    RectTransform* flagSet = UIFactory::CreateElement("FlagSet", regionBox, {500, 90});
    Picture("Flag", flagSet, {96, 64}, {-80, 0});
    Label("Code", flagSet, "", 44, {160, 80}, {60, 0});
    profile->objectFlagSet = flagSet->gameObject();

    // This notice and the next one occupy the same place and both are created active, so the
    // profile has to show just one of them at a time.
    profile->objFreeChangeName =
        Label("FreeChange", w, "首次修改免费", 40, {800, 70}, {0, 40}, TextAnchor::MiddleCenter, kFace)
            ->gameObject();
    profile->objAdsChangeName =
        Label("AdsChange", w, "观看广告即可再次修改", 40, {800, 70}, {0, 40}, TextAnchor::MiddleCenter, kFace)
            ->gameObject();
    profile->confirmBtn =
        MakeButton("ConfirmBtn", w, "确认修改", {400, 120}, {0, -120}, Color(0.3f, 0.8f, 0.4f));
    profile->confirmAdsBtn = MakeButton("ConfirmAdsBtn", w, "看广告解锁", {400, 120}, {0, -270});
    Image* advert =
        UIFactory::CreateImage("IconAd", RectOf(profile->confirmAdsBtn), "Triangle", kInk, {36, 36});
    RectOf(advert)->SetAnchoredPosition({-165, 0});
    // The icon lies on the left end of the advert button, so it must not take the press from it.
    advert->raycastTarget = false;
    Label("TimeTitle", w, "距离今日结束", 34, {500, 50}, {0, -400}, TextAnchor::MiddleCenter, kQuiet);
    profile->timeText = Label("TimeText", w, "", 40, {500, 60}, {0, -455});

    // The pickers: rows of three cells over the profile window.
    auto picker = [&](const char* name, const char* title) {
        // The picker lambda captures by reference, which holds because it is called only while
        // this function runs. It hides the whole popup, shade included, but returns the inner box,
        // where the list goes.
        RectTransform* popup = UIFactory::CreateStretched(name, layer);
        Shade(popup, 0.5f);
        Image* box = UIFactory::CreateImage("Box", popup, "Rounded", kBoard, {960, 1200});
        Label("Title", RectOf(box), title, 52, {600, 80}, {0, 530})->bold = true;
        popup->gameObject()->SetActive(false);
        return RectOf(box);
    };
    RectTransform* regionBoxes = picker("PopupRegion", "选择国家");
    // Steps up from the box to the popup that has to be switched on and off. Putting another
    // element between the two would make this the wrong object.
    profile->popupRegion = regionBoxes->transform()->parent()->gameObject();
    // The row factory captures profile by value because it runs after this function has returned.
    // The 200 passed as row height must match the height of the element it creates.
    profile->listRegion =
        MakeList("Countries", regionBoxes, {900, 1000}, {0, -30}, 200, [profile](RectTransform* content) {
            RectTransform* row = UIFactory::CreateElement("RowCountry", content, {900, 200});
            auto* cells = row->gameObject()->AddComponent<RowCountry>();
            cells->owner = profile;
            for (int cell = 0; cell < 3; ++cell) {
                // Cells 270 wide at x -290, 0 and 290 leave gaps of 20, and the outer edges at 425
                // stay inside the 900-wide row.
                Button* button = MakeButton(("Country" + std::to_string(cell)).c_str(), row, "", {270, 180},
                                            {-290.0f + cell * 290, 0}, Color(0.22f, 0.25f, 0.36f));
                auto* item = button->gameObject()->AddComponent<CountryItems>();
                item->countryBtn = button;
                item->ic_flag = Picture("Flag", RectOf(button), {150, 100}, {0, 25});
                item->nameFlag = Label("Code", RectOf(button), "", 40, {200, 50}, {0, -60});
                // Cells are added from left to right, so the index in countryItems is the column.
                cells->countryItems.push_back(item);
            }
            return row;
        });
    RectTransform* nameBoxes = picker("PopupName", "选择名字");
    profile->popupName = nameBoxes->transform()->parent()->gameObject();
    // Built like the country list, with lower rows: 130 is both the list's row height and the
    // element's.
    profile->listName =
        MakeList("Names", nameBoxes, {900, 1000}, {0, -30}, 130, [profile](RectTransform* content) {
            RectTransform* row = UIFactory::CreateElement("RowName", content, {900, 130});
            auto* cells = row->gameObject()->AddComponent<RowName>();
            cells->owner = profile;
            for (int cell = 0; cell < 3; ++cell) {
                // Cells 280 wide at a step of 295 leave gaps of 15 and end at 435, inside the
                // row's half width of 450.
                Button* button = MakeButton(("Name" + std::to_string(cell)).c_str(), row, "", {280, 110},
                                            {-295.0f + cell * 295, 0}, Color(0.22f, 0.25f, 0.36f));
                auto* item = button->gameObject()->AddComponent<NameItem>();
                item->nameBtn = button;
                item->namePlayer = Label("Name", RectOf(button), "", 36, {270, 90}, {0, 0});
                cells->nameItems.push_back(item);
            }
            return row;
        });

    // Comes last on the layer, so the question lies over the profile window. Its name, flag and
    // country are blank until the confirmation component fills them.
    RectTransform* confirm = UIFactory::CreateStretched("ConfirmChangeInfoUI", layer);
    Shade(confirm, 0.5f);
    auto* confirmation = confirm->gameObject()->AddComponent<ConfirmChangeInfoUI>();
    Image* box = UIFactory::CreateImage("Box", confirm, "Rounded", kBoard, {800, 620});
    RectTransform* b = RectOf(box);
    Label("Question", b, "确认修改资料？", 48, {700, 80}, {0, 220})->bold = true;
    confirmation->namePlayer = Label("NamePlayer", b, "", 44, {700, 70}, {0, 100});
    confirmation->ic_country = Picture("Flag", b, {120, 80}, {-80, -10});
    confirmation->nameCountry = Label("NameCountry", b, "", 44, {160, 70}, {60, -10});
    confirmation->okBtn = MakeButton("OkBtn", b, "确定", {320, 120}, {0, -190}, Color(0.3f, 0.8f, 0.4f));
    // Hidden separately from the layer, so opening the profile does not bring the question up with
    // it.
    confirm->gameObject()->SetActive(false);
    profile->confirmChangeInfoUI = confirmation;

    layer->gameObject()->SetActive(false);
    return profile;
}

void BuildOpenButton(RectTransform* hud, UILeaderboard* panel) {
    // Beside the missions button, in its look.
    Button* open = MakeButton("BtnLeaderboard", hud, "排行", {160, 130}, {110, -500}, Color::white(),
                              Color(0.15f, 0.15f, 0.2f));
    RectTransform* rt = RectOf(open);
    // MakeButton has placed the button from its default anchor. Moving the anchor to the top left
    // corner changes what the offset means, so the position is set again: 110 right of the left
    // edge and 500 below the top.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({110, -500});
    // The button belongs to the head-up display and may outlast the panel, so the listener holds a
    // Ref and tests it at each press.
    Ref<UILeaderboard> target(panel);
    open->onClick.AddListener([target] {
        GlobalAudioPlayer::PlaySFX("Button");
        if (target) target->Open();
    });
}

// Falls back to the canvas itself when the named child does not exist, so the panels are still
// built in a scene without MainUI or HUD. The canvas must not be null.
RectTransform* Under(RectTransform* canvasRoot, const char* name) {
    Transform* found = canvasRoot->transform()->Find(name);
    return found ? found->gameObject()->GetComponent<RectTransform>() : canvasRoot;
}

}  // namespace

// Returns the manager in every case; its panel pointer is set only when there is a canvas. The
// controller may be null.
LeaderboardsManager* Build(World& world, RectTransform* canvasRoot, UIController* controller) {
    auto* manager = world.CreateGameObject("LeaderboardsManager")->AddComponent<LeaderboardsManager>();
    manager->gameObject()->AddComponent<LeaderboardTestAccounts>();
    manager->ic_flags = LeaderboardSprites::Flags();
    manager->ic_ranks = LeaderboardSprites::Medals();
    manager->ic_rank = LeaderboardSprites::RankingIcons();
    manager->bgSprite = LeaderboardSprites::RowBackgrounds();
    // The order of the tests matters: the tables are read only once loaded, and front() needs a
    // list that is not empty. Otherwise the hair and hand icons are left unset.
    if (DataController::TablesLoaded() && !DataController::Tables().skin.brawnixBody.empty()) {
        // Icons are drawn from the first body only, so an icon's index is a part id in that body's
        // lists.
        const BodyData& hero = DataController::Tables().skin.brawnixBody.front();
        manager->ic_hairs = LeaderboardSprites::HairIcons(hero);
        manager->ic_hands = LeaderboardSprites::HandIcons(hero);
    }
    // Created before the canvas check, so the connection is watched even when no panels can be
    // built.
    world.CreateGameObject("CheckInternetReconnect")->AddComponent<CheckInternetReconnect>();

    if (!canvasRoot) {
        Log::Error("[leaderboard] no main canvas; the rankings panels are not built");
        return manager;
    }
    // Under the main interface, so notifications posted over it stay visible.
    RectTransform* mainUI = Under(canvasRoot, "MainUI");
    UILeaderboard* panel = BuildLeaderboardPanel(mainUI);
    ChangeInfoUi* profile = BuildProfilePanel(mainUI);
    // Each panel holds the other's game object, so both must be built before they are linked.
    panel->changeInfoUi = profile->gameObject();
    profile->uiLeaderboard = panel->gameObject();
    manager->uiLeaderboard = panel;
    BuildOpenButton(Under(canvasRoot, "HUD"), panel);

    // Uses the controller passed in, then the registered one, then one searched for in the world.
    // If none turns up, only this last link is skipped.
    if (!controller)
        controller = UIController::i ? UIController::i : world.FindObjectOfType<UIController>(true);
    if (controller) controller->changeInfoUi = profile->gameObject();
    return manager;
}

}  // namespace LeaderboardBuilder

namespace {
// Constructed during static initialisation, before any scene exists, so it only stores the lambda;
// the scene parts are touched when the step runs.
const SceneBuilders::Registration leaderboardStep{
    {"leaderboard", SceneStep::Systems,
     [](GameSceneParts& parts) { LeaderboardBuilder::Build(parts.world, parts.canvasRoot, parts.ui); }}};
}  // namespace
