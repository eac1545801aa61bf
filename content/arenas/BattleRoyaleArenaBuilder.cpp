/*
 * Puts the battle royale into the game scene at the Systems step, through a registration made at
 * static initialization. Build creates the controller first, gives it maps, bot template and level
 * table, and stops there when the scene has no canvas or interface. Otherwise the entry and result
 * panels follow, and the entry panel goes to the interface registry before Link switches the hub
 * markers on. Two start situation families, alike but for their name, list the rows of the same
 * level table.
 */
#include "content/arenas/BattleRoyaleArenaBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/BotArenaBuilder.h"
#include "content/arenas/IoArenaBuilder.h"
#include "content/leaderboard/LeaderboardSprites.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "modes/battleroyale/UiEndBattleRoyale.h"
#include "modes/battleroyale/UiEnterBattleRoyale.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace BattleRoyaleArenaBuilder {

namespace {
constexpr const char* kWinBanner = "BannerRoyaleWin";
constexpr const char* kLossBanner = "BannerRoyaleLoss";

// A ribbon: tails behind, a band across, stars on the win one.
Sprite Ribbon(const char* name, Color band, Color tail, Color edge, bool stars) {
    using S = SpriteShape;
    Sprite s{name, {720, 200}, {}};
    // Corners are fractions of the 720 by 200 sprite. The edge layer reaches 0.02 further than the
    // band at either side and 0.06 above and below, which leaves a rim of about 14 by 12.
    s.layers = {SpriteLayer{S::RoundedRect, {0.0f, 0.08f}, {0.22f, 0.62f}, tail, 14},
                SpriteLayer{S::RoundedRect, {0.78f, 0.08f}, {1.0f, 0.62f}, tail, 14},
                SpriteLayer{S::RoundedRect, {0.1f, 0.2f}, {0.9f, 0.92f}, edge, 30},
                SpriteLayer{S::RoundedRect, {0.12f, 0.26f}, {0.88f, 0.86f}, band, 26}};
    if (stars) {
        s.layers.push_back(
            SpriteLayer{S::Star, {0.44f, 0.7f}, {0.56f, 1.0f}, Color(1.0f, 0.92f, 0.35f), 0.45f});
        s.layers.push_back(
            SpriteLayer{S::Star, {0.3f, 0.74f}, {0.38f, 0.94f}, Color(1.0f, 0.92f, 0.35f), 0.45f});
        s.layers.push_back(
            SpriteLayer{S::Star, {0.62f, 0.74f}, {0.7f, 0.94f}, Color(1.0f, 0.92f, 0.35f), 0.45f});
    }
    return s;
}

void RegisterBanners() {
    // Both banners are registered together, so finding the win one proves the loss one is there
    // too, and a later call registers nothing twice.
    if (SpriteLibrary::Has(kWinBanner)) return;
    SpriteLibrary::Register(Ribbon(kWinBanner, Color(0.95f, 0.62f, 0.1f), Color(0.75f, 0.32f, 0.08f),
                                   Color(1.0f, 0.9f, 0.5f), true));
    SpriteLibrary::Register(Ribbon(kLossBanner, Color(0.36f, 0.42f, 0.55f), Color(0.22f, 0.26f, 0.36f),
                                   Color(0.62f, 0.66f, 0.75f), false));
}

Text* Label(const char* name, RectTransform* parent, std::string text, float size, Vector2 at,
            Vector2 box = {800, 90}) {
    Text* label = UIFactory::CreateText(name, parent, std::move(text), size, box);
    label->outline = true;
    label->bold = true;
    label->raycastTarget = false;
    RectOf(label)->SetAnchoredPosition(at);
    return label;
}

UiEnterBattleRoyale* BuildEntry(RectTransform* canvasRoot) {
    RectTransform* card = ArenaPanels::Card("UiEnterBattleRoyale", canvasRoot);
    // The component goes on the card's parent, so its gameObject(), which Build registers as the
    // entry panel, takes the card along.
    auto* entry = card->parentRect()->gameObject()->AddComponent<UiEnterBattleRoyale>();
    Label("Title", card, "大逃杀", 70, {0, 470});
    entry->levelStage = Label("LevelStage", card, "等级 1", 50, {0, 390});
    entry->levelStage->color = Color(1.0f, 0.85f, 0.3f);
    // The level line is all this panel adds: the carousel, map name and buttons come from the io
    // arena's code, which fills the fields of entry as a UIEnterIo.
    IoArenaBuilder::BuildMapChoice(*entry, card);
    return entry;
}

UiEndBattleRoyale* BuildResult(RectTransform* canvasRoot) {
    // Has to run before the two Get calls and the banner image below, which ask for the sprites by
    // name.
    RegisterBanners();
    RectTransform* card = ArenaPanels::Card("UiEndBattleRoyale", canvasRoot);
    auto* result = card->parentRect()->gameObject()->AddComponent<UiEndBattleRoyale>();
    // Win at index 0, loss at index 1; the image below starts out as the win banner, with the
    // matching title.
    result->banners = {SpriteLibrary::Get(kWinBanner), SpriteLibrary::Get(kLossBanner)};
    result->ic_rankings = LeaderboardSprites::Medals();

    result->banner = UIFactory::CreateImage("Banner", card, kWinBanner, Color::white(), {720, 200});
    RectOf(result->banner)->SetAnchoredPosition({0, 450});
    result->banner->raycastTarget = false;
    result->bannerTitle = Label("BannerTitle", RectOf(result->banner), "胜利", 72, {0, 10}, {500, 100});

    // Ranks 1 to 3 on their medal, from 4 down on a plain plate; the number over either.
    result->ic_ranking = UIFactory::CreateImage("IcRanking", card, "Circle", Color::white(), {210, 210});
    RectOf(result->ic_ranking)->SetAnchoredPosition({0, 250});
    result->ic_ranking->raycastTarget = false;
    // Takes the very spot and size of the medal image, and YourRank is created after both so that
    // the number lies on top.
    Image* plate = UIFactory::CreateImage("RankingGO", card, "Circle", Color(0.3f, 0.34f, 0.5f), {210, 210});
    RectOf(plate)->SetAnchoredPosition({0, 250});
    plate->raycastTarget = false;
    Image* ring =
        UIFactory::CreateImage("Ring", RectOf(plate), "Ring", Color(0.75f, 0.8f, 0.95f), {210, 210});
    ring->raycastTarget = false;
    // The object is handed over, not the image, so switching it off hides the ring, its child, as
    // well.
    result->rankingGO = plate->gameObject();
    result->yourRank = Label("YourRank", card, "1", 100, {0, 250}, {220, 130});
    Label("RankLabel", card, "名次", 36, {0, 122}, {220, 50});
    Label("TotalLabel", card, "总人数", 36, {-50, 70}, {200, 50});
    result->totalPlayer = Label("TotalPlayer", card, "1", 40, {70, 70}, {120, 50});

    // Comes before the lines below because they move and colour moneyText, expText, adsBtn and
    // notksBtn, which this function does not create itself.
    ArenaPanels::BuildResult(*result, card);
    RectOf(result->moneyText)->SetAnchoredPosition({30, -10});
    RectOf(result->expText)->SetAnchoredPosition({30, -88});
    // Each string serves as object name and sprite name; the icons share their text's height and
    // sit 160 to its left (-130 against 30).
    for (auto [icon, y] : {std::pair{"IconMoney", -10.0f}, std::pair{"IconExp", -88.0f}}) {
        Image* image = UIFactory::CreateImage(icon, card, icon, Color::white(), {64, 64});
        RectOf(image)->SetAnchoredPosition({-130, y});
        image->raycastTarget = false;
    }
    result->moneyText->color = Color(1.0f, 0.85f, 0.3f);
    result->expText->color = Color(0.55f, 0.85f, 1.0f);
    result->reviveBtn = UIFactory::CreateButton("ReviveBtn", card, "复活", "Rounded", {420, 110});
    RectOf(result->reviveBtn)->SetAnchoredPosition({0, -180});
    RectOf(result->adsBtn)->SetAnchoredPosition({0, -320});
    RectOf(result->notksBtn)->SetAnchoredPosition({0, -460});
    return result;
}
}  // namespace

BattleRoyalController* Build(GameSceneParts& parts) {
    World& world = parts.world;
    auto* royale = world.CreateGameObject("BattleRoyalController")->AddComponent<BattleRoyalController>();
    BotArenaBuilder::Fill(*royale);
    // Missing tables are logged but do not stop the build: the controller is still returned, with
    // battleRoyaleData as constructed.
    if (DataController::TablesLoaded())
        royale->battleRoyaleData = DataController::Tables().battleRoyaleData;
    else
        Log::Error("[royale] no level table: the tables are not loaded; the battle royale spawns no bots");
    // From here on canvasRoot and ui are needed, also inside Link, so a scene without them gets a
    // controller with no panels and no hub return point.
    if (!parts.canvasRoot || !parts.ui) return royale;

    royale->uiEnterBattleRoyale = BuildEntry(parts.canvasRoot);
    royale->uiEndBattleRoyale = BuildResult(parts.canvasRoot);
    parts.ui->uIEnterBattleRoyale = royale->uiEnterBattleRoyale->gameObject();
    BotArenaBuilder::Link(*royale, parts, royale->uiEndBattleRoyale, "Markers/BattleRoyale");
    return royale;
}

}  // namespace BattleRoyaleArenaBuilder

namespace {
const SceneBuilders::Registration royaleArena{
    {BattleRoyaleArenaBuilder::kName, SceneStep::Systems,
     [](GameSceneParts& parts) { BattleRoyaleArenaBuilder::Build(parts); }}};

StartSituations::Family RoyaleStart(std::string name) {
    StartSituations::Family family = ArenaController::StartFamily(
        std::move(name), CurrentMiniGame::BattleRoyale,
        "the battle royale at level row L (the saved one when left out) with the fight started", [] {
            // Reads the tables when the list is asked for, not at registration: three rows give
            // "0", "1", "2", and unloaded tables give an empty list.
            std::vector<std::string> levels;
            const size_t rows = DataController::TablesLoaded()
                                    ? DataController::Tables().battleRoyaleData.infoLevels.size()
                                    : 0;
            for (size_t row = 0; row < rows; ++row)
                levels.push_back(std::to_string(row));
            return levels;
        });
    // Lets the name stand without a level, in which case the saved row counts.
    family.bareName = true;
    return family;
}

const StartSituations::Registration royaleStart{RoyaleStart("royale")};
const StartSituations::Registration brStart{RoyaleStart("br")};
}  // namespace
