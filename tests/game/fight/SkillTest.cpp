// The hero's four skills on the sparring ground: what each does, what it costs where, how it ends, the
// cooldown and the button on the arena display, and equipping another one.
#include <gtest/gtest.h>

#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/skills/PrismBeamStatic.h"
#include "combat/skills/Tornado.h"
#include "content/spar/SparringPartner.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/ui/UIMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/game/fight/SparFixture.h"

namespace {

// The button's path through the object hierarchy, by which the test taps it. Renaming an object on
// the way breaks the tap.
constexpr const char* kSkillButton = "MainCanvas/MainUI/UIMinigame/BtnSkill";

// Keeps the hero's punches out of the way so that changes in mana, damage and hit points can be
// put down to the skill under test.
class Skills : public SparFixture {
protected:
    void SetUp() override {
        SparFixture::SetUp();
        dummy->reviveAfter = -1.0f;
        // The hero's punches pass it by, so they give no mana and no slow motion: game time is real time.
        Combat(dummy).invincibility = true;
        // Skills still hurt the dummy despite its invincibility, so it gets a pool large enough to
        // stay alive through them.
        SetHp(dummy, 1e6, 1e6);
    }
    PlayerCombatManager& Fighter() { return *hero->playerCombatManager; }
    BaseStats& HeroStats() { return Stats(hero).baseStats; }
    void Mode(CurrentMiniGame mode) { GameManager::i->ChangeMiniGame(mode); }
    // Uses skill id from a full meter of mana and waits until it has taken effect.
    void Cast(int id) {
        // The skill is chosen before it is used, because mana cost, cast time and cooldown are all
        // read from currentSkill. The full 100 mana is what later checks subtract the cost from.
        Fighter().ChangeSkill(id);
        HeroStats().manaCurrent = 100;
        Fighter().UseSkill();
        // skillReady drops when the skill takes effect, not when it is used, so it serves as the
        // signal to wait for.
        for (int frame = 0; frame < 120 && Fighter().skillReady; ++frame)
            game.StepFrames(1);
        // A failed assertion in a helper leaves only the helper. The calling test records the
        // failure but runs on.
        ASSERT_FALSE(Fighter().skillReady) << "skill " << id << " never took effect";
    }
    UIMinigame& Display() { return *UIMinigame::Current(); }
};

// No mode is set here, so the hero stays in the hub, where mana must remain at 60 after each
// skill.
TEST_F(Skills, EachSkillPlaysItsCastTakesEffectAndCostsNothingInTheHub) {
    struct Case {
        int id;
        const char* cast;
        const char* sound;
        bool knocksDown;  // the dummy within reach
        bool hurts;       // the dummy loses hit points
    };
    // Only the first skill knocks down, and only the third leaves the dummy unhurt, as it
    // strengthens the hero instead.
    const Case cases[] = {{1, "Skill1", "Skill1Land", true, true},
                          {2, "Skill2", "Skill2", false, true},
                          {3, "Skill3", "Skill3", false, false},
                          {4, "Skill4", "Skill4", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cast);
        // Hit points and sounds are reset each round, so damage or noise from the skill before
        // cannot pass for this one's.
        SetHp(dummy, 1e6, 1e6);
        game.SoundsHeard();
        Fighter().ChangeSkill(c.id);
        HeroStats().manaCurrent = 60;
        // Read before the cast, since skill 3 raises the live value to 1.5 times this.
        const double damage = HeroStats().damageTotal;
        StateLog log(hero);
        Fighter().UseSkill();
        EXPECT_TRUE(hero->isUsingSkill);
        // The log is sampled after each frame so that a short cast state is not missed.
        for (int frame = 0; frame < 60; ++frame) {
            game.StepFrames(1);
            log.Sample();
        }
        EXPECT_GE(log.FirstTime(c.cast), 0.0) << "the cast plays";
        EXPECT_FALSE(Fighter().skillReady) << "it took effect";
        const std::vector<std::string> heard = game.SoundsHeard();
        EXPECT_NE(std::find(heard.begin(), heard.end(), c.sound), heard.end());
        EXPECT_EQ(Combat(dummy).stunned, c.knocksDown);
        EXPECT_EQ(Stats(dummy).baseStats.hpCurrent < 1e6, c.hurts);
        if (c.id == 3) {
            EXPECT_DOUBLE_EQ(HeroStats().damageTotal, damage * 1.5);
        }
        EXPECT_DOUBLE_EQ(HeroStats().manaCurrent, 60.0) << "skills cost nothing in the hub";
        // Waits out the cast and three seconds more, so the skill has ended and a floored dummy
        // stands again before the next round.
        RunGame(Fighter().currentSkill.timeCast + 3.0);
        EXPECT_FALSE(hero->isUsingSkill);
        EXPECT_EQ(Fighter().skill.get(), nullptr) << "the skill object is gone";
        EXPECT_FALSE(Combat(dummy).stunned);
    }
}

TEST_F(Skills, InAnArenaASkillCostsItsManaAndTheBuffOutlastsBlowsThenTakesBackExactlyWhatItAdded) {
    Mode(CurrentMiniGame::IO);
    // A copy, not a reference, so it keeps the old values while the buff changes the live ones.
    const BaseStats before = HeroStats();
    Cast(3);
    EXPECT_DOUBLE_EQ(HeroStats().manaCurrent, 100 - Fighter().currentSkill.manaCost);
    EXPECT_DOUBLE_EQ(HeroStats().damageTotal, before.damageTotal * 1.5);
    EXPECT_DOUBLE_EQ(HeroStats().magicDamageTotal, before.magicDamageTotal * 1.5);
    EXPECT_DOUBLE_EQ(HeroStats().hpMax, before.hpMax * 1.5);
    // The current hit points grow with the maximum: a hero at 200 of 200 would stand at 300 of
    // 300.
    EXPECT_DOUBLE_EQ(HeroStats().hpCurrent, HeroStats().hpMax) << "the share of hit points is kept";
    Fighter().TakeDamage(3, Vector3(0, 0, -1), dummy, false);
    RunGame(1.0);
    Fighter().TakeDamage(3, Vector3(0, 0, -1), dummy, false);
    EXPECT_TRUE(hero->isUsingSkill) << "blows do not end the buff";
    // One second of the buff has already passed, so a further full timeCast is sure to reach its
    // end.
    RunGame(Fighter().currentSkill.timeCast);
    EXPECT_FALSE(hero->isUsingSkill);
    // Each buffed value must return to its starting figure. A buff removed with the wrong share
    // would leave the hero stronger or weaker after every use.
    EXPECT_DOUBLE_EQ(HeroStats().damageTotal, before.damageTotal);
    EXPECT_DOUBLE_EQ(HeroStats().magicDamageTotal, before.magicDamageTotal);
    EXPECT_DOUBLE_EQ(HeroStats().hpMax, before.hpMax);
    EXPECT_DOUBLE_EQ(HeroStats().hpBuffAmount, before.hpBuffAmount);
}

TEST_F(Skills, ABlowEndsAnyOtherSkillAndItsCooldownRunsFromThen) {
    Mode(CurrentMiniGame::IO);
    Cast(4);
    // Stops the test if there is no skill object, because the next line dereferences it.
    ASSERT_NE(Fighter().skill.get(), nullptr);
    EXPECT_NE(Fighter().skill->GetComponent<Tornado>(), nullptr);
    Fighter().TakeDamage(1, Vector3(0, 0, -1), dummy, false);
    // The two flags must drop within the call to TakeDamage itself, while the skill object is
    // given one more frame to go.
    EXPECT_FALSE(hero->isUsingSkill);
    EXPECT_FALSE(Fighter().invincibility);
    game.StepFrames(1);
    EXPECT_EQ(Fighter().skill.get(), nullptr);
    // Brackets the cooldown as counted from the blow: half a second short of it the skill is still
    // blocked, and about 0.1 seconds past it the skill is ready.
    RunGame(Fighter().currentSkill.coolDown - 0.5);
    EXPECT_FALSE(Fighter().skillReady);
    RunGame(0.6);
    EXPECT_TRUE(Fighter().skillReady);
}

TEST_F(Skills, PressedDuringItsCooldownTheSkillIsNotReadyAndWithoutManaThereIsNotEnoughEnergy) {
    Mode(CurrentMiniGame::IO);
    Cast(2);
    // Goes half a second past the cast, so the refusal below comes from the cooldown and not from
    // a skill still running.
    RunGame(Fighter().currentSkill.timeCast + 0.5);
    // Empties the list, because the comparison below expects the one new message and nothing else.
    game.Notifications();
    Fighter().UseSkill();
    EXPECT_FALSE(hero->isUsingSkill);
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{"Skill is not ready"});

    RunGame(Fighter().currentSkill.coolDown);
    ASSERT_TRUE(Fighter().skillReady);
    // One point below the cost is the nearest case that must be refused, and a refused press may
    // not take any mana.
    HeroStats().manaCurrent = Fighter().currentSkill.manaCost - 1;
    Fighter().UseSkill();
    EXPECT_FALSE(hero->isUsingSkill);
    EXPECT_DOUBLE_EQ(HeroStats().manaCurrent, Fighter().currentSkill.manaCost - 1);
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{"没有足够能量"});
}

TEST_F(Skills, BuyingASkillDuringTheCooldownEquipsItReadyAtOnce) {
    Mode(CurrentMiniGame::IO);
    Cast(1);
    RunGame(Fighter().currentSkill.timeCast + 0.5);
    ASSERT_FALSE(Fighter().skillReady) << "cooling down";
    // Posts the purchase event directly, without going through a shop. No frame is stepped before
    // the checks, so the change must be made while the event is handled.
    Observer::EventDispatcher::Instance().PostEvent(EventID::OnBuyItem, MessageBuyItem{TypeItem::Skills, 4});
    EXPECT_TRUE(Fighter().skillReady);
    EXPECT_EQ(game.SavedInt("currentIdSkill"), 4);
    EXPECT_EQ(Fighter().currentSkill.skillPrefab, "SkillTornado");
    EXPECT_FLOAT_EQ(Display().ic_skill->fillAmount(), 0.0f);
    EXPECT_TRUE(Display().btnSkill->interactable());
    // currentSkill is the new skill by now, so this waits for its cooldown. Nothing left over from
    // the old one may make it unready meanwhile.
    RunGame(Fighter().currentSkill.coolDown);
    EXPECT_TRUE(Fighter().skillReady) << "the old cooldown ended with the change";
    // 2 is also a valid skill id, so a handler that ignored the item type would be caught here.
    Observer::EventDispatcher::Instance().PostEvent(EventID::OnBuyItem, MessageBuyItem{TypeItem::Hair, 2});
    EXPECT_EQ(game.SavedInt("currentIdSkill"), 4) << "other purchases leave the skill";
}

TEST_F(Skills, SkillIdsTheGameDoesNotKnowAreLoggedAndChangeNothing) {
    // 0 and 5 lie just outside the valid ids 1 to 4, the other two further off. Each must be
    // logged once, which gives the count of 4 below.
    for (int id : {0, 5, -1, 99}) {
        SCOPED_TRACE(id);
        Observer::EventDispatcher::Instance().PostEvent(EventID::OnBuyItem,
                                                        MessageBuyItem{TypeItem::Skills, id});
        EXPECT_EQ(Fighter().currentIdSkill.Get(), 1);
        EXPECT_EQ(Fighter().currentSkill.skillPrefab, "SkillGroundSlam");
    }
    EXPECT_EQ(game.log().Count("is not a skill of the game"), 4);
}

TEST_F(Skills, ASavedSkillIdTheGameDoesNotKnowStartsTheHeroWithTheFirstSkill) {
    // Written straight to the saved value, past ChangeSkill, so that the bad id is met only when
    // the restarted game loads it.
    Fighter().currentIdSkill = 42;
    game.Restart();
    game.Step(5.5f);
    game.world().MakeCurrent();
    // The player is fetched anew, as hero was set before the restart and Fighter() would still go
    // through it.
    PlayerManager* reborn = GameManager::i->player;
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(reborn->playerCombatManager->currentIdSkill.Get(), 1);
    EXPECT_EQ(reborn->playerCombatManager->currentSkill.skillPrefab, "SkillGroundSlam");
    EXPECT_TRUE(game.log().Contains("saved \"currentIdSkill\" is 42"));
}

TEST_F(Skills, ACastCutShortByAKnockDownEndsTheSkillWithoutEffectButTheManaStaysSpent) {
    Mode(CurrentMiniGame::IO);
    Fighter().ChangeSkill(3);
    HeroStats().manaCurrent = 100;
    const double damage = HeroStats().damageTotal;
    Fighter().UseSkill();
    // Three frames are enough to enter the cast state but not to reach its effect, which is the
    // gap this test needs.
    game.StepFrames(3);
    ASSERT_EQ(State(hero), "Skill3");
    // A blow does not end the buff, but a knock-down before its trigger leaves the cast for good.
    Fighter().TakeDamage(1, Vector3(0, 0, -1), dummy, true);
    ASSERT_TRUE(Fighter().stunned);
    // Time for the hero to get up, after which no part of the skill may still be set.
    RunGame(4.0);
    EXPECT_FALSE(Fighter().stunned);
    EXPECT_FALSE(hero->isUsingSkill) << "the skill ended with its cast";
    EXPECT_FALSE(Fighter().invincibility);
    EXPECT_TRUE(Fighter().skillReady) << "it never took effect, so no cooldown";
    EXPECT_DOUBLE_EQ(HeroStats().damageTotal, damage);
    // Mana is taken when the skill is used, not when it takes effect, so a cast cut short is still
    // paid for.
    EXPECT_DOUBLE_EQ(HeroStats().manaCurrent, 100 - Fighter().currentSkill.manaCost);
    // Refilled so that the second use cannot be refused for lack of mana.
    HeroStats().manaCurrent = 100;
    Fighter().UseSkill();
    EXPECT_TRUE(hero->isUsingSkill) << "and the skill can be used again";
}

TEST_F(Skills, TheButtonStartsTheSkillAndTheDisplayShowsItsCooldownGlowAndAffordability) {
    Mode(CurrentMiniGame::IO);
    UIController::i->uIMinigame->SetActive(true);
    Fighter().ChangeSkill(2);
    HeroStats().manaCurrent = 100;
    game.StepFrames(1);
    EXPECT_TRUE(Display().fireEff->activeSelf()) << "ready and affordable";
    EXPECT_FLOAT_EQ(Fighter().skillBtn->color.a, 1.0f);
    // Goes through the real button, so its link to the skill is tested as well.
    ASSERT_TRUE(game.Tap(kSkillButton));
    game.StepFrames(30);
    EXPECT_FALSE(Fighter().skillReady);
    EXPECT_FLOAT_EQ(Display().ic_skill->fillAmount(), 1.0f);
    EXPECT_FALSE(Display().btnSkill->interactable());
    EXPECT_FALSE(Display().fireEff->activeSelf());
    // The cover starts full at 1 and should be half gone midway. The tolerance allows for the
    // frames already run: with a 10 second cooldown, 0.05 would be half a second.
    RunGame(Fighter().currentSkill.timeCast + Fighter().currentSkill.coolDown / 2);
    EXPECT_NEAR(Display().ic_skill->fillAmount(), 0.5f, 0.05f) << "the cover shrinks with the cooldown";
    RunGame(Fighter().currentSkill.coolDown / 2 + 0.1);
    EXPECT_TRUE(Fighter().skillReady);
    EXPECT_TRUE(Display().btnSkill->interactable());
    HeroStats().manaCurrent = Fighter().currentSkill.manaCost - 1;
    // The display follows the mana only once a frame has run, so the step must come between the
    // change and the checks.
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(Fighter().skillBtn->color.a, 0.25f) << "too little mana dims the button";
    EXPECT_FALSE(Display().fireEff->activeSelf());
}

}  // namespace
