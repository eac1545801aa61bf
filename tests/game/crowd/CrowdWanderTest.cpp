/*
 * Runs the gym crowd in a headless game and checks how it moves, rests, hides and keeps clear of
 * the hero and of itself. Most tests take the goers from CrowdFixture, step the game and sample
 * public state such as targetNext, onBreak and the agent after the steps. The last two build their
 * own harness, because they need control over when the crowd is built or what device the game
 * sees. Picks are random, so the tests check ranges and shares over long runs and not exact paths.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>

#include "combat/PlayerManager.h"
#include "content/hub/HubBuilder.h"
#include "core/EventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Template.h"
#include "platform/services/DeviceInfo.h"
#include "tests/game/crowd/CrowdFixture.h"

namespace {

class CrowdWanderTest : public CrowdFixture {
protected:
    // Distance on the floor, with height left out: points apart by (3, 50, 4) are 5 apart.
    static float Flat(Vector3 a, Vector3 b) {
        const Vector3 d = a - b;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Every object below `root`, inactive ones too, is on `layer`.
    static bool AllOnLayer(GameObject* root, int layer) {
        // The first object on another layer ends the search, so one forgotten child is enough to
        // fail the whole tree.
        if (root->layer() != layer) return false;
        for (Transform* child : root->transform()->children())
            if (!AllOnLayer(child->gameObject(), layer)) return false;
        return true;
    }
    // The tests look at layers right after this call without stepping a frame, so listeners have
    // to react within PostEvent itself.
    void PostLayerChange() { Observer::EventDispatcher::Instance().PostEvent(EventID::NpcLayerChange); }
};

TEST_F(CrowdWanderTest, GymGoersWalkToNewPointsOfTheirAreaAndStayOnTheMesh) {
    std::map<CharDecorRunning*, std::set<std::pair<int, int>>> targets;
    std::map<CharDecorRunning*, Vector3> start;
    for (CharDecorRunning* g : goers)
        start[g] = g->transform()->position();
    // 120 samples half a second apart make the 60 s named in the message below.
    for (int sample = 0; sample < 120; ++sample) {
        game.Step(0.5f);
        for (CharDecorRunning* g : goers) {
            const Vector3 at = g->transform()->position();
            NavMeshHit hit;
            // An assert, since the checks that follow mean little for a goer that has left the
            // mesh.
            ASSERT_TRUE(NavMesh::SamplePosition(game.world(), at, hit, 10.0f, NavMesh::AllAreas))
                << g->name() << " left the mesh at " << at.x << ", " << at.z;
            EXPECT_TRUE(g->agent->isOnNavMesh());
            EXPECT_LT(std::abs(at.x), HubBuilder::kHalfSize);
            EXPECT_LT(std::abs(at.z), HubBuilder::kHalfSize);
            // Snapping only moves a pick onto the walkable floor, never far from its area.
            EXPECT_LE(Flat(g->targetNext, g->center->position()), g->range + 60.0f) << g->name();
            // Coordinates are cut to whole units so that the set counts distinct places: x of 12.2
            // and 12.9 are both stored as 12.
            targets[g].insert({static_cast<int>(g->targetNext.x), static_cast<int>(g->targetNext.z)});
        }
    }
    for (CharDecorRunning* g : goers) {
        EXPECT_GE(targets[g].size(), 3u) << g->name() << " kept to too few points in 60 s";
        // Adding both distances covers a goer that happens to be back at its start when the run
        // ends: its next target then still lies elsewhere.
        EXPECT_GT(Flat(g->transform()->position(), start[g]) + Flat(g->targetNext, start[g]), 1.0f);
    }
}

TEST_F(CrowdWanderTest, AboutFourOfFiveArrivalsLeadToABreakOfEightToTenSeconds) {
    std::map<CharDecorRunning*, Vector3> lastTarget;
    std::map<CharDecorRunning*, bool> wasOnBreak;
    std::map<CharDecorRunning*, int> breakFrames;
    for (CharDecorRunning* g : goers) {
        // Taken before counting starts, so a target picked earlier isn't mistaken for an arrival
        // in the first frame.
        lastTarget[g] = g->targetNext;
        wasOnBreak[g] = g->onBreak();
    }
    int breaks = 0, walks = 0, finished = 0;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        game.StepFrames(1);
        for (CharDecorRunning* g : goers) {
            const bool onBreak = g->onBreak();
            // A changed target is the sign of an arrival, as the next point is picked at that
            // moment. Whether the goer is on a break in the same frame decides which of the two
            // counters goes up.
            if (!(g->targetNext == lastTarget[g])) {
                (onBreak ? breaks : walks) += 1;
                lastTarget[g] = g->targetNext;
            }
            if (onBreak) {
                // Counted per goer, because breaks of different goers overlap.
                ++breakFrames[g];
                EXPECT_TRUE(g->agent->isStopped());
                EXPECT_FALSE(g->isMove);
            }
            if (wasOnBreak[g] && !onBreak) {
                // Frames turned into seconds: at 60 frames a second, 540 counted frames are a 9 s
                // break.
                const float seconds = static_cast<float>(breakFrames[g]) * GameHarness::kFrameSeconds;
                // A break that was running when counting began is shorter.
                if (finished++ > 0 || seconds > 7.9f) {
                    // The bounds leave a tenth of a second on either side of 8 to 10 s, because a
                    // break can start or end between two samples.
                    EXPECT_GE(seconds, 7.9f) << g->name();
                    EXPECT_LE(seconds, 10.1f) << g->name();
                }
                // Without the reset, the next break of this goer would be measured as the sum of
                // both.
                breakFrames[g] = 0;
            }
            wasOnBreak[g] = onBreak;
        }
    }
    const int arrivals = breaks + walks;
    // The share needs enough arrivals to mean something. At 60 arrivals and a chance of 0.8 its
    // standard deviation is about 0.05, which is why the limits below are as wide as 0.65 and
    // 0.92.
    ASSERT_GT(arrivals, 60);
    const float share = static_cast<float>(breaks) / static_cast<float>(arrivals);
    EXPECT_GT(share, 0.65f) << breaks << " breaks of " << arrivals;
    EXPECT_LT(share, 0.92f) << breaks << " breaks of " << arrivals;
}

TEST_F(CrowdWanderTest, ABreakCurlsOneDumbbellModelInEachHandThenWalksOn) {
    CharDecorRunning* g = WaitForBreak(30.0f);
    ASSERT_NE(g, nullptr) << "no break in 30 s";
    // Gives the animator time to reach the curl, yet stays well inside the shortest break of about
    // 8 s.
    game.Step(1.5f);
    ASSERT_TRUE(g->onBreak());
    ASSERT_TRUE(g->leftDumbbell && g->rightDumbbell);
    EXPECT_TRUE(g->leftDumbbell->activeSelf());
    EXPECT_TRUE(g->rightDumbbell->activeSelf());
    // Gives the index of the model shown, or -1 unless exactly one is active. With models 0 and 2
    // both on, count is 2 and the result is -1.
    auto shownIndex = [](GameObject* dumbbell) {
        int shown = -1, count = 0;
        const auto& models = dumbbell->transform()->children();
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->gameObject()->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -1;
    };
    // Needed before the comparison of both hands: two dumbbells that show nothing would both give
    // -1 and pass as equal.
    EXPECT_GE(shownIndex(g->leftDumbbell.get()), 0);
    EXPECT_EQ(shownIndex(g->leftDumbbell.get()), shownIndex(g->rightDumbbell.get()));
    EXPECT_TRUE(g->anim->GetCurrentAnimatorStateInfo(0).IsName("Bicep"));
    const Vector3 heldAt = g->transform()->position();
    game.Step(1.0f);
    // A small drift is allowed, since others may still nudge a standing goer.
    EXPECT_LT((g->transform()->position() - heldAt).magnitude(), 1.0f) << "moved during its break";

    // Up to 10 s on top of the 2.5 s already stepped, which is more than the longest break; the
    // loop can't hang if the break never ends.
    for (int frame = 0; frame < 60 * 10 && g->onBreak(); ++frame)
        game.StepFrames(1);
    ASSERT_FALSE(g->onBreak());
    // The dumbbells and the animation get half a second to change back after onBreak turns false.
    game.Step(0.5f);
    EXPECT_FALSE(g->leftDumbbell->activeSelf());
    EXPECT_FALSE(g->rightDumbbell->activeSelf());
    EXPECT_TRUE(g->anim->GetCurrentAnimatorStateInfo(0).IsName("Movement"));
    EXPECT_FALSE(g->agent->isStopped());
}

TEST_F(CrowdWanderTest, ABreakCutShortByHidingEndsWhenShownAgain) {
    CharDecorRunning* g = WaitForBreak(30.0f);
    ASSERT_NE(g, nullptr) << "no break in 30 s";
    game.Step(1.5f);
    crowd->SetActive(false);
    // Longer than the longest break, so the break would have been over by now had the goer stayed
    // visible.
    game.Step(12.0f);
    crowd->SetActive(true);
    game.Step(1.0f);
    EXPECT_TRUE(g->anim->GetCurrentAnimatorStateInfo(0).IsName("Movement"));
    EXPECT_FALSE(g->leftDumbbell->activeSelf());
    EXPECT_FALSE(g->rightDumbbell->activeSelf());
    // Walking on: it reaches its point and picks others.
    const Vector3 target = g->targetNext;
    // A goer stuck in its old break would keep its target, so a new pick within 30 s proves that
    // walking resumed.
    bool picked = false;
    for (int frame = 0; frame < 60 * 30 && !picked; ++frame) {
        game.StepFrames(1);
        picked = !(g->targetNext == target);
    }
    EXPECT_TRUE(picked) << g->name() << " stayed put after its break was cut short";
}

TEST_F(CrowdWanderTest, TheLayerEventHidesTheShownCrowdAndBringsItBack) {
    // Hidden while the event comes: it neither hears it nor changes.
    GameObject* away = goers.back()->gameObject();
    away->SetActive(false);
    PostLayerChange();
    for (CharDecorRunning* g : goers)
        EXPECT_TRUE(
            AllOnLayer(g->gameObject(), g->gameObject() == away ? Layers::Default : Layers::HiddenCrowd))
            << g->name();
    away->SetActive(true);
    // The event flips each listening goer from its own current layer. The one that was away missed
    // the first event, so this second one hides it while the others return to Default.
    PostLayerChange();
    for (CharDecorRunning* g : goers)
        EXPECT_TRUE(
            AllOnLayer(g->gameObject(), g->gameObject() == away ? Layers::HiddenCrowd : Layers::Default))
            << g->name();
    // The layer stays put between events.
    game.Step(2.0f);
    EXPECT_TRUE(AllOnLayer(goers.front()->gameObject(), Layers::Default));
}

TEST_F(CrowdWanderTest, GymGoersNeverBlockTheHero) {
    // One with the body physics a shared character template carries, held still in the hero's way.
    World& world = game.world();
    GameObject* centre = world.Find("Hub/Decorations/Crowd/Area0");
    ASSERT_NE(centre, nullptr);
    const Vector3 at = centre->transform()->position();
    GameObject* goer = CrowdBuilder::Spawn(world, crowd->transform(), at, centre->transform(), 0.0f, 0);
    auto* capsule = goer->AddComponent<CapsuleCollider>();
    capsule->radius = 30.0f;
    capsule->height = 180.0f;
    // Half the height, so the capsule's lower end sits at the goer's feet: it reaches from 0 to
    // 180.
    capsule->center = {0, 90, 0};
    goer->AddComponent<Rigidbody>();
    // The collider and body were added after the spawn, so the crowd gets two frames to switch
    // them off.
    game.StepFrames(2);
    // Inactive children are included, so a collider on a hidden part can't slip through.
    for (Collider* c : crowd->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(c->enabled()) << c->name();
    for (Rigidbody* b : crowd->GetComponentsInChildren<Rigidbody>(true))
        EXPECT_TRUE(b->isKinematic);
    // With both the wandering and the agent off, the goer stays on the hero's line for the whole
    // walk.
    goer->GetComponent<CharDecorRunning>()->SetEnabled(false);
    goer->GetComponent<NavMeshAgent>()->SetEnabled(false);

    auto* hero = world.FindObjectOfType<PlayerManager>();
    ASSERT_NE(hero, nullptr);
    auto* body = hero->GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    // Both layers are tried, because a goer spends time on either and collisions may differ by
    // layer.
    for (int layer : {Layers::Default, Layers::HiddenCrowd}) {
        goer->SetLayerRecursively(layer);
        // The hero starts 150 units short of the goer and walks 30 steps of 10, which ends 150
        // beyond it. A goer that blocked would leave the distance well below 300.
        hero->transform()->SetPosition(goer->transform()->position() - Vector3(150, 0, 0));
        game.StepFrames(2);
        const float from = hero->transform()->position().x;
        for (int step = 0; step < 30; ++step) {
            body->Move({10, 0, 0});
            game.StepFrames(1);
        }
        EXPECT_NEAR(hero->transform()->position().x - from, 300.0f, 5.0f) << "layer " << layer;
    }
}

// Gym-goers steer around each other and around the hero standing in their area: over a minute and a half
// nobody walks through anybody, and nobody stands inside anybody.
TEST_F(CrowdWanderTest, GymGoersKeepOutOfEachOtherAndOfTheHero) {
    World& world = game.world();
    auto* hero = world.FindObjectOfType<PlayerManager>();
    ASSERT_NE(hero, nullptr);
    GameObject* area = world.Find("Hub/Decorations/Crowd/Area0");
    ASSERT_NE(area, nullptr);
    // The hero stands still in the middle of an area, where goers have to walk around him.
    hero->transform()->SetPosition(area->transform()->position());
    auto* obstacle = hero->GetComponent<NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    const float kHeroRadius = obstacle->radius;
    // Start values far above any real ratio, so the first measurement replaces them.
    float closestPair = 1e9f, closestStanding = 1e9f, closestToHero = 1e9f;
    for (int frame = 0; frame < 90 * 60; ++frame) {
        game.StepFrames(1);
        const Vector3 h = hero->transform()->position();
        for (size_t a = 0; a < goers.size(); ++a) {
            NavMeshAgent* first = goers[a]->agent.get();
            const Vector3 pa = goers[a]->transform()->position();
            // Height is left out and the distance is divided by both radii. Two radii of 30 at a
            // distance of 45 give 0.75, a slight overlap that still passes the walking limit of
            // 0.7.
            const float toHero =
                Vector3::Distance({pa.x, 0, pa.z}, {h.x, 0, h.z}) / (first->radius + kHeroRadius);
            closestToHero = std::min(closestToHero, toHero);
            // Starting after a looks at each pair once and never compares a goer with itself: 10
            // goers make 45 pairs.
            for (size_t b = a + 1; b < goers.size(); ++b) {
                NavMeshAgent* second = goers[b]->agent.get();
                const Vector3 pb = goers[b]->transform()->position();
                const float apart =
                    Vector3::Distance({pa.x, 0, pa.z}, {pb.x, 0, pb.z}) / (first->radius + second->radius);
                closestPair = std::min(closestPair, apart);
                // Below 1 unit a second for both counts as standing, which is held to the stricter
                // limit of 0.9.
                if (first->velocity().magnitude() < 1.0f && second->velocity().magnitude() < 1.0f)
                    closestStanding = std::min(closestStanding, apart);
            }
        }
    }
    // Distances in sums of radii: 1 is touching. Walkers may brush past; nobody overlaps at rest.
    EXPECT_GT(closestPair, 0.7f);
    EXPECT_GT(closestStanding, 0.9f);
    EXPECT_GT(closestToHero, 0.7f);
    std::cout << "closest pair " << closestPair << ", standing " << closestStanding << ", to hero "
              << closestToHero << "\n";
}

// Doesn't use CrowdFixture, which would build the crowd directly into the running world and so
// skip the case tested here.
TEST(CrowdSceneBuildTest, ACrowdBuiltWithinASceneBuildWalksOnceTheSceneIsUp) {
    GameHarness game;
    game.Step(5.5f);
    World& world = game.world();
    GameObject* hub = world.Find("Hub");
    ASSERT_NE(hub, nullptr);
    GameObject* crowd = world.Find("Hub/Decorations/Crowd");
    // As the Game scene's build would call it: nothing wakes until the whole build is done.
    if (!crowd)
        world.Instantiate(Template{"TestCrowdScene", [hub, &crowd](GameObject& root) {
                                       crowd = CrowdBuilder::Build(*root.world(), hub);
                                   }});
    ASSERT_NE(crowd, nullptr);
    const auto goers = crowd->GetComponentsInChildren<CharDecorRunning>(true);
    ASSERT_FALSE(goers.empty());
    game.Step(20.0f);
    for (CharDecorRunning* g : goers) {
        EXPECT_TRUE(g->agent->isOnNavMesh()) << g->name();
        // A target still at the zero vector is read as one that was never set.
        EXPECT_FALSE(g->targetNext == Vector3()) << g->name() << " never picked a point";
    }
}

TEST(CrowdLowMemoryTest, ALowMemoryDeviceGoesWithoutTheCrowd) {
    // Set before the harness exists, so the game sees the small memory size from its start.
    DeviceInfo::OverrideSystemMemoryMB(1024);
    {
        GameHarness game;
        game.Step(5.5f);
        World& world = game.world();
        GameObject* crowd = world.Find("Hub/Decorations/Crowd");
        if (!crowd) crowd = CrowdBuilder::Build(world, world.Find("Hub"));
        game.Step(1.0f);
        EXPECT_FALSE(crowd->activeInHierarchy());
        // The argument true includes inactive objects. Without it the hidden crowd would yield an
        // empty list and the loop would check nothing.
        for (CharDecorRunning* g : crowd->GetComponentsInChildren<CharDecorRunning>(true))
            EXPECT_FALSE(g->isActiveAndEnabled());
    }
    // The override outlives this test's harness, so it is lifted here or later tests in the same
    // process would run as on a small device.
    DeviceInfo::OverrideSystemMemoryMB(std::nullopt);
}

}  // namespace
