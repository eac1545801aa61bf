/*
 * Walks agents through a room with one wall and checks where they go, how they brake and what they
 * report about their path. Most tests take a world that already holds a surface, add an agent,
 * hand it a destination or a ready path, step the world, and then read position, velocity and
 * remaining distance. Stepping is what walks an agent along its path, so values read before the
 * first step show the effect of the call alone. The obstacle tests turn this round: they switch
 * agents on and off and watch whether the obstacle counts as part of the crowd.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "NavTestScene.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/runtime/Log.h"

using namespace navtest;

namespace {

// How far the point is from the hub's wall (|x| <= 8, |z| <= 0.5), on the ground plane.
float WallClearance(Vector3 p) {
    // Each axis counts only the part beyond the wall's half extent: (9, 0.2) gives dx = 1, dz = 0
    // and a clearance of 1. A point inside the footprint gives 0, however deep it is.
    const float dx = std::max(std::abs(p.x) - 8.0f, 0.0f), dz = std::max(std::abs(p.z) - 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// GoogleTest builds a new fixture for each test, so no agent is carried over from one to the next.
// The floor is 30 wide around the origin and reaches 15 on each side. WallClearance repeats the
// wall's size, so the two have to change together.
class Agents : public ::testing::Test {
protected:
    Agents() { AddSurface(world, "Hub", Room(0.0f, 30.0f, 8.0f)); }
    World world;
};

TEST_F(Agents, EnablingPlacesTheAgentOnTheNearestWalkablePoint) {
    NavMeshAgent* agent = AddAgent(world, Vector3(3, 4, 40));
    EXPECT_TRUE(agent->isOnNavMesh());
    const Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    // The floor ends at z = 15 and the walkable part stops an agent radius of 0.5 short of that,
    // hence 14.5 for a start at z = 40.
    EXPECT_NEAR(p.z, 14.5f, 0.6f);
    EXPECT_NEAR(p.x, 3.0f, 0.6f);
    EXPECT_FALSE(agent->hasPath());
    // With no path the distance reads exactly 0, just as it might on arrival, so hasPath() is what
    // tells the two apart.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(Agents, ReachesItsDestinationAroundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = AddAgent(world, Vector3(0, 0, -6), 1.5f);
    const Vector3 goal(0, 0, 6);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Status and distance are read before any step: the path is already planned when
    // SetDestination returns.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(agent->remainingDistance(), 12.0f) << "the way round the wall is longer than the straight line";

    float topSpeed = 0.0f;
    // Fifteen simulated seconds. The wall is checked on every step because the end position alone
    // would not show a shortcut through it.
    for (int i = 0; i < 60 * 15; ++i) {
        world.Step(1.0f / 60.0f);
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        const Vector3 p = agent->transform()->position();
        // The limit of 0.3 lies below the radius of 0.5, which leaves the agent room to cut a
        // corner slightly without touching the wall.
        ASSERT_GT(WallClearance(p), 0.3f) << "walked into the wall at step " << i;
    }
    const Vector3 end = agent->transform()->position();
    const float left = FlatDistance(end, goal);
    EXPECT_LE(left, 1.5f + 0.05f);
    EXPECT_GE(left, 1.0f) << "it brakes at its stopping distance rather than walking on to the goal";
    EXPECT_LE(agent->remainingDistance(), 1.5f + 0.05f);
    // Rest means a velocity of exactly zero, not merely a small one. Other tests here rely on that
    // to detect a stop.
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // Bounded on both sides: the agent has to reach its full speed and may not overshoot it by
    // more than 0.2.
    EXPECT_NEAR(topSpeed, agent->speed, 0.2f);
    EXPECT_EQ(NavigationSystem::Of(world).movingAgentCount(), 0) << "an agent at rest leaves the crowd";
    // It stays put.
    world.StepSeconds(1.0f);
    EXPECT_EQ(agent->transform()->position(), end);
    // And it faces the way it came in.
    EXPECT_GT(Vector3::Dot(agent->transform()->forward(), (goal - end).normalized()), 0.5f);
}

// Game code tells arrival by "remainingDistance() <= stoppingDistance"; once the agent has stopped that must
// hold, whatever the stopping distance and radius.
TEST_F(Agents, AnAgentThatHasStoppedReadsAsArrived) {
    struct Case {
        float stoppingDistance, radius;
        Vector3 from, to;
    };
    // A stopping distance of 0 is the strictest row, since the remaining distance then has to read
    // 0 at rest although the body may stand slightly off the goal.
    const Case cases[] = {
        {0.0f, 0.5f, Vector3(-10, 0, -6), Vector3(6, 0, -10)},
        {0.3f, 0.5f, Vector3(-10, 0, -6), Vector3(6, 0, -10)},
        {0.5f, 1.0f, Vector3(0, 0, -6), Vector3(0, 0, 6)},
        {2.0f, 0.4f, Vector3(10, 0, 10), Vector3(-10, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stoppingDistance " + std::to_string(c.stoppingDistance) + ", radius " +
                     std::to_string(c.radius));
        NavMeshAgent* agent = AddAgent(world, c.from, c.stoppingDistance);
        agent->radius = c.radius;
        ASSERT_TRUE(agent->SetDestination(c.to));
        bool stopped = false;
        // The loop ends on the first step with zero velocity. An agent that failed to set off
        // would end it at once too, and the distance checks below would then fail.
        for (int i = 0; i < 60 * 20 && !stopped; ++i) {
            world.Step(1.0f / 60.0f);
            stopped = agent->velocity() == Vector3::zero();
        }
        ASSERT_TRUE(stopped) << "it never came to rest";
        EXPECT_TRUE(agent->hasPath()) << "arriving keeps the path";
        EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
        // The body may rest beyond the stopping distance by 5% of its radius, but at least 0.01.
        // For the first row that is 0 + 0.025 + 0.001 = 0.026. The check on remainingDistance()
        // above has no such slack.
        EXPECT_LE(FlatDistance(agent->transform()->position(), c.to),
                  c.stoppingDistance + std::max(0.01f, c.radius * 0.05f) + 1e-3f);
        // Standing, it keeps reading as arrived.
        world.StepSeconds(0.5f);
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
        // All rows share one world, so each agent is switched off before the next one walks.
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(Agents, AnArrivedAgentMovedOffItsStopWalksBack) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-10, 0, -10), 0.2f);
    const Vector3 goal(-4, 0, -10);
    ASSERT_TRUE(agent->SetDestination(goal));
    world.StepSeconds(6.0f);
    ASSERT_LE(agent->remainingDistance(), agent->stoppingDistance);
    // A nudge shorter than a teleport.
    agent->transform()->SetPosition(agent->transform()->position() + Vector3(1.2f, 0, 0));
    // The agent had stopped near x = -4.2, so the nudge puts it near x = -3, about 1 past the goal
    // and well outside 0.2. No new destination is given: the path kept on arrival has to bring it
    // back.
    world.Step(1.0f / 60.0f);
    EXPECT_GT(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_GT(agent->velocity().magnitude(), 0.0f) << "it heads back to its stop";
    world.StepSeconds(6.0f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_LE(FlatDistance(agent->transform()->position(), goal), 0.2f + 0.05f);
}

TEST_F(Agents, FollowsAGivenPathAndStopsOnRequest) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-12, 0, -12), 0.2f);
    NavMeshPath path;
    ASSERT_TRUE(
        NavMesh::CalculatePath(agent->transform()->position(), Vector3(12, 0, 12), NavMesh::AllAreas, path));
    ASSERT_TRUE(agent->SetPath(path));
    // The destination comes from the path's last corner, not from the point the caller asked
    // CalculatePath for.
    EXPECT_EQ(agent->destination(), path.corners.back());
    world.StepSeconds(1.0f);
    EXPECT_GT(agent->velocity().magnitude(), 1.0f);

    agent->SetIsStopped(true);
    // Stopping is not instant; the agent gets 1.5 seconds to brake before its velocity has to be
    // zero.
    world.StepSeconds(1.5f);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    const Vector3 held = agent->transform()->position();
    world.StepSeconds(0.5f);
    EXPECT_EQ(agent->transform()->position(), held);
    // Unlike ResetPath, stopping keeps the path, so clearing the flag below is enough to go on
    // without a new SetPath.
    EXPECT_TRUE(agent->hasPath());

    agent->SetIsStopped(false);
    world.StepSeconds(15.0f);
    EXPECT_LE(FlatDistance(agent->transform()->position(), Vector3(12, 0, 12)), 0.25f);
}

TEST_F(Agents, ResetPathBrakesAndClearsThePath) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-12, 0, -12));
    ASSERT_TRUE(agent->SetDestination(Vector3(12, 0, -12)));
    world.StepSeconds(1.0f);
    agent->ResetPath();
    // Path and remaining distance are cleared at once, before any step, while the speed is only
    // checked after a second of braking.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // It set out from x = -12 towards x = 12, so a negative x shows that it did not walk on to the
    // old destination.
    EXPECT_LT(agent->transform()->position().x, 0.0f);
}

TEST_F(Agents, ASecondPathEachStepIsTakenUpWithoutStalling) {
    // Bots plan a fresh path to their target on every physics step.
    NavMeshAgent* agent = AddAgent(world, Vector3(-12, 0, 12), 1.0f);
    // 800 steps of 0.02 make 16 seconds. The corners lie about 34 apart, so the agent has to
    // average about 2 units a second. If each new path reset its speed, it would not get there in
    // time.
    for (int i = 0; i < 50 * 16; ++i) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(agent->transform()->position(), Vector3(12, 0, -12),
                                           NavMesh::AllAreas, path));
        agent->SetPath(path);
        world.Step(0.02f);
    }
    EXPECT_LE(FlatDistance(agent->transform()->position(), Vector3(12, 0, -12)), 1.05f);
}

TEST_F(Agents, APathFromAMeshSinceRebuiltIsPlannedAgain) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-12, 0, 12), 0.2f);
    NavMeshPath path;
    ASSERT_TRUE(
        NavMesh::CalculatePath(agent->transform()->position(), Vector3(12, 0, 12), NavMesh::AllAreas, path));
    // The path in hand was made before this build. The geometry is unchanged, so its destination
    // can still be reached and SetPath has to accept it.
    world.FindObjectOfType<NavMeshSurface>()->BuildNavMesh();
    ASSERT_TRUE(agent->SetPath(path));
    world.StepSeconds(10.0f);
    EXPECT_LE(FlatDistance(agent->transform()->position(), Vector3(12, 0, 12)), 0.25f);
}

// A character whose agent sits on a child: every physics step the root takes the agent's pose, the child is
// put back at the root's origin, and a fresh path to the target is handed to the agent.
struct ChasingRoot : Component {
    // Has to be set before the first physics step, as FixedUpdate uses it without a check.
    NavMeshAgent* agent = nullptr;
    Vector3 target;
    // The order matters. With the root at 2 and the child 1 ahead at 3, moving the root to 3
    // carries the child to 4, and clearing its local position brings it back to 3. Clearing first
    // would throw away the distance the agent had just walked. The path is planned last, from the
    // restored position; if planning fails, the agent keeps the path it had.
    void FixedUpdate() override {
        transform()->SetPosition(agent->transform()->position());
        transform()->SetRotation(agent->transform()->rotation());
        agent->transform()->SetLocalPosition(Vector3::zero());
        agent->transform()->SetLocalRotation(Quaternion::identity());
        NavMeshPath path;
        if (NavMesh::CalculatePath(agent->transform()->position(), target, NavMesh::AllAreas, path))
            agent->SetPath(path);
    }
};

TEST_F(Agents, ARootFollowingItsChildAgentReachesTheTarget) {
    GameObject* root = world.CreateGameObject("Bot");
    root->transform()->SetPosition(Vector3(-12, 0, 6));
    GameObject* child = world.CreateGameObject("Agent", root->transform());
    auto* agent = child->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 1.0f;
    auto* chase = root->AddComponent<ChasingRoot>();
    chase->agent = agent;
    // The target lies on the other side of the wall from the start at z = 6.
    chase->target = Vector3(2, 0, -6);
    world.StepSeconds(12.0f);
    EXPECT_LE(FlatDistance(root->transform()->position(), chase->target), 1.05f);
    // Exactly zero: the root has taken over all of the agent's motion and no offset is left
    // between them.
    EXPECT_EQ(agent->transform()->localPosition(), Vector3::zero());
}

TEST_F(Agents, WarpMovesAtOnceAndDropsThePath) {
    NavMeshAgent* agent = AddAgent(world, Vector3(0, 0, -5));
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 5)));
    // The target hangs 3 above the floor, yet the agent has to land on the mesh near y = 0.
    ASSERT_TRUE(agent->Warp(Vector3(10, 3, 10)));
    EXPECT_FALSE(agent->hasPath());
    const Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 0.3f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    world.StepSeconds(0.5f);
    // If the old destination were still in force, the agent would have left this spot during the
    // half second.
    EXPECT_EQ(agent->transform()->position(), p);
}

TEST_F(Agents, AMoveOfTheObjectFromOutsideIsFollowed) {
    // The game teleports characters by moving their objects.
    NavMeshAgent* agent = AddAgent(world, Vector3(-10, 0, -10));
    agent->transform()->SetPosition(Vector3(10, 0, -10));
    // No step lies between the move and this call, so the path has to start from the new place: 5
    // units to walk instead of about 20.6 from the old one.
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, -5)));
    world.StepSeconds(5.0f);
    EXPECT_LE(FlatDistance(agent->transform()->position(), Vector3(10, 0, -5)), 0.6f);
}

TEST_F(Agents, DisablingTakesItOffTheMeshAndEnablingPlacesItAgain) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-10, 0, -10));
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, -10)));
    world.StepSeconds(1.0f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    // A disabled agent refuses a destination.
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 0)));
    EXPECT_EQ(NavigationSystem::Of(world).agentCount(), 0);
    // Moved while disabled and left 2 above the floor: enabling has to place it from where the
    // object is now, and the old path does not come back.
    agent->transform()->SetPosition(Vector3(5, 2, 5));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.15f);
}

TEST(AgentWithoutSurface, WaitsAndIsPlacedWhenASurfaceAppears) {
    World world;
    // Capturing starts before the agent is added, because the warning is logged while it is being
    // added.
    Log::Capture log;
    NavMeshAgent* agent = AddAgent(world, Vector3(1, 5, 1));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains("[navigation] agent 'Agent' found no navigation mesh", LogLevel::Warning));
    EXPECT_FALSE(agent->SetDestination(Vector3(3, 0, 3)));
    AddSurface(world, "Late", Room(0.0f, 10.0f));
    // The agent is neither enabled again nor moved by the test; the new surface and one step are
    // enough to place it.
    world.Step(0.02f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.15f);
}

TEST_F(Agents, AStandingAgentIsNeitherPushedNorAvoided) {
    NavMeshAgent* standing = AddAgent(world, Vector3(-4, 0, -10));
    const Vector3 spot = standing->transform()->position();
    NavMeshAgent* walker = AddAgent(world, Vector3(-12, 0, -10), 0.1f);
    // The straight line along z = -10 from x = -12 to x = 4 runs right over the standing agent at
    // x = -4.
    ASSERT_TRUE(walker->SetDestination(Vector3(4, 0, -10)));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 6; ++i) {
        world.Step(1.0f / 60.0f);
        closest = std::min(closest, FlatDistance(walker->transform()->position(), spot));
    }
    EXPECT_EQ(standing->transform()->position(), spot);
    EXPECT_LT(closest, 0.3f) << "the walker passes straight through where the standing agent is";
}

TEST_F(Agents, MovingAgentsAvoidEachOther) {
    NavMeshAgent* a = AddAgent(world, Vector3(-10, 0, -10), 0.1f);
    NavMeshAgent* b = AddAgent(world, Vector3(10, 0, -10), 0.1f);
    // Both use the same line in opposite directions and would meet near x = 0, so they have to
    // step aside and still arrive.
    ASSERT_TRUE(a->SetDestination(Vector3(10, 0, -10)));
    ASSERT_TRUE(b->SetDestination(Vector3(-10, 0, -10)));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
        world.Step(1.0f / 60.0f);
        closest = std::min(closest, FlatDistance(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GT(closest, 0.8f) << "two radii of 0.5, less a little give";
    EXPECT_LE(FlatDistance(a->transform()->position(), Vector3(10, 0, -10)), 0.3f);
    EXPECT_LE(FlatDistance(b->transform()->position(), Vector3(-10, 0, -10)), 0.3f);
}

TEST_F(Agents, ManyAgentsGrowTheCrowd) {
    std::vector<NavMeshAgent*> all;
    for (int i = 0; i < 80; ++i) {
        // Ten columns and eight rows, 1.5 apart. For i = 37 that is column 7, row 3: start (-2.5,
        // -8.5), destination (2.5, 8.5). The last row starts at z = -2.5, clear of the wall.
        NavMeshAgent* a = AddAgent(world, Vector3(-13.0f + (i % 10) * 1.5f, 0, -13.0f + (i / 10) * 1.5f));
        ASSERT_TRUE(a->SetDestination(Vector3(13.0f - (i % 10) * 1.5f, 0, 13.0f - (i / 10) * 1.5f)));
        all.push_back(a);
    }
    // Counted before any step: getting a destination is what puts an agent into the crowd.
    EXPECT_EQ(NavigationSystem::Of(world).movingAgentCount(), 80);
    world.StepSeconds(0.5f);
    // Every agent has to move, so a crowd that held fewer than 80 would show here.
    for (NavMeshAgent* a : all)
        EXPECT_GT(a->velocity().magnitude(), 0.0f);
}

// An obstacle whose object walks by an agent of its own (the hero's capsule with its walker below it) leaves
// the crowd to that agent; any other agent leaves it in.
TEST_F(Agents, AnObstacleStandsInTheCrowdOnlyWhileNoAgentOfItsOwnIsActive) {
    enum class Where { Own, Child, GrandChild, DisabledChild, InactiveChild, Parent, Elsewhere, None };
    struct Case {
        const char* name;
        Where where;
        bool inCrowd;
    };
    const Case cases[] = {
        {"agent on the obstacle's object", Where::Own, false},
        {"agent on a child", Where::Child, false},
        {"agent two levels below", Where::GrandChild, false},
        {"disabled agent on a child", Where::DisabledChild, true},
        {"agent on an inactive child", Where::InactiveChild, true},
        {"agent on the object's parent", Where::Parent, true},
        {"agent on an unrelated object", Where::Elsewhere, true},
        {"no agent", Where::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so agents and obstacles of earlier rows cannot affect it.
        World w;
        AddSurface(w, "Hub", Room(0.0f, 30.0f, 8.0f));
        GameObject* holder = w.CreateGameObject("Holder");
        GameObject* body = w.CreateGameObject("Body", holder->transform());
        body->transform()->SetPosition(Vector3(5, 0, 5));
        auto* obstacle = body->AddComponent<NavMeshObstacle>();
        // The agent goes to the spot given to the obstacle, so that the place in the hierarchy
        // decides and not the distance. Moving the parent takes the body along with it.
        auto agentOn = [&](GameObject* go) {
            go->transform()->SetPosition(Vector3(5, 0, 5));
            return go->AddComponent<NavMeshAgent>();
        };
        GameObject* child = w.CreateGameObject("Child", body->transform());
        switch (c.where) {
            case Where::Own:
                agentOn(body);
                break;
            case Where::Child:
                agentOn(child);
                break;
            case Where::GrandChild:
                agentOn(w.CreateGameObject("Walker", child->transform()));
                break;
            case Where::DisabledChild:
                // A disabled component and, in the next case, an inactive object are two ways of
                // being off; both leave the obstacle in the crowd.
                agentOn(child)->SetEnabled(false);
                break;
            case Where::InactiveChild:
                agentOn(child);
                child->SetActive(false);
                break;
            case Where::Parent:
                // An agent above the obstacle does not count as its own; only the object itself
                // and those below it do.
                agentOn(holder);
                break;
            case Where::Elsewhere:
                agentOn(w.CreateGameObject("Other"));
                break;
            case Where::None:
                break;
        }
        w.Step(1.0f / 60.0f);
        EXPECT_EQ(obstacle->inCrowd(), c.inCrowd);
    }
}

TEST_F(Agents, AnObstacleLeavesAndRejoinsTheCrowdAsItsOwnAgentIsSwitched) {
    GameObject* body = world.CreateGameObject("Body");
    body->transform()->SetPosition(Vector3(5, 0, 5));
    auto* obstacle = body->AddComponent<NavMeshObstacle>();
    GameObject* walker = world.CreateGameObject("Walker", body->transform());
    walker->transform()->SetPosition(Vector3(5, 0, 5));
    auto* agent = walker->AddComponent<NavMeshAgent>();
    // The first entry enables an agent that is already on; the rest cover switching off, on and
    // off again.
    const bool agentOn[] = {true, false, true, false};
    for (bool on : agentOn) {
        agent->SetEnabled(on);
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(obstacle->inCrowd(), !on) << (on ? "agent enabled" : "agent disabled");
    }
    // Destroyed with its walker, the agent no longer stands for it.
    agent->SetEnabled(true);
    // The loop left the agent off and the obstacle in the crowd. Without switching it on again
    // first, the last check would hold even if destroying the walker did nothing.
    world.Step(1.0f / 60.0f);
    world.Destroy(walker);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(obstacle->inCrowd());
}

TEST_F(Agents, NoMotionWhileTimeIsStopped) {
    NavMeshAgent* agent = AddAgent(world, Vector3(-10, 0, -10));
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, -10)));
    // The destination is set first, so the agent has somewhere to go and only the stopped time
    // holds it.
    world.time.timeScale = 0.0f;
    const Vector3 p = agent->transform()->position();
    world.StepSeconds(1.0f);
    EXPECT_EQ(agent->transform()->position(), p);
}

}  // namespace
