/*
 * Builds the shop in code while a scene is set up: a panel of tabs, tiles and currency counters,
 * and a separate 3D stage that shows the hero or a pet. Build first fills a copy of the shop
 * lists, mends the saved state and registers the pictures, because the widgets made after that ask
 * for their sprites by name. It then hands the widgets to the UiShop and ItemShop components, so
 * the code here only lays out and connects. Panel and stage are both left inactive, and the start
 * situation finds the panel again through the controller's uiShop.
 */
#include "content/shop/ShopBuilder.h"

#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "combat/skins/PlayerSkinManager.h"
#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/characters/BodyPartBuilder.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterWorldScale.h"
#include "content/hub/HubBuilder.h"
#include "content/pets/PetLooks.h"
#include "content/shop/ShopSprites.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "meta/pets/PetShopManager.h"
#include "meta/shop/ItemShop.h"
#include "meta/shop/RotationCharacter.h"
#include "meta/shop/ShopCharacterManager.h"
#include "meta/shop/ShopItemState.h"
#include "meta/shop/UiShop.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace ShopBuilder {

namespace {

const Color kBoard{0.12f, 0.14f, 0.24f, 0.97f};
const Color kCard{0.2f, 0.24f, 0.38f, 1.0f};
const Color kCardTop{0.27f, 0.32f, 0.5f, 1.0f};
const Color kFace{1.0f, 0.8f, 0.25f, 1.0f};
const Color kQuiet{0.78f, 0.82f, 0.94f, 1.0f};

// Panel space (1080 wide, 1920 high, centre 0): the preview above, the tabs and the grid below.
constexpr float kTabsY = 70.0f;
// The tabs are 112 high around y 70 and so end at 14. The grid starts 24 below them, and its 930
// reach down to -940, 20 short of the panel's lower edge at -960.
constexpr float kGridTop = -10.0f;
constexpr float kGridHeight = 930.0f;
constexpr float kColumns = 3;
// Three cells and two gaps take 3 * 330 + 2 * 18 = 1026, which fits the 1050 wide view. Wider
// cells must keep this sum within the view, or its mask cuts the outer columns.
const Vector2 kCell{330, 440};
const Vector2 kGridSpacing{18, 18};

// The kinds in tab order, with the tab's label.
struct TabKind {
    TypeItem type;
    const char* label;
    const char* icon;
};
// The order is shared: Build makes the buttons from this table and then pushes the tab contents in
// the same order, so index k means one kind in both tabNavigator and tabItem. A new kind has to go
// into both at the same place. The icons are names in the sprite library; ic_Hair_4, for one, is
// drawn from the hero's fifth hairstyle.
const TabKind kTabs[] = {{TypeItem::Hair, "发型", "ic_Hair_4"},
                         {TypeItem::Skins, "服装", "ic_Skins_1"},
                         {TypeItem::Skills, "技能", "ic_Skill_1"},
                         {TypeItem::Pets, "宠物", "ic_Pets_0"}};

// Labels take no raycasts, so a tap on the text reaches the button behind it. Without wrapping the
// text stays on one line, whatever the width of `box`.
Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 box, Vector2 at,
            Color color = Color::white()) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    RectOf(label)->SetAnchoredPosition(at);
    label->color = color;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

// Lets taps through as Label does, so an icon can lie on a button without taking its presses. The
// aspect is kept: a sprite of other proportions is fitted into `size`, not stretched.
Image* Picture(const char* name, RectTransform* parent, std::string_view sprite, Vector2 size, Vector2 at,
               Color color = Color::white()) {
    Image* image = UIFactory::CreateImage(name, parent, sprite, color, size);
    RectOf(image)->SetAnchoredPosition(at);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// The name an item goes by on its tile.
std::string ItemName(TypeItem type, int id) {
    // Without tables, or with an id outside the list, the name is empty and the tile is still
    // built. Hair and outfits are named from the first hero body, an outfit by its shirt. Skills
    // are looked up by the id itself, so with tiles numbered from 1 the entry 0 of skillInfo is
    // not shown.
    if (!DataController::TablesLoaded()) return {};
    const AuthoredTables& tables = DataController::Tables();
    auto nameIn = [id](const std::vector<BodyPartModel>& list) {
        return id >= 0 && id < static_cast<int>(list.size()) ? list[id].name : std::string();
    };
    const BodyData* hero = tables.skin.brawnixBody.empty() ? nullptr : &tables.skin.brawnixBody.front();
    switch (type) {
        case TypeItem::Hair:
            return hero ? nameIn(hero->hair) : std::string();
        case TypeItem::Skins:
            return hero ? nameIn(hero->shirt) : std::string();
        case TypeItem::Skills: {
            const auto& skills = tables.skillData.skillInfo;
            return id >= 0 && id < static_cast<int>(skills.size()) ? skills[id].name : std::string();
        }
        case TypeItem::Pets:
            return nameIn(tables.pet.petModels);
        default:
            return {};
    }
}

// Makes one card and gives its ItemShop pointers to the parts that change; type and id say which
// item it stands for. The card takes no raycasts itself, which leaves the presses to its two
// buttons, the icon face and the action button.
ItemShop* BuildTile(RectTransform* grid, UiShop* shop, TypeItem type, int id) {
    const std::string name = std::string(ToString(type)) + std::to_string(id);
    Image* card = UIFactory::CreateImage(name, grid, "Rounded", kCard, kCell);
    card->raycastTarget = false;
    RectTransform* c = RectOf(card);
    auto* tile = card->gameObject()->AddComponent<ItemShop>();
    tile->uiShop = shop;
    tile->type = type;
    tile->id = id;

    // The icon: tapping it tries the item on (and equips it when owned).
    Image* face = UIFactory::CreateImage("ItemBtn", c, "Rounded", kCardTop, {300, 272});
    RectOf(face)->SetAnchoredPosition({0, 66});
    tile->testBtn = face->gameObject()->AddComponent<Button>();
    tile->ic_item = Picture("Icon", RectOf(face), "White", {220, 220}, {0, 8});
    tile->lockBadge = Picture("Lock", RectOf(face), "ShopLock", {64, 64}, {112, 98})->gameObject();
    // Centred at -114 and 44 high, the name ends at -136, exactly the lower edge of the 272 high
    // face.
    Label("Name", RectOf(face), ItemName(type, id), 30, {290, 44}, {0, -114}, kQuiet);

    // The pet's bonus, on a pill of its own (hidden with its parent for other kinds).
    Image* pill = UIFactory::CreateImage("BonusHp", c, "Rounded", Color(0.85f, 0.2f, 0.3f, 1.0f), {150, 46});
    RectOf(pill)->SetAnchoredPosition({-70, 200});
    pill->raycastTarget = false;
    Picture("Heart", RectOf(pill), "Circle", {22, 22}, {-52, 0}, Color(1, 0.85f, 0.88f));
    tile->bonusHpText = Label("Text", RectOf(pill), "", 30, {120, 44}, {12, 0});
    tile->bonusHpText->bold = true;

    // The action button and its labels.
    Image* action = UIFactory::CreateImage("BuyBtn", c, "ShopBtnMoney", Color::white(), {300, 104});
    RectOf(action)->SetAnchoredPosition({0, -160});
    tile->buyBtn = action->gameObject()->AddComponent<Button>();
    RectTransform* a = RectOf(action);
    tile->priceText = Label("PriceText", a, "", 40, {200, 70}, {28, 6});
    tile->priceText->bold = true;
    tile->priceText->outline = true;
    // A child of the price text, not of the button, so hiding the text's object hides the currency
    // icon too.
    tile->ic_price = Picture("IcPrice", RectOf(tile->priceText), "IconMoney", {52, 52}, {-118, 0});
    RectTransform* ads = UIFactory::CreateElement("AdsText", a, {280, 80});
    RectOf(ads)->SetAnchoredPosition({0, 6});
    Image* play = Picture("Play", ads, "Rounded", {62, 46}, {-92, 0}, Color::white());
    Picture("Arrow", RectOf(play), "Triangle", {22, 22}, {2, 0}, Color(0.48f, 0.36f, 0.94f))
        ->transform()
        ->SetLocalEulerAngles({0, 0, -90});
    Text* free = Label("Text", ads, "免费", 40, {170, 70}, {30, 0});
    free->bold = true;
    free->outline = true;
    tile->adsText = ads->gameObject();
    Text* select = Label("SellectText", a, "选择", 42, {260, 70}, {0, 6});
    select->bold = true;
    select->outline = true;
    tile->sellectText = select->gameObject();
    Text* selected = Label("SellectedText", a, "已装备", 42, {260, 70}, {0, 6});
    tile->sellectedText = selected->gameObject();
    // The price, the ad label and the two selection labels share one button. Only this one starts
    // hidden; the tile holds references to them all, so that it can switch between them.
    selected->gameObject()->SetActive(false);
    return tile;
}

// One tab's content: a masked, scrolling grid of the kind's tiles.
GameObject* BuildTab(RectTransform* parent, UiShop* shop, TypeItem type, int count, int firstId) {
    // The view is centred at -10 - 930 / 2 = -475 and masks whatever lies outside it. A count of 0
    // still returns an empty tab, which keeps the tabs after it at their indexes in tabItem.
    Image* view = UIFactory::CreateImage(std::string("Tab") + std::string(ToString(type)), parent, "Rounded",
                                         Color(0, 0, 0, 0.22f), {1050, kGridHeight});
    RectTransform* rt = RectOf(view);
    rt->SetAnchoredPosition({0, kGridTop - kGridHeight / 2});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = UIFactory::CreateElement("Content", rt, {1050, 0});
    // Anchor and pivot are both at the top edge, so the content grows downwards as the layout sets
    // its height, and the first row stays at the top. Seven tiles make three rows, 3 * 440 + 2 *
    // 18 = 1356 before padding; the view shows 930 of it and scrolling reaches the rest.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    auto* grid = content->gameObject()->AddComponent<LayoutGroup>(LayoutGroup::Kind::Grid);
    grid->cellSize = kCell;
    grid->spacing = kGridSpacing;
    grid->constraintCount = static_cast<int>(kColumns);
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding = {0, 0, 18, 18};
    grid->fitContent = true;
    for (int k = 0; k < count; ++k)
        BuildTile(content, shop, type, firstId + k);
    return view->gameObject();
}

// Returns the number's label, not the box, because only the amount changes later; it reads "0"
// until it is set.
Text* Currency(const char* name, RectTransform* parent, const char* icon, float x, float y) {
    Image* back = UIFactory::CreateImage(name, parent, "Rounded", Color(0, 0, 0, 0.5f), {300, 80});
    RectOf(back)->SetAnchoredPosition({x, y});
    back->raycastTarget = false;
    Picture("Icon", RectOf(back), icon, {64, 64}, {-112, 0});
    Text* amount = Label("Amount", RectOf(back), "0", 40, {200, 70}, {30, 0});
    amount->bold = true;
    return amount;
}

// `at` is relative to the parent, so the parts stay in place on the stage at any depth. Unlit
// parts keep their plain colour whatever the stage's light does.
GameObject* Solid(World& world, const char* name, Transform* parent, MeshPtr mesh, Color colour, Vector3 at,
                  bool unlit = false) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(unlit ? Material::Unlit(colour) : Material::Toon(colour));
    return go;
}

// The stage: pedestal, backdrop, camera and light, the pivot with the hero's double and the pet preview.
ShopCharacterManager* BuildStage(World& world, UiShop* shop) {
    GameObject* stage = world.CreateGameObject("ShopStage");
    stage->transform()->SetPosition({0, kStageDepth, 0});
    Transform* s = stage->transform();

    GameObject* eye = world.CreateGameObject("ShopCamera", s);
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 34.0f;
    camera->nearClipPlane = 10.0f;
    // The wall stands at z -2000 and the camera at 1120, 3120 apart along z. A wall moved further
    // back has to stay within this plane, or it is clipped away.
    camera->farClipPlane = 4000.0f;
    camera->depth = 5.0f;
    camera->backgroundColor = Color(0.14f, 0.16f, 0.31f, 1);
    eye->transform()->SetLocalPosition({0, 230, 1120});
    // LookAt takes a world point, hence the stage's position in the sum. Aiming 95 below the
    // pedestal's top lifts the hero above the middle of the picture, clear of the board that
    // covers the panel below y 150.
    eye->transform()->LookAt(s->position() + Vector3(0, -95, 0));
    GameObject* sun = world.CreateGameObject("ShopLight", s);
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.15f;
    sun->transform()->SetLocalEulerAngles({40, -30, 0});

    GameObject* wall = Solid(world, "Wall", s, MeshFactory::Cylinder(3200, 40, 48), Color(0.24f, 0.27f, 0.5f),
                             {0, 0, -2000});
    // Turned a quarter about x, the flat disc stands upright and faces the camera behind the level
    // backdrop.
    wall->transform()->SetLocalEulerAngles({90, 0, 0});
    Solid(world, "Backdrop", s, MeshFactory::Cylinder(1600, 40, 48), Color(0.2f, 0.23f, 0.42f),
          {0, -30, -700});
    // 24 high around -12, the pedestal has its top at 0, where the hero's feet are, and its bottom
    // at -24, where the base begins (-34 + 20 / 2). Changing one height means moving the others.
    Solid(world, "Pedestal", s, MeshFactory::Cylinder(105, 24, 48), Color(0.36f, 0.4f, 0.66f), {0, -12, 0});
    Solid(world, "Base", s, MeshFactory::Cylinder(125, 20, 48), Color(0.26f, 0.29f, 0.5f), {0, -34, 0});
    Solid(world, "Rim", s, MeshFactory::Ring(103, 112, 26, 64), Color(1.0f, 0.78f, 0.2f), {0, -12, 0}, true);
    // One unit above the pedestal's top, so that the two surfaces do not coincide and flicker.
    Solid(world, "Glow", s, MeshFactory::Ring(60, 92, 0, 64), Color(0.55f, 0.8f, 1.0f, 1.0f), {0, 1, 0},
          true);

    // Hero and pet preview both hang from this pivot, so turning it turns whichever is shown.
    GameObject* pivot = world.CreateGameObject("CamHolder", s);
    // The hero's double: its root at the feet (first child of the pivot), the skeleton scaled below it.
    GameObject* hero = world.CreateGameObject("ShopHero", pivot->transform());
    GameObject* model = world.CreateGameObject("Model", hero->transform());
    model->transform()->SetLocalScale(Vector3::one() * CharacterWorldScale::kModelScale);
    auto* skeleton = model->AddComponent<Skeleton>();
    auto* animator = model->AddComponent<Animator>(CharacterAnimations::Controller());
    // AddSkin works on the skeleton, which therefore has to be added first. The component it
    // returns is then given the pivot, the animator and, further down, the pet preview.
    auto* preview = BodyPartBuilder::AddSkin<ShopCharacterManager>(*skeleton, TypeBody::brawnix, 0);
    preview->camHolder = pivot->transform();
    preview->anim = animator;

    GameObject* pets = world.CreateGameObject("PetPreview", pivot->transform());
    pets->transform()->SetLocalPosition({0, 110, 0});
    pets->transform()->SetLocalScale(Vector3::one() * 4.5f);
    preview->petShopManager = pets->AddComponent<PetShopManager>();
    // Hero and pet share the place on the pedestal, so the pet starts hidden.
    pets->SetActive(false);

    // UiShop gets the stage and the preview here, which is why Build can drop the return value.
    // Turning the stage off takes its camera and light with it until the shop is shown.
    shop->previewStage = stage;
    shop->shopCharacterManager = preview;
    stage->SetActive(false);
    return preview;
}

}  // namespace

UiShop* Build(World& world, RectTransform* mainUI, UIController* controller) {
    if (!DataController::TablesLoaded()) {
        Log::Error("[shop] the data tables are not loaded; no shop is built");
        return nullptr;
    }
    const AuthoredTables& tables = DataController::Tables();
    // The data holder builds its lists when it wakes, after the scene is built: the same lists here.
    ShopData table = tables.shopData;
    table.GetData();
    // Missing pet data counts as no pets. The number comes from the pet table, while the pet tab
    // further down is sized by the shop's own list.
    const int petCount = tables.pet.data ? static_cast<int>(tables.pet.data->pet.size()) : 0;
    // Takes the filled lists, so it has to follow GetData. It also runs before the main interface
    // is checked: the saved state is mended even when no panel can be built.
    ShopItemState::MendSaved(table, petCount);
    // One call draws the icons of all four kinds, so without a hero body the skill and pet icons
    // are not drawn here either.
    if (!tables.skin.brawnixBody.empty()) ShopSprites::RegisterItemIcons(tables.skin.brawnixBody.front());
    // A name already in the library keeps its picture, so building the shop again for another
    // scene replaces nothing.
    if (!SpriteLibrary::Has("ShopLock")) SpriteLibrary::Register(*ShopSprites::Lock());
    for (const SpritePtr& picture : ShopSprites::StatusButtons())
        if (!SpriteLibrary::Has(picture->name)) SpriteLibrary::Register(*picture);
    if (!mainUI) {
        Log::Error("[shop] no main interface; no shop is built");
        return nullptr;
    }

    RectTransform* layer = UIFactory::CreateStretched("UiShop", mainUI);
    auto* shop = layer->gameObject()->AddComponent<UiShop>();
    // Called again only for the names and their order; the pictures come from the library, which
    // may hold another one under the same name. The index into ic_statusBtn is the order in which
    // StatusButtons lists them.
    const auto statuses = ShopSprites::StatusButtons();
    for (size_t k = 0; k < statuses.size(); ++k)
        shop->ic_statusBtn[k] = SpriteLibrary::Get(statuses[k]->name);
    shop->ic_price = {SpriteLibrary::Get("IconMoney"), SpriteLibrary::Get("IconGem"),
                      SpriteLibrary::Get("IconShard")};

    // The preview area: a drag here turns the model.
    Image* turn = UIFactory::CreateImage("RotationCharacter", layer, "White", Color(0, 0, 0, 0), {1080, 760});
    RectOf(turn)->SetAnchoredPosition({0, 520});
    turn->gameObject()->AddComponent<RotationCharacter>()->uiShop = shop;
    Image* hint = Picture("TurnHint", layer, "Rounded", {300, 54}, {0, 200}, Color(0, 0, 0, 0.35f));
    Label("Text", RectOf(hint), "< 滑动旋转 >", 30, {300, 54}, {0, 0}, kQuiet);

    // The title bar with the currencies and the close button.
    Image* bar =
        UIFactory::CreateImage("TopBar", layer, "White", Color(0.08f, 0.09f, 0.18f, 0.85f), {1080, 200});
    RectOf(bar)->SetAnchoredPosition({0, 860});
    bar->raycastTarget = false;
    Text* title = Label("Title", RectOf(bar), "商店", 64, {400, 90}, {0, 40}, kFace);
    title->bold = true;
    title->outline = true;
    // The counters are 300 wide and 320 apart, which leaves gaps of 20.
    shop->moneyText = Currency("Money", RectOf(bar), "IconMoney", -360, -50);
    shop->gemText = Currency("Gems", RectOf(bar), "IconGem", -40, -50);
    shop->shardText = Currency("Shards", RectOf(bar), "IconShard", 280, -50);
    Image* close = UIFactory::CreateImage("CloseBtn", layer, "Circle", Color(0.92f, 0.3f, 0.32f), {110, 110});
    RectOf(close)->SetAnchoredPosition({470, 900});
    shop->closeBtn = close->gameObject()->AddComponent<Button>();
    Text* cross = Label("X", RectOf(close), "X", 56, {110, 110}, {0, 0});
    cross->bold = true;

    // The lower board with the tabs and the grids.
    Image* board = UIFactory::CreateImage("Board", layer, "Rounded", kBoard, {1080, 1110});
    // Covers y -960 to 150, from the panel's lower edge to just above the tabs. It is created
    // before the tabs and grids so that they are drawn over it.
    RectOf(board)->SetAnchoredPosition({0, -405});
    board->raycastTarget = true;  // taps on the board's gaps do not reach the world
    for (size_t k = 0; k < std::size(kTabs); ++k) {
        // The centres fall at -393, -131, 131 and 393. With a width of 246 the gaps are 16 and the
        // row ends at 516 on either side, within the panel's 540. A fifth tab would need new
        // numbers.
        const float x = -393.0f + static_cast<float>(k) * 262.0f;
        Image* tab = UIFactory::CreateImage(std::string("TabBtn") + std::to_string(k), layer, "Rounded",
                                            Color::white(), {246, 112});
        RectOf(tab)->SetAnchoredPosition({x, kTabsY});
        auto* button = tab->gameObject()->AddComponent<Button>();
        // The chosen tab cannot be pressed: it stands out bright, the others recede.
        button->normalColor = Color(0.42f, 0.46f, 0.62f, 1.0f);
        button->disabledColor = kFace;
        Picture("Icon", RectOf(tab), kTabs[k].icon, {76, 76}, {-70, 0});
        Text* label = Label("Text", RectOf(tab), kTabs[k].label, 40, {150, 70}, {34, 0});
        label->bold = true;
        label->outline = true;
        shop->tabNavigator.push_back(button);
    }
    shop->tabItem.push_back(BuildTab(layer, shop, TypeItem::Hair, static_cast<int>(table.Hair.size()), 0));
    shop->tabItem.push_back(BuildTab(layer, shop, TypeItem::Skins, static_cast<int>(table.Skin.size()), 0));
    // Skills are numbered from 1, the other kinds from 0: four skills give the ids 1 to 4, which
    // match the icons ic_Skill_1 to ic_Skill_4.
    shop->tabItem.push_back(BuildTab(layer, shop, TypeItem::Skills, static_cast<int>(table.Skill.size()), 1));
    shop->tabItem.push_back(BuildTab(layer, shop, TypeItem::Pets, static_cast<int>(table.Pets.size()), 0));
    // No tab is open after the build; whoever opens the shop has to see that one is chosen, as the
    // start situation does with ChangeTab.
    for (GameObject* tab : shop->tabItem)
        tab->SetActive(false);

    BuildStage(world, shop);
    layer->gameObject()->SetActive(false);
    // Without a controller the panel still exists, but only the returned pointer leads to it;
    // OpenShop finds it through the controller alone.
    if (controller) controller->uiShop = layer->gameObject();
    return shop;
}

}  // namespace ShopBuilder

namespace {

// Activates the panel before it is used, since Build left it inactive. Null means that no
// controller or no panel is there, and the caller must check for it.
UiShop* OpenShop(World& world) {
    UIController* ui = UIController::i;
    GameObject* panel = ui ? ui->uiShop : nullptr;
    if (!panel) {
        Log::Error("[shop] no shop panel in this scene");
        return nullptr;
    }
    (void)world;
    panel->SetActive(true);
    return panel->GetComponent<UiShop>();
}

// --start shop opens the first tab, --start shop:Pets (a kind's name) that kind's tab.
const StartSituations::Registration shopStart{
    {"shop", "the shop open on its first tab, or on the tab of a kind (shop:Pets)",
     [] {
         return std::vector<std::string>{"Hair", "Skins", "Skills", "Pets"};
     },
     [](World& world, const std::string& argument) {
         TypeItem kind = TypeItem::Hair;
         // An empty argument keeps Hair, the first tab. Otherwise the text must parse before TabOf
         // looks at `kind`; an unknown word or a kind without a tab fails here, before the panel
         // is opened.
         if (!argument.empty() && (!TryParse(argument, kind) || UiShop::TabOf(kind) < 0)) return false;
         UiShop* shop = OpenShop(world);
         if (!shop) return false;
         shop->ChangeTab(UiShop::TabOf(kind));
         return true;
     },
     true}};

const SceneBuilders::Registration shopStep{{"shop", SceneStep::Systems, [](GameSceneParts& parts) {
                                                // Without an interface Build gets a null root, logs
                                                // it and returns, and the scene goes on without a
                                                // shop.
                                                RectTransform* mainUI = parts.ui ? parts.ui->MainUI : nullptr;
                                                ShopBuilder::Build(parts.world, mainUI, parts.ui);
                                                // Comes after Build, so that uiShop is already
                                                // registered when the hub's markers are activated.
                                                // It does not depend on Build's result.
                                                if (parts.ui)
                                                    HubBuilder::ActivateMarkers(parts.hub, *parts.ui);
                                            }}};

}  // namespace
