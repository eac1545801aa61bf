/*
 * Checks how trigger enter, stay and exit calls reach the components on both objects of an
 * overlapping pair. The fixture sets a trigger zone over x 2 to 4 and a character at x 0, each
 * with a recorder; a test moves one of them, steps the world and reads the recorded calls. Further
 * components destroy, disable or throw from inside a call, to show what the remaining receivers
 * still get. Components on one object are called in the order they were added, which those tests
 * depend on.
 */
#include <stdexcept>
#include <vector>

#include "platform/runtime/Log.h"

#include "PhysicsFixture.h"

namespace {

// Holds copies of the tag and layer as they were during the call, so a record can still be read
// after the other object has been destroyed.
struct Seen {
    std::string kind;
    std::string otherTag;
    int otherLayer;
};

// Records every trigger call made on its object.
class TriggerRecorder : public Component {
public:
    std::vector<Seen> seen;
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& s : seen)
            n += s.kind == kind;
        return n;
    }
    void OnTriggerEnter(Collider* c) override { seen.push_back({"enter", c->tag(), c->layer()}); }
    void OnTriggerStay(Collider* c) override { seen.push_back({"stay", c->tag(), c->layer()}); }
    void OnTriggerExit(Collider* c) override { seen.push_back({"exit", c->tag(), c->layer()}); }
};

class TriggerTest : public PhysicsFixture {
protected:
    // A death zone on the floor and a walking character beside it.
    void SetUp() override {
        Floor();
        zone = Box("Zone", {3, 1, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zone->gameObject()->SetTag("Dead");
        zoneSeen = zone->gameObject()->AddComponent<TriggerRecorder>();

        hero = Object("Hero", {0, 0.1f, 0}, Layers::Character, "Player");
        cc = hero->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        heroSeen = hero->AddComponent<TriggerRecorder>();
    }
    // Walks the hero along x by `distance` over frames of 0.1 units; stops early once a handler has
    // destroyed the hero, whose controller is then gone.
    void Walk(float distance) {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 3.0 gives 30 frames even
        // if the division comes out slightly below 30.
        const int frames = static_cast<int>(std::abs(distance) / 0.1f + 0.5f);
        for (int i = 0; i < frames && cc; ++i) {
            // The small downward part of the move presses the hero towards the floor while it
            // walks.
            cc->Move({distance > 0 ? 0.1f : -0.1f, -0.05f, 0});
            Step();
        }
    }

    BoxCollider* zone = nullptr;
    TriggerRecorder* zoneSeen = nullptr;
    GameObject* hero = nullptr;
    // Tests false once the controller is destroyed, which is what ends the loop in Walk. The raw
    // pointers beside it give no such sign, so heroSeen must not be read after the hero is gone.
    Ref<CharacterController> cc;
    TriggerRecorder* heroSeen = nullptr;
};

TEST_F(TriggerTest, EnterStayExitReachBothSidesWithTagsAndLayers) {
    Step(2);
    EXPECT_TRUE(zoneSeen->seen.empty());
    Walk(3.0f);  // centre at x 3: inside
    ASSERT_EQ(zoneSeen->Count("enter"), 1);
    ASSERT_EQ(heroSeen->Count("enter"), 1);
    EXPECT_EQ(zoneSeen->seen.front().otherTag, "Player");
    EXPECT_EQ(zoneSeen->seen.front().otherLayer, Layers::Character);
    EXPECT_EQ(heroSeen->seen.front().otherTag, "Dead");
    EXPECT_EQ(heroSeen->seen.front().otherLayer, Layers::Default);

    // Stays already came in while the hero walked through the zone, so only the growth is checked:
    // one call per Step on each side.
    const int staysBefore = heroSeen->Count("stay");
    Step(5);
    EXPECT_EQ(heroSeen->Count("stay"), staysBefore + 5);
    EXPECT_EQ(zoneSeen->Count("stay"), heroSeen->Count("stay"));
    EXPECT_EQ(heroSeen->Count("exit"), 0);

    Walk(3.0f);  // centre at x 6: out
    EXPECT_EQ(zoneSeen->Count("exit"), 1);
    EXPECT_EQ(heroSeen->Count("exit"), 1);
    EXPECT_EQ(zoneSeen->seen.back().kind, "exit");
    EXPECT_EQ(heroSeen->Count("enter"), 1);
}

TEST_F(TriggerTest, FallingRigidbodyIsReportedOnBothSides) {
    // The ball starts above the zone's top at 2 and comes to rest on the floor, still inside, so
    // there is one enter. The hero stays at x 0 and adds none.
    auto* ball = Sphere("Ball", {3, 4, 0}, 0.25f);
    ball->gameObject()->SetTag("Ball");
    ball->gameObject()->AddComponent<Rigidbody>();
    auto* ballSeen = ball->gameObject()->AddComponent<TriggerRecorder>();
    Step(100);
    EXPECT_EQ(ballSeen->Count("enter"), 1);
    EXPECT_EQ(zoneSeen->Count("enter"), 1);
    ASSERT_FALSE(zoneSeen->seen.empty());
    EXPECT_EQ(zoneSeen->seen.front().otherTag, "Ball");
    EXPECT_EQ(ballSeen->seen.front().otherTag, "Dead");
}

TEST_F(TriggerTest, AZoneMovedOntoABodyAsleepOnTheFloorStillEntersAndItsWayOutExits) {
    auto* ball = Sphere("Ball", {-3, 0.25f, 0}, 0.25f);
    auto* body = ball->gameObject()->AddComponent<Rigidbody>();
    auto* ballSeen = ball->gameObject()->AddComponent<TriggerRecorder>();
    Step(5);
    body->Sleep();
    Step(2);
    ASSERT_TRUE(body->IsSleeping());
    // The zone moves while the body sleeps, so the overlap has to be found from the trigger's
    // side.
    zone->transform()->SetPosition({-3, 1, 0});
    Step(2);
    EXPECT_EQ(zoneSeen->Count("enter"), 1);
    EXPECT_EQ(ballSeen->Count("enter"), 1);
    EXPECT_TRUE(body->IsSleeping()) << "a trigger does not wake what it covers";
    zone->transform()->SetPosition({3, 1, 0});
    Step(2);
    EXPECT_EQ(zoneSeen->Count("exit"), 1);
    EXPECT_EQ(ballSeen->Count("exit"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.05f) << "the sleeping body stays on the floor";
}

TEST_F(TriggerTest, LayerMatrixCanKeepCharactersOutOfTriggers) {
    physics.IgnoreLayerCollision(Layers::Character, Layers::Default);
    Walk(3.0f);
    EXPECT_TRUE(heroSeen->seen.empty());
    EXPECT_TRUE(zoneSeen->seen.empty());
    physics.IgnoreLayerCollision(Layers::Character, Layers::Default, false);
    // The hero already stands inside and makes no further move, so lifting the layer rule must be
    // enough for the pair to enter on the next step.
    Step();
    EXPECT_EQ(heroSeen->Count("enter"), 1);
}

TEST_F(TriggerTest, StaticGeometryNeverPairsWithATrigger) {
    // The zone touches the floor and a static pillar, and nothing moves near it.
    Box("Pillar", {3, 1, 0}, {0.5f, 3, 0.5f});
    // Takes the character away from the zone, leaving floor, pillar and trigger. They overlap, yet
    // not even a candidate pair may be formed for them.
    hero->transform()->SetPosition({-10, 0.1f, 0});
    Step(5);
    EXPECT_EQ(physics.BroadphasePairCount(), 0);
    EXPECT_TRUE(zoneSeen->seen.empty());
}

// Destroys the other object and disables a sibling receiver from inside a trigger call.
class Destroyer : public Component {
public:
    Component* sibling = nullptr;
    int calls = 0;
    void OnTriggerEnter(Collider* other) override {
        ++calls;
        // The sibling was added later and has not had its turn for this enter, so disabling it
        // here must stop that call.
        if (sibling) sibling->SetEnabled(false);
        world()->Destroy(other->gameObject());
        // Uses the collider after Destroy was called on its object, so this depends on the object
        // outliving the handler. Disabling it also cancels the enter still due on the hero's side.
        other->SetEnabled(false);
    }
};

// Counts enters into a number the test owns, so the count can be read after its object is gone.
class EnterCounter : public Component {
public:
    explicit EnterCounter(int* enters) : enters(enters) {}
    void OnTriggerEnter(Collider*) override { ++*enters; }

private:
    int* enters;
};

TEST_F(TriggerTest, HandlersMayDestroyAndDisableDuringDispatch) {
    auto* destroyer = zone->gameObject()->AddComponent<Destroyer>();
    auto* late = zone->gameObject()->AddComponent<TriggerRecorder>();
    destroyer->sibling = late;
    int heroEnters = 0;
    hero->AddComponent<EnterCounter>(&heroEnters);
    Ref<GameObject> heroRef(hero);
    Walk(3.0f);
    EXPECT_FALSE(heroRef);
    EXPECT_EQ(destroyer->calls, 1);
    EXPECT_EQ(late->Count("enter"), 0);  // disabled before its turn
    EXPECT_EQ(heroEnters, 0);            // its collider went away before its turn
    Step(5);                             // the hero is gone; no exit, no crash
    EXPECT_EQ(zoneSeen->Count("exit"), 0);
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
    EXPECT_EQ(world.Find("Hero"), nullptr);
}

TEST_F(TriggerTest, DisabledControllerLeavesWithoutEvents) {
    Walk(3.0f);
    ASSERT_EQ(heroSeen->Count("enter"), 1);
    cc->SetEnabled(false);
    Step(3);
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
    // Disabling dropped the pair from the records, so coming back in the same place counts as a
    // fresh enter, not as another stay.
    cc->SetEnabled(true);
    Step();
    EXPECT_EQ(heroSeen->Count("enter"), 2);  // inside again once it is back
}

class Thrower : public Component {
public:
    void OnTriggerEnter(Collider*) override { throw std::runtime_error("bad handler"); }
};

TEST_F(TriggerTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    zone->gameObject()->AddComponent<Thrower>();
    // Added after the thrower on the same object, so it gets its call only if the exception is
    // caught for each receiver separately.
    auto* after = zone->gameObject()->AddComponent<TriggerRecorder>();
    Log::Capture capture;
    Walk(3.0f);
    EXPECT_TRUE(capture.Contains("bad handler"));
    EXPECT_EQ(after->Count("enter"), 1);
    EXPECT_EQ(heroSeen->Count("enter"), 1);
    // The failed call must not upset the pair's state: the next step still brings exactly one
    // stay.
    const int stays = after->Count("stay");
    Step();
    EXPECT_EQ(after->Count("stay"), stays + 1);
}

}  // namespace
