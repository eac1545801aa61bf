// GetComponent remembers its answers; every change of an object's components must show in the next one.
#include <gtest/gtest.h>

#include <utility>

#include "platform/runtime/World.h"

namespace {

// Box and Ball both answer a lookup for Shape, so which of them comes back shows whether list
// order is kept. Marker is related to neither and serves as the type that misses.
struct Shape : Component {};
struct Box : Shape {};
struct Ball : Shape {};
struct Marker : Component {};

TEST(ComponentLookup, AnswersFollowEveryAddAndRemovalAndKeepTheOrderOfTheList) {
    World world;
    GameObject* go = world.CreateGameObject("thing");
    EXPECT_EQ(go->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);

    Ball* ball = go->AddComponent<Ball>();
    EXPECT_EQ(go->GetComponent<Shape>(), ball) << "a miss asked before the add is not kept";
    Box* box = go->AddComponent<Box>();
    EXPECT_EQ(go->GetComponent<Shape>(), ball) << "the first in the list that is one";
    EXPECT_EQ(go->GetComponent<Box>(), box);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(ball->GetComponent<Box>(), box) << "through a sibling";

    // A destroyed component still answers until the end of the frame, then is gone.
    world.Destroy(ball);
    EXPECT_EQ(go->GetComponent<Shape>(), ball);
    world.Step(0.0f);
    // With ball gone the answer has to move on to box, so what was remembered for Shape may not
    // outlive the removal.
    EXPECT_EQ(go->GetComponent<Shape>(), box);
    EXPECT_EQ(go->GetComponent<Ball>(), nullptr);
    world.Destroy(box);
    world.Step(0.0f);
    EXPECT_EQ(go->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(go->GetComponent<Box>(), nullptr);

    // An add from a hook (Awake adds its partner) shows at once.
    struct Needy : Component {
        void Awake() override { partner = gameObject()->AddComponent<Marker>(); }
        Marker* partner = nullptr;
    };
    // Asked right before the add, so a stale null for Marker would be caught below. Awake runs
    // inside AddComponent: partner is already set when it returns.
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    Needy* needy = go->AddComponent<Needy>();
    EXPECT_NE(needy->partner, nullptr);
    EXPECT_EQ(go->GetComponent<Marker>(), needy->partner);
    EXPECT_EQ(needy->transform(), go->transform());
}

template <int N>
struct Tag : Component {};

// Each N makes Tag<N> a separate type, so of the 40 lookups in a round 39 expect null and N = 5
// expects the one component added.
template <int N>
void Ask(GameObject* go, Component* only) {
    // Only Tag<5> is there.
    EXPECT_EQ(go->GetComponent<Tag<N>>(), N == 5 ? only : nullptr) << "Tag " << N;
}

template <int... N>
void AskAll(GameObject* go, Component* only, std::integer_sequence<int, N...>) {
    (Ask<N>(go, only), ...);
}

TEST(ComponentLookup, MoreTypesAskedOfOneObjectThanItRemembersAllAnswerRight) {
    World world;
    GameObject* go = world.CreateGameObject("busy");
    Tag<5>* five = go->AddComponent<Tag<5>>();
    // The first round asks every type once; the later two ask again for types whose answers may
    // have been pushed out meanwhile.
    for (int round = 0; round < 3; ++round)
        AskAll(go, five, std::make_integer_sequence<int, 40>{});
    // The transform is listed ahead of Tag<5>, and both are Components, so the base type finds the
    // transform first.
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
}

struct Clock : WorldSystem {};
struct Weather : WorldSystem {};

TEST(SystemLookup, AMissAskedBeforeTheSystemIsAddedIsNotKept) {
    World world;
    EXPECT_EQ(world.GetSystem<Clock>(), nullptr);
    Clock& clock = world.AddSystem<Clock>();
    EXPECT_EQ(world.GetSystem<Clock>(), &clock);
    EXPECT_EQ(world.GetSystem<Weather>(), nullptr);
    Weather& weather = world.AddSystem<Weather>();
    EXPECT_EQ(world.GetSystem<Weather>(), &weather);
    EXPECT_EQ(world.GetSystem<WorldSystem>(), &clock) << "the first that is one";
}

}  // namespace
