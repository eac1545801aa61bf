// The boss fight from the hub and back: the station's gate and panel, the win that opens the next boss,
// the loss that pays the share of the damage done (with its floors), the advert's five times, and the
// tutorial's fight without panels.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/Util.h"
#include "core/ui/BossMapInfo.h"
#include "modes/boss/BossController.h"
#include "modes/boss/UiEndBoss.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/boss/BossFixture.h"
#include "tests/harness/GameHarness.h"

namespace {

// Both deaths deal exactly the victim's remaining hit points, then run 1.1 seconds of game time so
// that the end of the fight is handled and its result panel can appear.
class BossFlowTest : public BossFixture {
protected:
    bool InHub() { return GameManager::i->currentMiniGame == CurrentMiniGame::None; }
    void HeroDies() {
        PlayerManager* h = hero();
        h->characterCombatManager->TakeDamage(h->characterStats->baseStats.hpCurrent, Vector3::up(), nullptr,
                                              true);
        ASSERT_TRUE(h->characterCombatManager->isDead);
        RunGame(1.1);
    }
    void BossDies() {
        BossManager* b = fighter();
        // The hero is named as the attacker here, whereas the hero's own death has none.
        b->characterCombatManager->TakeDamage(b->characterStats->baseStats.hpCurrent, Vector3::forward(),
                                              hero(), false);
        ASSERT_TRUE(b->characterCombatManager->isDead);
        RunGame(1.1);
    }
};

// Plays the whole loop through the stations and buttons a player uses, without EnterFight, so the
// gate, the panel and the booster are covered too.
TEST_F(BossFlowTest, FromTheFirstStationTheHeroBeatsTheBossIsPaidAndTheNextStationOpens) {
    Boot();
    // The second station is kept for the end of the test, where the same place has to let the hero
    // in.
    GameObject* second = game->world().Find("Hub/Markers/Boss1");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->activeSelf()) << "boss stations are active";
    // The gate: boss 1 waits for boss 0.
    hero()->Teleport(second->transform()->position());
    game->Step(0.5f);
    EXPECT_FALSE(Shown(std::string(kEntry) + "FightBtn"));
    const std::string gate = "你需要先打败" + boss()->levelBosses[0].nameBoss + "！";
    bool gated = false;
    // Searches the whole list, so other notices shown meanwhile do not matter.
    for (const std::string& n : game->Notifications())
        gated = gated || n == gate;
    EXPECT_TRUE(gated);

    GameObject* first = game->world().Find("Hub/Markers/Boss0");
    hero()->Teleport(first->transform()->position());
    // Gives the station time to notice the hero standing on it.
    game->Step(0.5f);
    ASSERT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "EnemyName"), boss()->levelBosses[0].nameBoss);
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "FightBtn"));
    // The transition has to finish before the boss and its arena can be checked.
    game->Step(2.1f);
    ASSERT_NE(fighter(), nullptr);
    EXPECT_TRUE(boss()->bossMapInfo->gameObject()->activeInHierarchy()) << "the arena is switched on";
    EXPECT_EQ(boss()->statusMiniGame, StatusMiniGame::Waiting) << "the booster first";
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));
    EXPECT_EQ(boss()->statusMiniGame, StatusMiniGame::Started);

    // The hero fights for real.
    PlayerManager* h = hero();
    // The hero's damage equals the boss's full hit points, so a landed punch should end the fight
    // well within the 40 seconds allowed below. The hero's own hit points are raised so the boss
    // cannot win first.
    h->characterStats->baseStats.damageTotal = fighter()->characterStats->baseStats.hpMax;
    h->characterStats->baseStats.hpBase = h->characterStats->baseStats.hpMax = 1e9;
    h->characterStats->baseStats.hpCurrent = 1e9;
    // Taken before the win, so the difference at the end is the reward alone.
    const double money = GameManager::money();
    ASSERT_TRUE(RunUntil([&] { return Shown(std::string(kResult) + "AdsBtn"); }, 40.0)) << "the boss falls";
    EXPECT_TRUE(Logged("boss_win"));
    // Beating boss 0 opens boss 1.
    EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), 1);
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"),
              "+" + Util::Convert(boss()->levelBosses[0].moneyReward));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "Banner/TitleText"), "挑战成功！");
    EXPECT_FALSE(Shown(std::string(kResult) + "NotksBtn")) << "no thanks comes 2 s later";
    // Just past the 2 seconds after which the button appears; an earlier tap would find nothing to
    // press.
    game->Step(2.1f);
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.0f);
    ASSERT_TRUE(InHub());
    // activeSelf tells that the arena's own switch is off, not merely that some parent is hidden.
    EXPECT_FALSE(boss()->bossMapInfo->gameObject()->activeSelf()) << "the arena is off again";
    EXPECT_LT(Vector3::Distance(hero()->transform()->position(), GameManager::i->posBoss), 5.0f);
    EXPECT_DOUBLE_EQ(GameManager::money() - money, boss()->levelBosses[0].moneyReward);
    // Boss 1's station opens now.
    hero()->Teleport(second->transform()->position());
    game->Step(0.5f);
    EXPECT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
}

// The reward is scaled by the share of the boss's hit points taken, but never drops below 1000
// money and 5 experience. With a quarter left, 0.75 * 50000 = 37500 and 0.75 * 400 = 300. In the
// small row 0.5 * 800 = 400 is lifted to 1000, while 0.5 * 100 = 50 is above its floor and stays.
TEST_F(BossFlowTest, ALossPaysTheShareOfTheDamageDoneWithFloorsAndFiveTimesAfterTheAdvert) {
    struct Case {
        const char* name;
        double moneyReward, expReward;
        double hpLeft;  // share of the boss's hit points left
        double money, exp;
        bool advert;
    };
    const Case cases[] = {
        {"three quarters taken", 50000, 400, 0.25, 37500, 300, false},
        {"with the advert", 50000, 400, 0.25, 5 * 37500, 5 * 300, true},
        {"untouched boss: the floors", 50000, 400, 1.0, 1000, 5, false},
        {"small row at half", 800, 100, 0.5, 1000, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game per case keeps the money, the log of events and the ladder of one case out of
        // the next.
        Boot();
        // The row is changed before the entry, so the whole fight runs with the case's rewards.
        boss()->levelBosses[2].moneyReward = c.moneyReward;
        boss()->levelBosses[2].expReward = c.expReward;
        EnterFight(2);
        HoldHero();
        BaseStats& b = fighter()->characterStats->baseStats;
        // Sets the damage done directly, which gives an exact share that real punches would not.
        b.hpCurrent = b.hpMax * c.hpLeft;
        const double money = GameManager::money();
        HeroDies();
        EXPECT_TRUE(Logged("boss_lose"));
        ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn")) << "no revive in the boss fight";
        EXPECT_FALSE(Shown("MainCanvas/UIRevive/Card/NoTksBtn"));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "Banner/TitleText"), "挑战失败");
        // Counted before the tap, so the one extra show found below belongs to this button.
        const size_t shows = game->ads().shows().size();
        if (c.advert) {
            ASSERT_TRUE(game->Tap(std::string(kResult) + "AdsBtn"));
        } else {
            // The advert button can be tapped at once, but the refusal has to be waited for.
            game->Step(2.1f);
            ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
        }
        if (c.advert) {
            ASSERT_EQ(game->ads().shows().size(), shows + 1);
            EXPECT_EQ(game->ads().shows().back().format, AdFormat::Rewarded);
        }
        // The panel is closed now; its texts show what it paid.
        EXPECT_EQ(boss()->uiEndBoss->moneyText->text, "+" + Util::Convert(c.money));
        EXPECT_EQ(boss()->uiEndBoss->expText->text, "+" + Util::Convert(c.exp));
        game->Step(2.0f);
        EXPECT_TRUE(InHub());
        EXPECT_NEAR(GameManager::money() - money, c.money, 1e-6);
        // Boss 0 is still the highest one open, though the fight was against boss 2.
        EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), 0) << "a loss opens nothing";
    }
}

// Both fighters die in one fight, the boss first. The second death must neither replace the
// winning title nor log a loss.
TEST_F(BossFlowTest, OnlyTheFirstEndOfAFightCounts) {
    Boot();
    EnterFight(0);
    HoldHero();
    BossDies();
    ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
    HeroDies();  // a strike already on its way
    EXPECT_EQ(game->TextAt(std::string(kResult) + "Banner/TitleText"), "挑战成功！");
    EXPECT_FALSE(Logged("boss_lose"));
}

// Either outcome must report the end once, skip the result panel, return to the hub and leave the
// saved ladder at 0.
TEST_F(BossFlowTest, TheTutorialsFightShowsNoPanelAndLeavesTheLadderAlone) {
    for (bool bossFalls : {true, false}) {
        SCOPED_TRACE(bossFalls ? "the boss falls" : "the hero falls");
        Boot();
        // Comes after Boot, which writes 0 to the same key.
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, 1);
        int over = 0;
        // Declared after `over`, which it captures by reference, so it is destroyed before the
        // counter is.
        Hook<void()>::Registration listen(BossController::OnTutorialFightOver(), [&] { ++over; });
        boss()->isTutorial = true;
        // EnterBoss is called directly here, without EnterForStart, so the boss's data has to be
        // loaded first.
        ASSERT_TRUE(boss()->GetDataBoss(4));
        boss()->EnterBoss(hero());
        // At once: no transition and no booster.
        EXPECT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::Boss);
        EXPECT_EQ(boss()->statusMiniGame, StatusMiniGame::Started);
        ASSERT_NE(fighter(), nullptr);
        EXPECT_LT(Vector3::Distance(fighter()->transform()->position(),
                                    boss()->bossMapInfo->bossTutorialPos->position()),
                  1.0f);
        EXPECT_TRUE(Logged("boss_enter"));
        // Gives a booster panel the chance to open before its absence is checked.
        game->StepFrames(2);
        EXPECT_FALSE(Shown(std::string(kBooster) + "BtnNoTks"));
        // Keeps the hero from punching and makes it tough, so the fight ends by the death chosen
        // below and not by a stray blow.
        HoldHero();
        if (bossFalls)
            BossDies();
        else
            HeroDies();
        EXPECT_EQ(over, 1);
        EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn"));
        game->Step(2.0f);
        EXPECT_TRUE(InHub());
        EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), 0);
    }
}

// The entry panel's live view is a hole in its shade; no head-up button may sit under the hole, or it
// shows through in the boss's picture.
TEST(BossEntryView, NoHeadUpButtonShowsThroughTheLiveView) {
    // Starts the game with the entry panel of boss 0 already open, so no station has to be
    // visited.
    GameHarness started(12345, "bosspanel:0");
    started.Step(6.0f);
    GameObject* view = started.world().Find("MainCanvas/UiEnterBoss/Card/RenderTexture");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->activeInHierarchy()) << "the panel shows its live view";
    // Two levels up from the view: past Card to UiEnterBoss, the root of the panel.
    const Transform* panel = view->transform()->parent()->parent();
    auto boxOf = [](const GameObject* go) {
        Vector3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites, the lower left and the upper right, which is
        // enough to describe an upright box.
        return std::pair<Vector3, Vector3>{c[0], c[2]};
    };
    const auto [lo, hi] = boxOf(view);
    int checked = 0;
    for (Button* button : started.world().FindObjectsOfType<Button>()) {
        GameObject* go = button->gameObject();
        // Hidden buttons cannot show through, and the panel's own buttons belong to it, so neither
        // kind counts.
        if (!go->activeInHierarchy() || go->transform()->IsChildOf(panel)) continue;
        ++checked;
        const auto [blo, bhi] = boxOf(go);
        // Two boxes overlap when their spans cross on both axes. The comparisons are strict, so
        // touching edges pass: a view ending at x 300 and a button starting at 300 do not overlap.
        const bool overlaps = blo.x < hi.x && lo.x < bhi.x && blo.y < hi.y && lo.y < bhi.y;
        EXPECT_FALSE(overlaps) << go->name() << " shows through the live view";
    }
    // Without this the test would also pass if no button had been looked at.
    EXPECT_GT(checked, 0) << "the head-up buttons stay up behind the panel";
}

}  // namespace
