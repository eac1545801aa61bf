// The character core on the sparring ground: blows, knock-downs, death and revival, the killer's reward,
// the io arena's regeneration, and bad numbers from callers and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/CharacterCanvas.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterLocomotionManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/spar/SparringGround.h"
#include "content/spar/SparringPartner.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/glow/Dissovling.h"
#include "tests/game/fight/SparFixture.h"

namespace {

// NaN makes every ordered comparison false, so a plain check such as "below zero" lets it through;
// the tests feed it in to see that it is caught.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The floating damage numbers up now (the effect manager's pooled "DameText" objects).
std::vector<WorldText*> DamageNumbers(World& world) {
    std::vector<WorldText*> numbers;
    for (WorldText* text : world.FindObjectsOfType<WorldText>()) {
        // The name is on the parent of the text, not on the text itself. Matching the prefix
        // accepts whatever follows "DameText", and a text without a parent is skipped.
        const Transform* root = text->transform()->parent();
        if (root && root->name().starts_with("DameText")) numbers.push_back(text);
    }
    return numbers;
}

// Sets up two sparring partners, dummy as the usual victim and other as the usual attacker, with
// the hero sent away so that it takes no part unless a test passes it in.
class CombatCore : public SparFixture {
protected:
    // The base set-up has to run first, because the next lines already use dummy.
    void SetUp() override {
        SparFixture::SetUp();
        SendHeroAway();
        // With this value the dummy stays dead until a test calls Revive; the first test depends
        // on that over several seconds.
        dummy->reviveAfter = -1.0f;
        // 300 units along +z from the dummy's post and turned by 180 degrees, so it faces back
        // towards the dummy.
        other = AddFighter(SparringGround::kDummyPost + Vector3(0, 0, 300), 180.0f);
        // A fatal failure here keeps the test body from running with a null attacker.
        ASSERT_NE(other, nullptr);
    }
    void Mode(CurrentMiniGame mode) { GameManager::i->ChangeMiniGame(mode); }
    // The push of a blow from `from` onto `to`.
    static Vector3 Push(CharacterManager* from, CharacterManager* to) {
        // Not normalised: with both at their posts, a blow from other onto dummy gives (0, 0,
        // -300).
        return to->transform()->position() - from->transform()->position();
    }
    static Rigidbody* Spine(CharacterManager* c) { return Ragdoll(c)->spine.get(); }
    // How far the body has dissolved: the least of its meshes (0 solid .. 1 gone).
    static float Fade(CharacterManager* c) {
        // Returns -1 when there is no dissolve or it has no meshes, a value no real fade can have.
        const Dissovling* fade = c->characterSkin ? c->characterSkin->dissovling : nullptr;
        if (!fade || fade->skinnedMesh.empty()) return -1.0f;
        // Taking the least makes the slowest mesh decide: meshes at 1.0 and 0.4 give 0.4, so 1
        // means that all those read are gone. Meshes without an object or a material are passed
        // over.
        float least = 1.0f;
        for (const auto& mesh : fade->skinnedMesh)
            if (const SkinnedMeshRenderer* m = mesh.get(); m && m->sharedMaterial())
                least = std::min(least, m->sharedMaterial()->GetFloat("_DissolveAmount"));
        return least;
    }

    SparringPartner* other = nullptr;
};

TEST_F(CombatCore, AHundredAtAHundredKillsThrowsTheRagdollRewardsTheKillerAndTheBarShowsNothingLeft) {
    Mode(CurrentMiniGame::IO);
    SetHp(dummy, 100, 100);
    SetHp(other, 50, 100);
    const Vector3 spineBefore = Spine(dummy)->transform()->position();

    // Exactly as much damage as there are hit points, the edge at which a blow kills. It is not a
    // knock-down blow, so the ragdoll that follows comes from the death.
    Combat(dummy).TakeDamage(100, Push(other, dummy), other, false);
    // Taken before another frame runs, so the later times count from the blow itself.
    const double diedAt = Time::time();
    EXPECT_TRUE(Combat(dummy).isDead);
    EXPECT_DOUBLE_EQ(Stats(dummy).baseStats.hpCurrent, 0.0);
    EXPECT_TRUE(Ragdoll(dummy)->isOn);
    EXPECT_FALSE(Spine(dummy)->isKinematic);
    EXPECT_FALSE(dummy->anim->enabled());
    EXPECT_FALSE(dummy->characterController->enabled());
    // A tenth of the killer's maximum of 100 on top of its 50.
    EXPECT_NEAR(Stats(other).baseStats.hpCurrent, 60.0, 1e-5) << "the killer heals a tenth in the io arena";
    EXPECT_EQ(Combat(dummy).lastCharAttack.get(), other);

    // Gives the bar time to catch up with the stats and the body time to fly.
    Run(1.0f);
    CharacterCanvas* bar = Stats(dummy).characterCanvas;
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the dead have no bar";
    EXPECT_EQ(bar->hpText->text, "0/100");
    EXPECT_FLOAT_EQ(bar->fillHp->fillAmount(), 0.0f);
    EXPECT_GT(Vector3::Distance(Spine(dummy)->transform()->position(), spineBefore), 30.0f) << "thrown";
    // The body fades for 4 s and is hidden only once the fade is complete, never cut off half way.
    double hiddenAfter = -1.0;
    // Overwritten in each frame in which the body is still shown, so after the loop it holds the
    // fade of the last visible frame.
    float lastShownFade = 0.0f;
    // Ends after 480 frames at the latest; if the body is still shown then, hiddenAfter stays at
    // -1 and the lower limit below fails.
    for (int frame = 0; frame < 60 * 8 && hiddenAfter < 0.0; ++frame) {
        if (Ragdoll(dummy)->followPos->gameObject()->activeSelf())
            lastShownFade = Fade(dummy);
        else
            hiddenAfter = Time::time() - diedAt;
        game.StepFrames(1);
    }
    EXPECT_GE(hiddenAfter, Dissovling::kDissolveSeconds - 0.05) << "the body is hidden once it has dissolved";
    EXPECT_LE(hiddenAfter, Dissovling::kDissolveSeconds + 0.1);
    EXPECT_NEAR(lastShownFade, 1.0f, 1e-4f) << "the dissolve ran to its end while the body was still shown";
    EXPECT_TRUE(Combat(dummy).isDead) << "only Revive brings it back";

    // Adds the maximum to the 0 left by the death, so the dummy is revived with full hit points
    // and the bar can read 100/100 at the end.
    Stats(dummy).HealthValueChange(Stats(dummy).baseStats.hpMax);
    Combat(dummy).Revive();
    EXPECT_FALSE(Combat(dummy).isDead);
    EXPECT_FALSE(Ragdoll(dummy)->isOn);
    EXPECT_TRUE(Ragdoll(dummy)->followPos->gameObject()->activeSelf());
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(dummy->characterController->enabled());
    // The attacker is forgotten on revival, so a later death cannot be credited to someone from
    // the previous life.
    EXPECT_EQ(Combat(dummy).lastCharAttack.get(), nullptr);
    Run(0.2f);
    EXPECT_EQ(State(dummy), "Revive");
    Run(1.5f);
    EXPECT_EQ(bar->hpText->text, "100/100");
}

TEST_F(CombatCore, AKnockedDownBodyLandsAndLiesStillOnTheGroundBeforeItStandsUp) {
    Mode(CurrentMiniGame::IO);
    SetHp(dummy, 100, 100);
    const float ground = dummy->transform()->position().y;
    // Ten of 100 hit points: the body falls because the blow knocks down, not because it dies.
    Combat(dummy).TakeDamage(10, Push(other, dummy), other, true);
    ASSERT_TRUE(Ragdoll(dummy)->isOn);
    Run(1.8f);  // the stand-up waits 2 s
    ASSERT_TRUE(Ragdoll(dummy)->isOn);
    int bones = 0;
    for (const Ref<Rigidbody>& rb : Ragdoll(dummy)->allRb) {
        // The list also holds the fighter's own root body, which is not a bone and would distort
        // the count and the heights.
        if (!rb || rb.get() == Ragdoll(dummy)->_rigidbody) continue;
        ++bones;
        // Measured from the root's height before the blow, since the fall may move the root.
        const float height = rb->transform()->position().y - ground;
        EXPECT_GT(height, -5.0f) << rb->name() << " sank into the ground";
        EXPECT_LT(height, 45.0f) << rb->name() << " is not lying on the ground";
        EXPECT_LT(rb->velocity().magnitude(), 80.0f) << rb->name() << " is still moving";
    }
    // Without the count, an empty list would pass every check in the loop.
    EXPECT_EQ(bones, 11);
}

TEST_F(CombatCore, AThrownBodyKeepsItsLimbsJoinedThroughTheFall) {
    Mode(CurrentMiniGame::IO);
    struct Case {
        const char* name;
        double damage;  // 100 kills, 10 knocks down
    };
    const Case cases[] = {{"killed", 100}, {"knocked down", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position of the case in the array sets x, 0 for the first and 300 for the second, so
        // the second victim does not land on the first.
        SparringPartner* victim = AddFighter({300.0f * static_cast<float>(&c - cases), 0, -300}, 0.0f);
        SetHp(victim, 100, 100);
        // Where each joined bone sits in the frame of the body it is joined to, as posed when it falls.
        struct Joined {
            Transform* bone;
            Transform* above;
            Vector3 at;
        };
        // Has to be filled before the blow, while the bones still hold the pose that the joints
        // are meant to keep.
        std::vector<Joined> joined;
        for (CharacterJoint* joint : victim->GetComponentsInChildren<CharacterJoint>(true))
            if (Rigidbody* above = joint->connectedBody.get())
                joined.push_back({joint->transform(), above->transform(),
                                  above->transform()->InverseTransformPoint(joint->transform()->position())});
        // Eleven bones joined into one tree need ten joints.
        ASSERT_EQ(joined.size(), 10u);
        Combat(victim).TakeDamage(c.damage, Push(other, victim), other, true);
        ASSERT_TRUE(Ragdoll(victim)->isOn);
        float widest = 0.0f, sum = 0.0f;
        int samples = 0;
        // 110 frames are about 1.8 seconds, which ends the sampling before the knocked-down victim
        // begins to stand up after its 2 second wait.
        for (int frame = 0; frame < 110; ++frame) {
            game.StepFrames(1);
            for (const Joined& j : joined) {
                // Carries the stored point along with the upper body to where the bone would be if
                // the joint gave nothing; the distance to the real bone is the stretch.
                const float gap = Vector3::Distance(j.above->TransformPoint(j.at), j.bone->position());
                widest = std::max(widest, gap);
                sum += gap;
                ++samples;
            }
        }
        // Two limits for two faults: the average over 1100 samples catches joints that are loose
        // throughout, the maximum catches one limb that tears away for a moment.
        EXPECT_LT(sum / static_cast<float>(samples), 1.2f) << "the joints give too much on average";
        EXPECT_LT(widest, 10.0f) << "a limb came apart from the body";
    }
}

TEST_F(CombatCore, AFallenBodyAtRestSleepsWhereItLiesUntilAPushWakesIt) {
    Mode(CurrentMiniGame::IO);
    SetHp(dummy, 100, 100);
    const float ground = dummy->transform()->position().y;
    Combat(dummy).TakeDamage(100, Push(other, dummy), other, true);
    ASSERT_TRUE(Combat(dummy).isDead);
    std::vector<Rigidbody*> bones;
    for (const Ref<Rigidbody>& rb : Ragdoll(dummy)->allRb)
        if (rb && rb.get() != Ragdoll(dummy)->_rigidbody) bones.push_back(rb.get());
    ASSERT_EQ(bones.size(), 11u);
    // Both lambdas read the bones anew at each call, so they can be used before, during and after
    // the rest.
    auto allAsleep = [&] {
        return std::all_of(bones.begin(), bones.end(), [](Rigidbody* b) { return b->IsSleeping(); });
    };
    auto poses = [&] {
        std::vector<Vector3> at;
        for (Rigidbody* b : bones)
            at.push_back(b->transform()->position());
        return at;
    };
    const double diedAt = Time::time();
    double asleepAfter = -1.0;
    bool asleepInFlight = false;
    // The body is hidden once it has dissolved; it must be asleep well before.
    while (Time::time() - diedAt < Dissovling::kDissolveSeconds - 0.6 && asleepAfter < 0.0) {
        game.StepFrames(1);
        // In the first half second the body is still in the air, so sleep found then means it was
        // frozen in mid-fall. The loop ends at that frame too, but the flag keeps the reason.
        if (Time::time() - diedAt < 0.5 && allAsleep()) asleepInFlight = true;
        if (allAsleep()) asleepAfter = Time::time() - diedAt;
    }
    EXPECT_FALSE(asleepInFlight) << "put to sleep while still falling";
    ASSERT_GT(asleepAfter, 0.0) << "the body never came to rest";
    const std::vector<Vector3> lying = poses();
    for (size_t i = 0; i < bones.size(); ++i) {
        const float height = lying[i].y - ground;
        EXPECT_GT(height, -5.0f) << bones[i]->name() << " sank into the ground";
        EXPECT_LT(height, 45.0f) << bones[i]->name() << " is not lying on the ground";
    }
    // Even after the latest possible rest, 3.4 seconds into a 4 second dissolve, this wait ends at
    // 3.7, so the body must still be shown.
    Run(0.3f);
    EXPECT_TRUE(allAsleep());
    const std::vector<Vector3> later = poses();
    for (size_t i = 0; i < bones.size(); ++i)
        EXPECT_LT(Vector3::Distance(lying[i], later[i]), 0.01f) << bones[i]->name() << " moved while asleep";
    EXPECT_TRUE(Ragdoll(dummy)->followPos->gameObject()->activeSelf()) << "still shown while it lies";

    // A push wakes the whole body, which moves again.
    const Vector3 spineAtRest = Spine(dummy)->transform()->position();
    // Scaled by the mass so that it cancels out: the spine gains the same speed however heavy it
    // is.
    Ragdoll(dummy)->PushSpine(Vector3(0, 400, 300) * Spine(dummy)->mass);
    game.StepFrames(2);
    // The push acts on the spine alone, yet each bone has to wake; a sleeping limb would hold back
    // the rest.
    for (Rigidbody* b : bones)
        EXPECT_FALSE(b->IsSleeping()) << b->name();
    EXPECT_GT(Vector3::Distance(Spine(dummy)->transform()->position(), spineAtRest), 1.0f)
        << "the push moved it";
}

TEST_F(CombatCore, AKnockedDownFighterShrugsOffBlowsButTheDeathZoneKillsItAndCreditsItsLastAttacker) {
    Mode(CurrentMiniGame::IO);
    SetHp(dummy, 100, 100);
    SetHp(other, 50, 100);
    Combat(dummy).TakeDamage(10, Push(other, dummy), other, true);
    EXPECT_TRUE(Combat(dummy).stunned);
    EXPECT_TRUE(Ragdoll(dummy)->isOn);
    Run(0.5f);
    // Neither a light blow nor a knock-down blow of 500, more than enough to kill, may change the
    // 90 hit points left by the first one.
    Combat(dummy).TakeDamage(50, Push(other, dummy), other, false);
    Combat(dummy).TakeDamage(500, Push(other, dummy), other, true);
    EXPECT_DOUBLE_EQ(Stats(dummy).baseStats.hpCurrent, 90.0) << "a knocked-down fighter loses nothing";
    EXPECT_FALSE(Combat(dummy).isDead);

    // A trigger tagged "Dead" stands in for the arena's death zone. It has to kill through the
    // same stunned state that has just turned blows away.
    GameObject* zone = game.world().CreateGameObject("DeathZone");
    zone->SetTag("Dead");
    zone->transform()->SetPosition(dummy->transform()->position());
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Reaches 300 units to each side of the root, so the body is inside even after being thrown
    // some way from it.
    box->size = Vector3(600, 600, 600);
    Run(0.2f);
    EXPECT_TRUE(Combat(dummy).isDead);
    EXPECT_DOUBLE_EQ(Stats(dummy).baseStats.hpCurrent, 0.0);
    // The zone has no attacker of its own, so the reward goes to the one remembered from the
    // knock-down: 50 plus a tenth of 100.
    EXPECT_NEAR(Stats(other).baseStats.hpCurrent, 60.0, 1e-5) << "the death zone credits the last attacker";
}

// Hyper armor takes away the knock-down and the hurt state but not the damage. A knock-down blow
// that it absorbs also earns the power of a light one, 2.5 instead of 10.
TEST_F(CombatCore, KnockDownsAndHyperArmor) {
    struct Case {
        const char* name;
        bool hyperArmor;
        bool isKnockBack;
        bool stunned;      // and the ragdoll on
        double power;      // share of powerMax gained
        const char* hurt;  // the state a frame later ("" for none)
    };
    const Case cases[] = {
        {"light blow", false, false, false, 2.5, "DamageBack"},
        {"knock-down blow", false, true, true, 10.0, ""},
        {"power punch on hyper armor", true, true, false, 2.5, ""},
        {"light blow on hyper armor", true, false, false, 2.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Places the victims at x -600, -300, 0 and 300, so that one on the ground does not touch
        // the next.
        SparringPartner* victim =
            AddFighter({-600.0f + 300.0f * static_cast<float>(&c - cases), 0, -300}, 0.0f);
        Combat(victim).hyperArmor = c.hyperArmor;
        // Starting from zero, the power read after the blow is exactly the share gained.
        Stats(victim).baseStats.powerCurrent = 0;
        // From straight ahead of it: a push along its back.
        Combat(victim).TakeDamage(5, Vector3(0, 0, -1), other, c.isKnockBack);
        EXPECT_EQ(Combat(victim).stunned, c.stunned);
        EXPECT_EQ(Ragdoll(victim)->isOn, c.stunned);
        // The same in all four cases: the full 5 points are lost with or without hyper armor.
        EXPECT_DOUBLE_EQ(Stats(victim).baseStats.hpCurrent, Stats(victim).baseStats.hpMax - 5);
        EXPECT_DOUBLE_EQ(Stats(victim).baseStats.powerCurrent, c.power);
        // The animation graph changes state as frames run, so the hurt state cannot be read
        // straight after the blow.
        game.StepFrames(2);
        // An empty name means that neither hurt state may appear, whatever other state the victim
        // is in.
        if (*c.hurt) {
            EXPECT_EQ(State(victim), c.hurt);
        } else {
            EXPECT_NE(State(victim), "Damage");
            EXPECT_NE(State(victim), "DamageBack");
        }
    }
}

TEST_F(CombatCore, ABlowFromTheFrontThrowsTheBodyBackAndOneFromBehindOrTheSideBendsItForward) {
    struct Case {
        Vector3 push;  // the victim faces +z
        const char* state;
    };
    // The two slanted pushes close in on the limit: about 37 degrees off straight back still
    // counts as a blow from the front, about 64 degrees does not.
    const Case cases[] = {
        {{0, 0, -1}, "DamageBack"},
        {{0, 0, 1}, "Damage"},
        {{1, 0, 0}, "Damage"},
        {{-1, 0, 0}, "Damage"},
        {{0.6f, 0, -0.8f}, "DamageBack"},
        {{0.9f, 0, -0.44f}, "Damage"},
        {{0, -5, -1}, "DamageBack"},  // the vertical part of the push does not count
    };
    SparringPartner* victim = AddFighter({-600, 0, -400}, 0.0f);
    // One victim takes all the blows, so it needs hit points enough that none of them comes near
    // killing it.
    Stats(victim).baseStats.hpCurrent = Stats(victim).baseStats.hpMax = 1e6;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.push.x << ", " << c.push.y << ", " << c.push.z);
        // Lengthening the push leaves its direction, and so the expected state, unchanged.
        Combat(victim).TakeDamage(1, c.push * 80.0f, other, false);
        game.StepFrames(2);
        EXPECT_EQ(State(victim), c.state);
        // Lets the hurt state play out, or the next case could read the state left by this one.
        Run(0.8f);
    }
}

TEST_F(CombatCore, AKnockedDownFighterStandsUpAfterTheWaitsOnTheGroundOrOnceItsTimeoutRunsInTheAir) {
    struct Case {
        const char* name;
        bool grounded;
        double standsUpAfter;  // seconds of game time from the blow
    };
    for (const Case& c : {Case{"grounded", true, 2.5}, Case{"never grounded, still moving", false, 7.5}}) {
        SCOPED_TRACE(c.name);
        SparringPartner* victim = AddFighter({c.grounded ? -500.0f : 500.0f, 0, -600}, 0.0f);
        // With no layer to hit, the ground check cannot succeed, so the victim counts as airborne
        // although it lies on the floor.
        if (!c.grounded) victim->characterLocomotionManager->groundLayer = LayerMask::Nothing();
        Rigidbody* hips = Ragdoll(victim)->followPos->GetComponent<Rigidbody>();
        ASSERT_NE(hips, nullptr);
        StateLog log(victim);
        const double blow = Time::time();
        Combat(victim).TakeDamage(1, Vector3(0, 0, -1), other, true);
        // Runs until either way of standing up has been seen, for at most 9 seconds, which leaves
        // room beyond the longer expected wait of 7.5. FirstTime is negative for a state not yet
        // seen.
        for (int frame = 0;
             frame < 60 * 9 && log.FirstTime("StandUpFaceDown") < 0 && log.FirstTime("StandUpFaceUp") < 0;
             ++frame) {
            // Airborne and sliding along: the body never settles.
            if (!c.grounded && Ragdoll(victim)->isOn) hips->SetVelocity(Vector3(120, 0, 0));
            game.StepFrames(1);
            log.Sample();
        }
        // The loop stops as soon as one state is seen, so the other time is still negative and the
        // larger one is the real one.
        const double up = std::max(log.FirstTime("StandUpFaceDown"), log.FirstTime("StandUpFaceUp"));
        ASSERT_GE(up, 0.0) << "never stood up";
        EXPECT_NEAR(up - blow, c.standsUpAfter, 0.05);
        EXPECT_FALSE(Ragdoll(victim)->isOn);
        EXPECT_TRUE(victim->anim->enabled());
        // The ragdoll is off and the animator runs again, but the stun lasts through the stand-up
        // animation, so the fighter is not yet free to act.
        EXPECT_TRUE(Combat(victim).stunned) << "until the graph reaches None";
        Run(1.5f);
        EXPECT_FALSE(Combat(victim).stunned);
        EXPECT_FALSE(victim->isPerformingAction);
    }
}

TEST_F(CombatCore, TheBattleRoyaleKillerGainsTheVictimsSharesKeepingItsFillThenHealsAFifth) {
    Mode(CurrentMiniGame::BattleRoyale);
    SetHp(dummy, 1000, 1000);
    // With the victim's 1000 maximum this share is worth 100 hit points, taking the killer from
    // 500 to 600. The attack share of a half adds 20 to its damage of 10 and 30 to its magic
    // damage of 20.
    dummy->info.percentBonusHPOnKill = 0.1;
    dummy->info.percentBonusAttackOnKill = 0.5;
    BaseStats& v = Stats(dummy).baseStats;
    v.damageTotal = 40;
    v.magicDamageTotal = 60;
    SetHp(other, 300, 500);
    BaseStats& k = Stats(other).baseStats;
    // Base and total start equal and the buffs at zero, so the totals read later consist of the
    // base and the gained share alone.
    k.damageBase = k.damageTotal = 10;
    k.damageBuffAmount = 0;
    k.magicDamageBase = k.magicDamageTotal = 20;
    k.magicDamageBuffAmount = 0;

    Combat(dummy).TakeDamage(1000, Push(other, dummy), other, false);
    EXPECT_DOUBLE_EQ(k.hpMax, 600.0);
    // The fill share is taken in single precision, the fifth is the single-precision 0.2.
    EXPECT_NEAR(k.hpCurrent, 600.0 * static_cast<double>(0.6f) + 600.0 * static_cast<double>(0.2f), 1e-9);
    EXPECT_DOUBLE_EQ(k.damageTotal, 30.0);
    EXPECT_DOUBLE_EQ(k.magicDamageTotal, 50.0);
}

TEST_F(CombatCore, OnlyTheIoArenaRegeneratesAHundredthOfTheMaximumASecond) {
    struct Case {
        CurrentMiniGame mode;
        double after2s;
    };
    for (const Case& c : {Case{CurrentMiniGame::IO, 52}, Case{CurrentMiniGame::BattleRoyale, 50},
                          Case{CurrentMiniGame::Boss, 50}, Case{CurrentMiniGame::slap, 50},
                          Case{CurrentMiniGame::None, 50}}) {
        SCOPED_TRACE(ToString(c.mode));
        Mode(c.mode);
        SetHp(dummy, 50, 100);
        // Resets the regeneration timer, so time left over from the previous mode cannot bring a
        // tick forward.
        Combat(dummy).timeTemp = 0;
        // Just past two seconds: healing comes in whole steps, so two steps of 1 take 50 to 52 and
        // the extra 0.05 adds nothing.
        Run(2.05f);
        EXPECT_NEAR(Stats(dummy).baseStats.hpCurrent, c.after2s, 1e-5);
    }
    Mode(CurrentMiniGame::IO);
    SetHp(dummy, 0, 100);
    // Sets the flag by hand, without a killing blow, so that death alone is what holds back the
    // step due within the next 1.5 seconds.
    Combat(dummy).isDead = true;
    Run(1.5f);
    EXPECT_DOUBLE_EQ(Stats(dummy).baseStats.hpCurrent, 0.0) << "the dead do not regenerate";
}

TEST_F(CombatCore, BlowsAndChangesThatAreNotNumbersAreLoggedAndIgnored) {
    SetHp(dummy, 80, 100);
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything; victim
        // and attacker are passed in.
        void (*apply)(CharacterManager* victim, CharacterManager* attacker);
        const char* log;
    };
    const Case cases[] = {
        {"NaN damage",
         [](CharacterManager* v, CharacterManager* a) {
             Combat(v).TakeDamage(kNaN, {0, 0, 1}, a, true);
         },
         "is not a damage"},
        {"negative damage",
         [](CharacterManager* v, CharacterManager* a) {
             Combat(v).TakeDamage(-30, {0, 0, 1}, a, false);
         },
         "is not a damage"},
        {"infinite damage",
         [](CharacterManager* v, CharacterManager*) {
             Combat(v).TakeDamage(std::numeric_limits<double>::infinity(), {0, 0, 1}, nullptr, true);
         },
         "is not a damage"},
        {"NaN heal", [](CharacterManager* v, CharacterManager*) { Stats(v).HealthValueChange(kNaN); },
         "is not a number"},
        {"NaN hit point buff", [](CharacterManager* v, CharacterManager*) { Stats(v).BuffHP(kNaN); },
         "is not a number"},
        {"NaN mana", [](CharacterManager* v, CharacterManager*) { Stats(v).ManaValueChange(kNaN); },
         "is not a number"},
        {"NaN power", [](CharacterManager* v, CharacterManager*) { Stats(v).PowerValueChange(kNaN); },
         "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be a copy: a reference would show the changed values on both sides of the
        // comparison.
        const BaseStats before = Stats(dummy).baseStats;
        // Several cases share the same log text, so the test counts lines and expects exactly one
        // more.
        const int lines = game.log().Count(c.log);
        c.apply(dummy, other);
        EXPECT_EQ(game.log().Count(c.log), lines + 1);
        const BaseStats& after = Stats(dummy).baseStats;
        EXPECT_DOUBLE_EQ(after.hpCurrent, before.hpCurrent);
        EXPECT_DOUBLE_EQ(after.hpMax, before.hpMax);
        EXPECT_DOUBLE_EQ(after.manaCurrent, before.manaCurrent);
        EXPECT_DOUBLE_EQ(after.powerCurrent, before.powerCurrent);
        // Two of the bad blows ask for a knock-down, so this also shows that they are refused
        // before the stun, not merely stripped of their damage.
        EXPECT_FALSE(Combat(dummy).stunned);
        EXPECT_FALSE(Combat(dummy).isDead);
    }
}

TEST_F(CombatCore, StatsThatAreNotNumbersOrNegativeAreMendedFieldByField) {
    struct Case {
        // A pointer to a member lets one loop spoil and read back a different field in each case.
        double BaseStats::*field;
        double bad;
        double mended;  // a fresh record's default
    };
    // A bad value is replaced by the default, not moved to the nearest allowed one: hit points of
    // -5 become 100, not 0.
    const Case cases[] = {
        {&BaseStats::hpMax, kNaN, 100},
        {&BaseStats::hpCurrent, -5, 100},
        {&BaseStats::damageTotal, kNaN, 0},
        {&BaseStats::magicDamageTotal, -1e300, 0},
        {&BaseStats::manaMax, std::numeric_limits<double>::infinity(), 100},
        {&BaseStats::increasePowerRate, -0.1, 0.1},
    };
    for (const Case& c : cases) {
        CharacterStats& stats = Stats(dummy);
        // A fresh record for each case, so that the field spoiled below is the one bad value
        // CheckStats can find.
        stats.baseStats = BaseStats{};
        stats.baseStats.*c.field = c.bad;
        // False reports that something had to be mended; the second call returns true because the
        // mended value was stored.
        EXPECT_FALSE(stats.CheckStats("a test"));
        EXPECT_DOUBLE_EQ(stats.baseStats.*c.field, c.mended);
        EXPECT_TRUE(stats.CheckStats("a test")) << "mended for good";
    }
    EXPECT_TRUE(game.log().Contains("from a test is not a usable stat"));
}

TEST_F(CombatCore, APushThatIsNotANumberThrowsTheBodyStraightUpAndNothingReachesThePhysicsAsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The blow itself is valid, with 1 point of damage, so it must still knock down; just its
    // direction is unusable.
    Combat(dummy).TakeDamage(1, Vector3(nan, 0, nan), other, true);
    EXPECT_TRUE(Combat(dummy).stunned);
    Run(1.0f);
    // Checks every body, including inactive ones, because joints would pass a NaN on from the
    // spine to the limbs.
    for (Rigidbody* body : dummy->GetComponentsInChildren<Rigidbody>(true)) {
        const Vector3 p = body->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << body->name();
    }
    const Vector3 root = dummy->transform()->position();
    EXPECT_TRUE(std::isfinite(root.x) && std::isfinite(root.z));
}

TEST_F(CombatCore, ARagdollWithoutASpineBodyFallsWithoutThePushAndStandsUpAgain) {
    // Empties the reference to the spine body; the body itself stays in the scene, so the ragdoll
    // can still fall.
    Ragdoll(dummy)->spine.Reset();
    Combat(dummy).TakeDamage(1, Vector3(0, 0, 1), other, true);
    EXPECT_TRUE(game.log().Contains("the ragdoll has no spine body"));
    EXPECT_TRUE(Combat(dummy).stunned);
    // Covers the 2.5 seconds until a grounded fighter starts to stand up and the time the
    // animation then takes.
    Run(4.5f);
    EXPECT_FALSE(Combat(dummy).stunned);
    EXPECT_FALSE(Ragdoll(dummy)->isOn);
}

TEST_F(CombatCore, AVictimBeingRemovedWhenTheBlowLandsIsSkipped) {
    // 90 units in front of the dummy and facing it, close enough for the punch to find a victim.
    SparringPartner* attacker = AddFighter(SparringGround::kDummyPost + Vector3(0, 0, 90), 180.0f);
    SetHp(dummy, 100, 100);
    // The object is marked for removal but still exists until frames run, which is why its stats
    // can be read after the blow.
    game.world().Destroy(dummy->gameObject());
    Combat(attacker).DealDamage("RightHand");
    EXPECT_TRUE(game.log().Contains("is being removed; the blow is skipped"));
    EXPECT_DOUBLE_EQ(Stats(dummy).baseStats.hpCurrent, 100.0);
    // Completes the removal; from here on dummy must not be used, so the check looks it up in the
    // world again.
    game.StepFrames(2);
    EXPECT_EQ(SparringGround::Dummy(game.world()), nullptr);
}

// The hero's blows (punches and skills alike reach TakeDamage) show their damage over the victim, once;
// blows between other fighters, from nobody (the death zone) and blows that are ignored show nothing.
TEST_F(CombatCore, OnlyTheHerosBlowsShowTheirDamageOverTheVictim) {
    struct Case {
        const char* name;
        CharacterManager* by;
        bool knockedDown;
        size_t numbers;
    };
    for (const Case& c :
         {Case{"the hero", hero, false, 1}, Case{"another fighter", other, false, 0},
          Case{"nobody", nullptr, false, 0}, Case{"the hero on a fallen fighter", hero, true, 0}}) {
        SCOPED_TRACE(c.name);
        // A number from the previous case would be counted again, so the wait has to outlast it;
        // the assertion below confirms that none is left.
        Run(2.5f);  // the last case's number gone
        ASSERT_TRUE(DamageNumbers(game.world()).empty());
        SetHp(dummy, 1000, 1000);
        // Setting the flag alone makes TakeDamage ignore the blow without a real fall, so the
        // dummy stays upright for the other cases.
        Combat(dummy).stunned = c.knockedDown;
        // The push is measured from other in every case because the attacker may be null; who gets
        // the credit depends on c.by alone.
        Combat(dummy).TakeDamage(37, Push(other, dummy), c.by, false);
        const std::vector<WorldText*> numbers = DamageNumbers(game.world());
        // Fatal, since the lines below read the first entry and rely on the list having the
        // expected size.
        ASSERT_EQ(numbers.size(), c.numbers);
        if (!numbers.empty()) {
            EXPECT_EQ(numbers[0]->text, "-37");
            const Vector3 at = numbers[0]->transform()->position() - dummy->transform()->position();
            EXPECT_NEAR(at.x, 0.0f, 1.0f);
            EXPECT_NEAR(at.z, 0.0f, 1.0f);
            EXPECT_GT(at.y, 150.0f) << "over the head";
        }
        // Undone by hand, as no stand-up will run to clear it.
        Combat(dummy).stunned = false;
    }
}

}  // namespace
