// The shared arena flow, driven through a minimal arena of this test's own: entry panel from the hub
// marker, transition, map far above the hub, mode change, spawning, booster, death, revive, result,
// payment and the way back to the hub.
#include <gtest/gtest.h>

#include <optional>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "content/SceneBuilders.h"
#include "content/arenas/ArenaMapBuilder.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/IoArenaBuilder.h"
#include "content/hub/HubBuilder.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/TutorialStep.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/ui/MapInfo.h"
#include "modes/common/ArenaController.h"
#include "modes/common/ArenaEntryPanel.h"
#include "modes/common/ArenaResultPanel.h"
#include "modes/common/UIBooster.h"
#include "modes/common/UIRevive.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "tests/harness/GameHarness.h"

namespace {

// Stands in the io arena's slot: the real arenas come with their own controllers.
class TestArena : public ArenaController {
public:
    static constexpr int kBots = 3;
    // The unit of the payment checks: 1000 for leaving without the advert, 4 x 1000 = 4000 with
    // it.
    static constexpr double kMoney = 1000;
    static constexpr double kExp = 50;

    const ArenaDescription& Description() const override {
        // The values are matched to the fields by position, so their order has to follow the
        // declaration of ArenaDescription. Being static, the object stays valid for callers that
        // keep the reference.
        static const ArenaDescription d{CurrentMiniGame::IO,
                                        &GameManager::posIO,
                                        "test_arena_enter",
                                        true,
                                        "testarena",
                                        true,
                                        false,
                                        false};
        return d;
    }
    int fills = 0;
    int heroDowns = 0;

protected:
    // One dummy bot a frame under the map's holder, so that it goes with the map.
    Routine SpawningBot() override {
        for (int k = 0; k < kBots; ++k) {
            co_await NextFrame();
            // The map is fetched again after each wait because it can be gone by then; a pointer
            // kept across frames could dangle. With no map the bot is skipped.
            if (MapInfo* map = currentMap.get()) world()->CreateGameObject("Dummy", map->botHolder);
        }
    }
    void OnHeroDown() override { ++heroDowns; }
    // Runs when the revive panel opens, before the result is visible, so it must only fill the
    // panel. Leaving the map waits in the callback.
    void FillResult(CharacterManager* hero) override {
        ++fills;
        // The callback runs when the player leaves the result panel, possibly much later, so it
        // holds the hero through a Ref and fetches the pointer only then.
        Ref<CharacterManager> who(hero);
        uiResult->SetStatusUI(kMoney, kExp, [this, who] { ExitMap(who.get()); });
    }
};

// These prefixes repeat the names given to ArenaPanels::Card below and must change with them. Each
// ends in a slash, so a button name can be appended directly.
constexpr const char* kEntry = "MainCanvas/UIEnterTest/Card/";
constexpr const char* kBooster = "MainCanvas/UIBooster/Card/";
constexpr const char* kRevive = "MainCanvas/UIRevive/Card/";
constexpr const char* kResult = "MainCanvas/UIEndTest/Card/";
// Becomes posIO when the arena is built; the distance checks after each exit measure from this
// point.
const Vector3 kHubReturn{-900, 0, 900};

void BuildTestArena(GameSceneParts& parts) {
    World& world = parts.world;
    auto* arena = world.CreateGameObject("TestArenaController")->AddComponent<TestArena>();
    // Names the maps by their index, so choosing map 1 must produce an instance called TestMap1.
    for (int m = 0; m < 2; ++m)
        arena->mapMiniGame.push_back(ArenaMapBuilder::Flat({"TestMap" + std::to_string(m), 1500, 1000}));

    RectTransform* entryCard = ArenaPanels::Card("UIEnterTest", parts.canvasRoot);
    // The component goes on the card's parent, the object called UIEnterTest in the path. The same
    // object is registered as uIEnterIO, so showing or hiding it takes the card along.
    auto* entry = entryCard->parentRect()->gameObject()->AddComponent<ArenaEntryPanel>();
    entry->mode = CurrentMiniGame::IO;
    // The 2 matches the number of maps pushed above, giving the buttons Map0 and Map1 that the
    // tests tap.
    ArenaPanels::BuildEntry(*entry, entryCard, 2);
    parts.ui->uIEnterIO = entry->gameObject();

    // The arenas' shared panels: another arena of the scene may have built them already.
    ArenaPanels::SharedBooster(parts.canvasRoot, *parts.ui);
    arena->uiRevive = ArenaPanels::SharedRevive(parts.canvasRoot);
    RectTransform* resultCard = ArenaPanels::Card("UIEndTest", parts.canvasRoot);
    auto* result = resultCard->parentRect()->gameObject()->AddComponent<ArenaResultPanel>();
    result->adMultiplier = 4;
    result->adPlacement = "rv_x5_test";
    result->interPlacement = "inter_test";
    ArenaPanels::BuildResult(*result, resultCard);
    arena->uiResult = result;

    GameObject* display = world.CreateGameObject("ArenaDisplay", parts.canvasRoot->transform());
    // Starts hidden, so that seeing it during the fight proves the mode change showed it.
    display->SetActive(false);
    parts.ui->uIMinigame = display;
    parts.gameManager->posIO = kHubReturn;
    // Comes last because the io marker opens the panel registered in uIEnterIO, which has to be
    // set by then.
    HubBuilder::ActivateMarkers(parts.hub, *parts.ui);
}

class ArenaFlowTest : public ::testing::Test {
protected:
    // Stands in for the io arena's own builder, whose slot the test arena takes.
    SceneBuilders::Registration builder{{IoArenaBuilder::kName, SceneStep::Systems, BuildTestArena}};
    // Left empty until Boot, since the start text is a constructor argument and differs by test.
    // Filling it again destroys the previous game first, which gives each case a fresh one.
    std::optional<GameHarness> game;
    std::vector<CurrentMiniGame> modes;
    Subscription modeChanges;

    void Boot(bool tutorial, std::string start = {}) {
        game.emplace(12345, std::move(start));
        // Written before the loading steps, so the scene already finds the flag when it starts.
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, tutorial ? 1 : 0);
        game->Step(5.5f);
        ASSERT_NE(arena(), nullptr);
        // Subscribed after loading, so the list leaves out mode changes made while the game was
        // starting.
        modeChanges = GameManager::i->ChangeMiniGameSubcribe().Subscribe(
            [this](const CurrentMiniGame& m) { modes.push_back(m); });
    }
    // The cast is valid because BuildTestArena takes the place of the io arena's builder, so the
    // arena in the IO slot is a TestArena.
    TestArena* arena() { return static_cast<TestArena*>(ArenaController::Of(CurrentMiniGame::IO)); }
    PlayerManager* hero() { return GameManager::i->player; }
    bool Shown(const std::string& path) { return game->IsVisible(path); }

    // Stands on the hub's io marker until its entry panel opens, picks the map and presses fight.
    void EnterFromTheMarker(int map) {
        GameObject* marker = game->world().Find("Hub/Markers/IO");
        ASSERT_NE(marker, nullptr);
        // Placing the hero on the marker replaces the walk; half a second later the panel has to
        // be open.
        hero()->Teleport(marker->transform()->position());
        game->Step(0.5f);
        ASSERT_TRUE(Shown(std::string(kEntry) + "FightBtn")) << "the marker opens the registered panel";
        ASSERT_TRUE(game->Tap(std::string(kEntry) + "Maps/Map" + std::to_string(map)));
        ASSERT_TRUE(game->Tap(std::string(kEntry) + "FightBtn"));
    }
    // The hero falls to a blow of all its hit points; the fighting code tells the arena a second later.
    void Die() {
        CharacterManager* h = hero();
        // Damage equal to the current hit points kills in one blow. The dead flag is set within
        // this call, while the arena learns of it later.
        h->characterCombatManager->TakeDamage(h->characterStats->baseStats.hpCurrent, Vector3::up(), nullptr,
                                              true);
        ASSERT_TRUE(h->characterCombatManager->isDead);
        // 0.9 s and then 0.2 s bracket the one-second delay: no revive panel before it, and
        // callers may expect one after it.
        game->Step(0.9f);
        EXPECT_FALSE(arena()->uiRevive->gameObject()->activeSelf()) << "not before the second is up";
        game->Step(0.2f);
    }
    double Money() { return GameManager::money(); }
};

TEST_F(ArenaFlowTest, FromTheMarkerThroughBoosterDeathReviveAndResultBackToTheHubPaid) {
    Boot(false);
    const double money = Money();
    EnterFromTheMarker(1);
    EXPECT_FALSE(Shown(std::string(kEntry) + "FightBtn")) << "the fight button hides the entry panel";
    EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Waiting);
    EXPECT_TRUE(modes.empty()) << "the mode changes only once the screen is covered";

    game->Step(0.6f);  // covered after 0.5 s
    ASSERT_EQ(modes, std::vector<CurrentMiniGame>{CurrentMiniGame::IO});
    MapInfo* map = arena()->currentMap.get();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->gameObject()->name(), "TestMap1") << "the chosen map";
    EXPECT_FLOAT_EQ(map->transform()->position().y, ArenaController::kMapHeight);
    EXPECT_NEAR((hero()->transform()->position() - map->center->position()).magnitude(), 0.0f, 1.0f);
    EXPECT_FALSE(game->world().Find("Hub")) << "the hub sleeps during the fight";
    EXPECT_TRUE(Shown("MainCanvas/ArenaDisplay"));
    EXPECT_FALSE(Shown("MainCanvas/HUD")) << "the top bar is hidden for the fight";
    // Some six frames have passed since the screen was covered, enough for three bots at one a
    // frame.
    EXPECT_EQ(map->botHolder->childCount(), TestArena::kBots) << "the spawning routine ran";
    EXPECT_FALSE(Shown(std::string(kBooster) + "BtnNoTks")) << "the booster waits for the screen";

    // Brings the time since the fight button to 2.1 s, when the booster can be tapped.
    game->Step(1.5f);  // uncovered
    ASSERT_TRUE(Shown(std::string(kBooster) + "BtnNoTks"));
    game->ads().SetReady(AdFormat::Rewarded, false);
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnAtkBooster"));
    EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Waiting) << "a failed advert buys nothing";
    EXPECT_TRUE(Shown(std::string(kBooster) + "BtnNoTks"));
    // Restored here because the revive and the advert button of the result need a working advert
    // later on.
    game->ads().SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));
    EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Started);
    EXPECT_FALSE(Shown(std::string(kBooster) + "BtnNoTks"));

    // First death: the revive panel in front of the filled result panel.
    hero()->Teleport(map->center->position() + Vector3(400, 0, 0));
    Die();
    ASSERT_TRUE(Shown(std::string(kRevive) + "ReviveBtn"));
    EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_EQ(arena()->fills, 1) << "the result panel is filled behind the revive panel";
    // The panel has been open for about a tenth of a second, so the countdown is in its first
    // second.
    EXPECT_EQ(game->TextAt(std::string(kRevive) + "CdRevive"), "9s");
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
    EXPECT_FALSE(Shown(std::string(kRevive) + "ReviveBtn"));
    EXPECT_FALSE(hero()->characterCombatManager->isDead);
    // The hero died 400 units away from the centre, so this shows that the revive moved it back.
    EXPECT_NEAR((hero()->transform()->position() - map->center->position()).magnitude(), 0.0f, 1.0f);
    EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Started) << "the fight goes on";
    // Waits a whole countdown. One still running after the revive would open the result panel in
    // this time.
    game->Step(UIRevive::kSeconds);
    EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn")) << "a revive ends the countdown for good";
    // Neither the death nor the revive may publish a mode change; the entry is still the only one.
    EXPECT_EQ(modes.size(), 1u);

    // Second death: the countdown runs out into the result panel.
    Die();
    ASSERT_TRUE(Shown(std::string(kRevive) + "ReviveBtn"));
    game->Step(UIRevive::kSeconds);
    EXPECT_FALSE(Shown(std::string(kRevive) + "ReviveBtn"));
    ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(TestArena::kMoney));

    ASSERT_TRUE(game->Tap(std::string(kResult) + "AdsBtn"));
    EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "");  // hidden: no text to read
    // Leaving uses the same covered change as entering, so the mode is back to None shortly after
    // 0.5 s.
    game->Step(0.6f);
    EXPECT_EQ(modes.back(), CurrentMiniGame::None);
    EXPECT_FALSE(arena()->currentMap) << "the map instance is gone";
    EXPECT_TRUE(game->world().Find("Hub"));
    EXPECT_TRUE(Shown("MainCanvas/HUD"));
    EXPECT_FALSE(Shown("MainCanvas/ArenaDisplay"));
    EXPECT_NEAR((hero()->transform()->position() - kHubReturn).magnitude(), 0.0f, 1.0f);
    game->Step(1.0f);
    EXPECT_DOUBLE_EQ(Money() - money, 4 * TestArena::kMoney) << "paid once, four times over";
    // Two more seconds give a second payment the time to show up, if there were one.
    game->Step(2.0f);
    EXPECT_DOUBLE_EQ(Money() - money, 4 * TestArena::kMoney) << "and only once";
    EXPECT_EQ(modes.size(), 2u);
}

// The ways out of a fight: which panels a death opens and what the result pays.
TEST_F(ArenaFlowTest, EveryWayOutOfTheFightPaysOnceAndEndsInTheHub) {
    enum class Revive { Decline, RunOut, AdvertFails };
    enum class Result { Advert, NoThanks };
    struct Case {
        const char* name;
        bool tutorial;
        Revive revive;
        Result result;
        double paid;  // times the fight's reward
    };
    // The tutorial row's Revive value is not read, because that branch is skipped when no revive
    // is offered.
    const Case cases[] = {
        {"declined revive, no thanks", false, Revive::Decline, Result::NoThanks, 1},
        {"failed revive advert, countdown, advert", false, Revive::AdvertFails, Result::Advert, 4},
        {"tutorial: no booster, no revive", true, Revive::RunOut, Result::NoThanks, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives each game, so the entries of the previous
        // case are dropped.
        modes.clear();
        Boot(c.tutorial);
        const double money = Money();
        if (c.tutorial) {
            // The tutorial lets the io marker pass only at its io step.
            const auto& steps = TutorialController::i->actionsTutorial;
            // Finds the step by its name and passes on its position, so steps added or moved in
            // the tutorial do not break the case.
            for (size_t k = 0; k < steps.size(); ++k)
                if (steps[k].nameState == TutorialStep::EnterIO)
                    TutorialController::CurrentStateTutorial(static_cast<int>(k));
        }
        EnterFromTheMarker(0);
        // The same 2.1 s as in the test above, 0.6 + 1.5, taken in one step.
        game->Step(2.1f);
        EXPECT_EQ(Shown(std::string(kBooster) + "BtnNoTks"), !c.tutorial);
        if (!c.tutorial) {
            ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));
        }
        // Both ways in must end here: after declining the booster, or by itself in the tutorial.
        EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Started);

        Die();
        // Each case has a new arena, so the count starts from 0 and one death makes it 1.
        EXPECT_EQ(arena()->heroDowns, 1);
        EXPECT_EQ(Shown(std::string(kRevive) + "ReviveBtn"), !c.tutorial);
        if (!c.tutorial) {
            if (c.revive == Revive::Decline) {
                ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
            }
            if (c.revive == Revive::AdvertFails) {
                game->ads().SetReady(AdFormat::Rewarded, false);
                ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
                EXPECT_TRUE(Shown(std::string(kRevive) + "ReviveBtn")) << "the countdown goes on";
                EXPECT_TRUE(hero()->characterCombatManager->isDead);
                // Made available again before the countdown ends, because this case goes on to
                // take the advert on the result panel.
                game->ads().SetReady(AdFormat::Rewarded, true);
                game->Step(UIRevive::kSeconds);
            }
        }
        EXPECT_FALSE(Shown(std::string(kRevive) + "ReviveBtn"));
        ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
        AdManager::instance->currentTimeInterBtn = 0;  // the interstitial's own pacing lets it through
        const size_t showsBefore = game->ads().shows().size();
        ASSERT_TRUE(game->Tap(std::string(kResult) + (c.result == Result::Advert ? "AdsBtn" : "NotksBtn")));
        // Covers both the return to the hub and the payment that follows it.
        game->Step(2.0f);
        EXPECT_EQ(modes.back(), CurrentMiniGame::None);
        EXPECT_FALSE(arena()->currentMap);
        EXPECT_NEAR((hero()->transform()->position() - kHubReturn).magnitude(), 0.0f, 1.0f);
        // No case here revives the hero during the fight, so leaving the map has to do it.
        EXPECT_FALSE(hero()->characterCombatManager->isDead) << "back on its feet in the hub";
        EXPECT_DOUBLE_EQ(Money() - money, c.paid * TestArena::kMoney);
        // An ASSERT, because back() on an empty list would be undefined. It also makes sure the
        // last show belongs to this tap and not to an earlier advert.
        ASSERT_GT(game->ads().shows().size(), showsBefore);
        EXPECT_EQ(game->ads().shows().back().placement,
                  c.result == Result::Advert ? "rv_x5_test" : "inter_test");
    }
}

TEST_F(ArenaFlowTest, AStartSituationOfTheArenaDropsTheHeroIntoTheFightAtOnce) {
    // Registered before Boot, so the family is known when the game looks up its start text. The
    // value 7 is listed although only maps 0 and 1 exist, which lets it through to the arena's own
    // check.
    StartSituations::Registration start{
        ArenaController::StartFamily("testarena", CurrentMiniGame::IO, "the test arena on map N", [] {
            return std::vector<std::string>{"0", "1", "7"};
        })};
    Boot(false, "testarena:1");
    // Long enough for the transition to finish; no marker or button is touched on the way into the
    // fight.
    game->Step(2.5f);
    ASSERT_NE(arena()->currentMap.get(), nullptr);
    EXPECT_EQ(arena()->currentMap->gameObject()->name(), "TestMap1");
    EXPECT_EQ(arena()->statusMiniGame, StatusMiniGame::Started);
    EXPECT_FALSE(Shown(std::string(kBooster) + "BtnNoTks")) << "the booster was declined for the tester";
    EXPECT_TRUE(game->game().startError().empty());
    // An argument the family lists but the arena has no map for.
    game.reset();
    // Boot itself asserts that the arena exists, so a refused start argument must still leave a
    // game that has loaded.
    Boot(false, "testarena:7");
    game->Step(0.5f);
    EXPECT_NE(game->game().startError().find("testarena:7"), std::string::npos);
    // The range in the message comes from the two maps the builder added, so it changes with their
    // number.
    EXPECT_TRUE(game->log().Contains("[arena] IO: '7' is not a map id (0 to 1)", LogLevel::Error));
}

}  // namespace
