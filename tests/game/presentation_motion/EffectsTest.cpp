/*
 * Plays the reward icons, damage numbers and particle effects of EffectManager in a running game
 * and follows them on the game clock. An icon starts at a given point or the screen centre, flies
 * to the Icon child of a counter in the head-up display, pulses that counter and returns to a
 * pool. Damage numbers are pooled as well, so several tests check that a reused instance has lost
 * the look of its last use. The manager also remembers the last counter flown to, which makes the
 * order of calls matter for unknown targets.
 */
#include <gtest/gtest.h>

#include "content/effects/EffectContent.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/effects/FlyingStuff.h"
#include "tests/harness/GameHarness.h"

namespace {

class Effects : public ::testing::Test {
protected:
    // The effect content is registered before the manager is fetched, and the fatal check stops a
    // test here if there is no manager to call.
    void SetUp() override {
        game.Step(5.5f);
        EffectContent::Register();
        effects = EffectManager::i();
        ASSERT_NE(effects, nullptr);
    }
    // Icons put back in the pool are not found by this search, so an empty list means all flights
    // have ended.
    std::vector<FlyingStuff*> ActiveIcons() { return game.world().FindObjectsOfType<FlyingStuff>(); }
    Transform* Counter(const char* name) {
        GameObject* go = game.world().Find(std::string("MainCanvas/HUD/") + name);
        return go ? go->transform() : nullptr;
    }
    // Gives the point an icon flies to. There is no null check, so the name must be one of the
    // counters in the scene.
    Vector3 AnchorOf(const char* name) {
        return game.world().Find(std::string("MainCanvas/HUD/") + name + "/Icon")->transform()->position();
    }

    GameHarness game;
    EffectManager* effects = nullptr;
};

float Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

TEST_F(Effects, ThreeIconsShareTheValueAndLeaveATenthOfASecondApart) {
    // 90 split over three icons gives 30 on each.
    effects->FlyingIcon(90, std::nullopt, false, nullptr, "Money", 3);
    std::vector<FlyingStuff*> icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 3u);
    std::vector<Vector3> starts;
    for (FlyingStuff* icon : icons) {
        EXPECT_EQ(icon->value->text, "30");
        starts.push_back(icon->transform()->position());
    }
    // Without a start point they all wait at the screen centre.
    EXPECT_EQ(starts[0], starts[2]);

    // The icons leave at about 0, 0.1 and 0.2 s. The checks at 0.05, 0.15 and 0.25 s fall between
    // departures, so each one finds exactly one more icon on its way.
    auto moved = [&](int k) { return Distance(icons[k]->transform()->position(), starts[k]) > 0.5f; };
    game.Step(0.05f);
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    game.Step(0.1f);
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(2));
    game.Step(0.1f);
    EXPECT_TRUE(moved(2));

    // The first arrival pulses the money counter; the last leaves it at rest with every icon put away.
    Transform* money = Counter("Money");
    // At 0.55 s the first icon has landed and the later ones are still flying; by 1.15 s the last
    // pulse has ended too.
    game.Step(0.3f);
    EXPECT_GT(money->localScale().x, 1.0f);
    game.Step(0.6f);
    EXPECT_TRUE(ActiveIcons().empty());
    EXPECT_NEAR(money->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Effects, AnUnknownTargetFliesToTheLastAnchor) {
    effects->FlyingIcon(10, std::nullopt, false, nullptr, "Gems", 1);
    // Lets the Gems icon land and leave the list, so the single icon found below is the one sent
    // to the unknown target.
    game.Step(0.6f);
    effects->FlyingIcon(10, std::nullopt, false, nullptr, "Rubies", 1);
    std::vector<FlyingStuff*> icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 1u);
    // Just before landing, 0.48 s into the flight, the icon is nearly at the Gems anchor; 0.05 s
    // later it has arrived and pulses that counter.
    game.Step(0.48f);
    EXPECT_LT(Distance(icons[0]->transform()->position(), AnchorOf("Gems")), 10.0f);
    game.Step(0.05f);
    EXPECT_GT(Counter("Gems")->localScale().x, 1.0f);
    EXPECT_NEAR(Counter("Money")->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Effects, AWorldStartIsWhereTheCameraSeesAPointAboveIt) {
    // The game's own main camera, wherever its rig has put it.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    effects->FlyingIcon(10, Vector3{40, 100, 0}, true, nullptr, "Money", 1);
    std::vector<FlyingStuff*> icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 1u);
    // The start is taken one unit above the given point, y 101 for 100, and then projected to the
    // screen.
    Vector3 expected = camera->WorldToScreenPoint({40, 101, 0});
    Vector3 start = icons[0]->transform()->position();
    EXPECT_NEAR(start.x, expected.x, 0.01f);
    EXPECT_NEAR(start.y, expected.y, 0.01f);
    // The projected depth is dropped, leaving the icon flat on the interface.
    EXPECT_EQ(start.z, 0.0f);
}

// Each test has a fresh game, so no earlier flight has left an anchor to fall back on. Two icons
// were asked for, yet the message appears once.
TEST_F(Effects, AnUnknownTargetBeforeAnyAnchorWasChosenFliesNothing) {
    effects->FlyingIcon(10, std::nullopt, false, nullptr, "Rubies", 2);
    EXPECT_TRUE(ActiveIcons().empty());
    EXPECT_EQ(game.log().Count("no counter to fly a reward icon to (target 'Rubies')"), 1);
}

TEST_F(Effects, AnUnknownEffectLogsOnceAndSpawnsNothing) {
    size_t before = game.world().ObjectCount();
    effects->PlayEffect("Confetti", {0, 0, 0});
    EXPECT_EQ(game.log().Count("no Eff found with name: Confetti"), 1);
    EXPECT_EQ(game.world().ObjectCount(), before);
}

TEST_F(Effects, EveryEffectNameSpawnsItsParticlesWhichRemoveThemselves) {
    for (const char* name :
         {"Hit", "Sweat", "Dash", "UpgradeAttack", "UpgradeMagic", "UpgradeHealth", "ArmUp"}) {
        SCOPED_TRACE(name);
        // Counted anew for each name, because the particles of the names before it are still alive
        // two frames later.
        size_t before = game.world().FindObjectsOfType<ParticleSystem>().size();
        effects->PlayEffect(name, {10, 20, 30});
        game.StepFrames(2);
        auto systems = game.world().FindObjectsOfType<ParticleSystem>();
        ASSERT_GT(systems.size(), before);
        EXPECT_GT(systems.back()->particleCount(), 0);
        // The log is not cleared between names, so a miss for one name would also fail the names
        // after it.
        EXPECT_EQ(game.log().Count("no Eff found"), 0);
    }
    game.Step(3.5f);
    EXPECT_TRUE(game.world().FindObjectsOfType<ParticleSystem>().empty());
}

TEST_F(Effects, ASpentAmountDropsRedUnderItsCounterAndTheIconIsReused) {
    // A spent amount keeps its minus sign and hangs from the counter's own icon, falling and
    // fading from there for about half a second.
    effects->DropDownIcon(-50, "Shards");
    std::vector<FlyingStuff*> icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 1u);
    FlyingStuff* icon = icons[0];
    EXPECT_EQ(icon->value->text, "-50");
    EXPECT_EQ(icon->value->color, Color(1, 0, 0, 1));
    EXPECT_EQ(icon->transform()->parent()->gameObject()->name(), "Icon");
    float startY = icon->transform()->position().y;
    game.Step(0.25f);
    EXPECT_LT(icon->transform()->position().y, startY);
    EXPECT_LT(icon->canvasGroup->alpha, 0.75f);
    game.Step(0.3f);
    EXPECT_TRUE(ActiveIcons().empty());

    // The same instance flies the next reward, looking like the template again.
    effects->FlyingIcon(5, std::nullopt, false, nullptr, "Money", 1);
    icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 1u);
    // Comparing pointers shows this is the instance that just dropped, so the white colour and
    // full alpha below must have been restored, not merely left at their defaults.
    EXPECT_EQ(icons[0], icon);
    EXPECT_EQ(icon->value->color, Color::white());
    EXPECT_FLOAT_EQ(icon->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(effects->pool().MadeCount("FlyingStuff"), 1u);
}

// The damage texts up now; the hub has world texts of its own (signs, marker names).
std::vector<WorldText*> DamageTexts(World& world) {
    std::vector<WorldText*> texts;
    for (WorldText* text : world.FindObjectsOfType<WorldText>()) {
        // The name to match is on the text's parent. A text at the top of the scene has none, so
        // the pointer is tested first.
        const Transform* root = text->transform()->parent();
        if (root && root->name().starts_with("DameText")) texts.push_back(text);
    }
    return texts;
}

// The number appears 100 above the given point, at y 150 for 50, and climbs another 120 to 270
// within 0.55 s. It has almost faded at 1.05 s and is back in the pool by 2.05 s.
TEST_F(Effects, DamageTextRisesFadesAndGoesBackToThePool) {
    effects->ShowDamageText({0, 50, 0}, 1234);
    auto texts = DamageTexts(game.world());
    ASSERT_EQ(texts.size(), 1u);
    WorldText* text = texts[0];
    EXPECT_EQ(text->text, "-1.2K");
    Transform* root = text->transform()->parent();
    EXPECT_NEAR(root->position().y, 150, 1e-3f);
    game.Step(0.55f);
    EXPECT_NEAR(root->position().y, 270, 1e-3f);
    game.Step(0.5f);
    EXPECT_LT(text->color.a, 0.05f);
    game.Step(1.0f);
    EXPECT_TRUE(DamageTexts(game.world()).empty());
    effects->ShowDamageText({0, 0, 0}, 7);
    EXPECT_EQ(effects->pool().MadeCount("DameText"), 1u);
    // `text` may still be read because the pool keeps the instance. Its alpha had faded to nearly
    // 0 and must be full again for the new number.
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_EQ(text->text, "-7");
}

// One number per victim per blow: a repeat in the same frame straight above or below the last one is the
// same blow shown twice (the core and a boss both show it); anything else is a number of its own.
TEST_F(Effects, ARepeatedDamageNumberInTheSameFrameIsShownOnce) {
    struct Case {
        const char* name;
        Vector3 second;
        double damage;
        int framesBetween;
        size_t shown;
    };
    for (const Case& c :
         {Case{"the same blow higher up", {0, 80, 0}, 25, 0, 1},
          Case{"another victim beside it", {60, 0, 0}, 25, 0, 2}, Case{"another damage", {0, 0, 0}, 26, 0, 2},
          Case{"the next frame", {0, 0, 0}, 25, 1, 2}}) {
        SCOPED_TRACE(c.name);
        // Clears the numbers of the previous case, which would otherwise be counted in this one.
        game.Step(2.5f);
        ASSERT_TRUE(DamageTexts(game.world()).empty());
        effects->ShowDamageText({0, 0, 0}, 25);
        // With 0 no frame runs, so both calls fall in the same frame. With 1 the same number at
        // the same place counts as a new blow.
        game.StepFrames(c.framesBetween);
        effects->ShowDamageText(c.second, c.damage);
        EXPECT_EQ(DamageTexts(game.world()).size(), c.shown);
    }
}

TEST_F(Effects, TheMoneyBurstLastsThreeSeconds) {
    effects->MoneyBlasting({300, 600, 0});
    GameObject* burst = game.world().Find("MoneyBlast");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->transform()->position().x, 300, 1e-2f);
    // Still up at 2.9 s and hidden by 3.1 s. The burst is deactivated and not destroyed, so the
    // pointer can be asked again.
    game.Step(2.9f);
    EXPECT_TRUE(burst->activeInHierarchy());
    game.Step(0.2f);
    EXPECT_FALSE(burst->activeInHierarchy());
}

TEST_F(Effects, ABareIconFliesToTheGivenAnchorAndPulsesItsCounter) {
    Transform* anchor = game.world().Find("MainCanvas/HUD/Shards/Icon")->transform();
    // This overload takes the anchor itself instead of a counter name and carries no amount, hence
    // the empty text.
    effects->FlyingIcon(SpritePtr{}, Vector3{200, 300, 0}, anchor, false, nullptr);
    std::vector<FlyingStuff*> icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_TRUE(icons[0]->value->text.empty());
    float away = Distance(icons[0]->transform()->position(), anchor->position());
    // Out to the side first, then it sweeps in to the anchor.
    game.Step(0.25f);
    EXPECT_GT(Distance(icons[0]->transform()->position(), {200, 300, 0}), 1.0f);
    // This flight is slower than that of a valued icon: 1.2 s in it is still on its way, and it
    // lands by 1.3 s.
    game.Step(0.95f);
    EXPECT_LT(Distance(icons[0]->transform()->position(), anchor->position()), away * 0.5f);
    game.Step(0.1f);
    EXPECT_TRUE(ActiveIcons().empty());
    // The anchor given was the Icon child, but the pulse goes to the counter that holds it.
    EXPECT_GT(Counter("Shards")->localScale().x, 1.0f);
}

}  // namespace
