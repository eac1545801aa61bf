/*
 * Builds the io arena: controller, maps, bot template and spawn plan first, then, given a canvas
 * and an interface, the entry and result panels and the links to the hub. BuildMapChoice also
 * serves the battle royale's entry panel, so a change to the carousel shows in both. The map index
 * ties the parts together: pictures, pages and start situations count from 0 in the order of
 * IoMaps::Templates().
 */
#include "content/arenas/IoArenaBuilder.h"

#include <string>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/BotArenaBuilder.h"
#include "content/arenas/IoMaps.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "modes/io/IoController.h"
#include "modes/io/UIEnterIo.h"
#include "modes/io/UiEndIo.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIFactory.h"

namespace IoArenaBuilder {

namespace {
// Same order as IoMaps::Templates(), as page m shows picture m. If kCount grew without a new name
// here, the last entry would be a null pointer.
constexpr const char* kPictures[IoMaps::kCount] = {"MapPictureFactory", "MapPictureShip",
                                                   "MapPictureGrassland"};

// Small pictures of the three maps for the carousel.
void RegisterPictures() {
    // BuildMapChoice comes here for either arena's entry panel; the three pictures are registered
    // together, so the first one answers for all.
    if (SpriteLibrary::Has(kPictures[0])) return;
    using S = SpriteShape;
    Sprite factory{kPictures[0], {600, 340}, {}};
    // Layers go over a full-size background, with corners as fractions of 600 by 340: the aisle
    // from 0.44 to 0.56 is about 41 high. The main colours repeat those of the maps in IoMaps.cpp,
    // so a repainted map needs its picture changed too.
    factory.layers = {SpriteLayer{S::RoundedRect, {0, 0}, {1, 1}, Color(0.52f, 0.53f, 0.55f), 24},
                      SpriteLayer{S::Rect, {0, 0.44f}, {1, 0.56f}, Color(0.42f, 0.43f, 0.45f)},
                      SpriteLayer{S::Rect, {0.08f, 0.62f}, {0.32f, 0.88f}, Color(0.2f, 0.45f, 0.75f)},
                      SpriteLayer{S::Rect, {0.68f, 0.62f}, {0.92f, 0.88f}, Color(0.85f, 0.45f, 0.12f)},
                      SpriteLayer{S::Rect, {0.1f, 0.1f}, {0.3f, 0.36f}, Color(0.3f, 0.6f, 0.35f)},
                      SpriteLayer{S::Rect, {0.7f, 0.12f}, {0.8f, 0.3f}, Color(0.62f, 0.45f, 0.25f)},
                      SpriteLayer{S::Rect, {0.81f, 0.12f}, {0.91f, 0.3f}, Color(0.62f, 0.45f, 0.25f)},
                      SpriteLayer{S::Rect, {0.45f, 0.44f}, {0.55f, 0.56f}, Color(0.95f, 0.78f, 0.1f)}};
    Sprite ship{kPictures[1], {600, 340}, {}};
    ship.layers = {SpriteLayer{S::RoundedRect, {0, 0}, {1, 1}, Color(0.12f, 0.42f, 0.68f), 24},
                   SpriteLayer{S::Rect, {0.3f, 0.06f}, {0.7f, 0.86f}, Color(0.62f, 0.44f, 0.26f)},
                   SpriteLayer{S::Triangle, {0.3f, 0.86f}, {0.7f, 0.98f}, Color(0.62f, 0.44f, 0.26f)},
                   SpriteLayer{S::Rect, {0.33f, 0.08f}, {0.67f, 0.22f}, Color(0.55f, 0.36f, 0.22f)},
                   SpriteLayer{S::Rect, {0.2f, 0.62f}, {0.8f, 0.68f}, Color(0.96f, 0.94f, 0.86f)},
                   SpriteLayer{S::Rect, {0.2f, 0.4f}, {0.8f, 0.46f}, Color(0.96f, 0.94f, 0.86f)},
                   SpriteLayer{S::Circle, {0.47f, 0.62f}, {0.53f, 0.68f}, Color(0.45f, 0.3f, 0.18f)},
                   SpriteLayer{S::Circle, {0.47f, 0.4f}, {0.53f, 0.46f}, Color(0.45f, 0.3f, 0.18f)}};
    Sprite grass{kPictures[2], {600, 340}, {}};
    grass.layers = {
        SpriteLayer{S::RoundedRect, {0, 0}, {1, 1}, Color(0.38f, 0.68f, 0.3f), 24},
        SpriteLayer{S::Rect, {0.36f, 0}, {0.48f, 1}, Color(0.66f, 0.55f, 0.36f)},
        SpriteLayer{S::Circle, {0.08f, 0.55f}, {0.28f, 0.9f}, Color(0.2f, 0.55f, 0.22f)},
        SpriteLayer{S::Circle, {0.7f, 0.6f}, {0.88f, 0.92f}, Color(0.2f, 0.55f, 0.22f)},
        SpriteLayer{S::Circle, {0.6f, 0.1f}, {0.78f, 0.4f}, Color(0.26f, 0.62f, 0.25f)},
        SpriteLayer{S::RoundedRect, {0.15f, 0.12f}, {0.3f, 0.28f}, Color(0.55f, 0.55f, 0.52f), 12},
        SpriteLayer{S::RoundedRect, {0.8f, 0.3f}, {0.92f, 0.45f}, Color(0.55f, 0.55f, 0.52f), 12}};
    // Pointers, because a braced list of the sprites themselves would copy them, and its const
    // elements could not be moved from.
    for (Sprite* s : {&factory, &ship, &grass})
        SpriteLibrary::Register(std::move(*s));
}

Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 at) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, {800, 90});
    label->outline = true;
    label->bold = true;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

UIEnterIo* BuildEntry(RectTransform* canvasRoot) {
    RectTransform* card = ArenaPanels::Card("UIEnterIo", canvasRoot);
    // On the card's parent, so that registering the component's object covers the card as well.
    auto* entry = card->parentRect()->gameObject()->AddComponent<UIEnterIo>();
    Label("Title", card, "无尽乱斗", 70, {0, 450});
    BuildMapChoice(*entry, card);
    return entry;
}

UiEndIo* BuildResult(RectTransform* canvasRoot) {
    RectTransform* card = ArenaPanels::Card("UiEndIo", canvasRoot);
    auto* result = card->parentRect()->gameObject()->AddComponent<UiEndIo>();
    Label("Title", card, "战斗结束", 70, {0, 450});
    Label("KillLabel", card, "击杀", 44, {0, 330});
    result->totalKillText = Label("TotalKillText", card, "0", 110, {0, 220});
    result->totalKillText->color = Color(1.0f, 0.85f, 0.3f);
    ArenaPanels::BuildResult(*result, card);
    return result;
}
}  // namespace

void BuildMapChoice(UIEnterIo& entry, RectTransform* card) {
    RegisterPictures();
    // The carousel: one picture per map, swiped sideways.
    RectTransform* view = UIFactory::CreateElement("Carousel", card, {640, 360});
    view->SetAnchoredPosition({0, 170});
    // A mask clips to the picture on its own object: the frame is the carousel's, so the pages beside the
    // centred one stay hidden.
    auto* frame = view->gameObject()->AddComponent<Image>();
    frame->SetSprite("Rounded");
    frame->color = Color(0, 0, 0, 0.35f);
    // Keeps the dark frame itself visible; otherwise it would only clip.
    view->gameObject()->AddComponent<Mask>()->showMaskGraphic = true;
    RectTransform* pages = UIFactory::CreateElement("Pages", view, {640, 360});
    for (int m = 0; m < IoMaps::kCount; ++m) {
        Image* picture = UIFactory::CreateImage("Page" + std::to_string(m), pages, kPictures[m],
                                                Color::white(), {600, 340});
        // Leaves the swipe to the carousel's frame, on the object that carries ScrollSnap.
        picture->raycastTarget = false;
    }
    auto* snap = view->gameObject()->AddComponent<ScrollSnap>();
    snap->content = pages;
    // Equal to the window's width, so one page fills the window at a time: page 2 lies 1280 along.
    snap->pageWidth = 640;
    entry.scrollSnap = snap;
    // Starts with the first map's name to match page 0, so nameMap must already hold an entry.
    entry.txtNameMap = Label("TxtNameMap", card, entry.nameMap[0], 60, {0, -50});
    // Gets the same kCount that made the pages, so toggles and pages agree in number.
    ArenaPanels::BuildEntry(entry, card, IoMaps::kCount);
}

IoController* Build(GameSceneParts& parts) {
    World& world = parts.world;
    auto* io = world.CreateGameObject("IoController")->AddComponent<IoController>();
    BotArenaBuilder::Fill(*io);
    // Without tables the arena is still built, only with logicSpawnBots as constructed.
    if (DataController::TablesLoaded())
        io->logicSpawnBots = DataController::Tables().logicSpawnBots;
    else
        Log::Error("[io] no spawn plan: the tables are not loaded; the arena spawns no bots");
    // The panels need canvasRoot, and Link dereferences ui at once, so without them the controller
    // is all that gets built.
    if (!parts.canvasRoot || !parts.ui) return io;

    io->uIEnterIo = BuildEntry(parts.canvasRoot);
    io->uiEndIo = BuildResult(parts.canvasRoot);
    // Set before Link, which activates the hub markers and expects the entry panel to be
    // registered.
    parts.ui->uIEnterIO = io->uIEnterIo->gameObject();
    BotArenaBuilder::Link(*io, parts, io->uiEndIo, "Markers/IO");
    return io;
}

}  // namespace IoArenaBuilder

namespace {
const SceneBuilders::Registration ioArena{
    {IoArenaBuilder::kName, SceneStep::Systems, [](GameSceneParts& parts) { IoArenaBuilder::Build(parts); }}};

const StartSituations::Registration ioStart{ArenaController::StartFamily(
    "io", CurrentMiniGame::IO, "the io arena on map N with the fight started", [] {
        // The number of maps is a constant, so unlike the battle royale's levels this list needs
        // no loaded tables: three maps give "0", "1", "2".
        std::vector<std::string> maps;
        for (int m = 0; m < IoMaps::kCount; ++m)
            maps.push_back(std::to_string(m));
        return maps;
    })};
}  // namespace
