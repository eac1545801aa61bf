/*
 * Exercises objects, components, look-ups, templates, layers, transforms and subjects through
 * small worlds built in each test. Destroy only marks its target, and the removal happens at the
 * end of the next Step, so a test steps the world before it expects an object to be gone. Raw
 * pointers kept by a test dangle after that step, whereas a Ref reads as null. Transform and
 * subject checks need no step, because their effects show at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Subject.h"

namespace {

// The default of 10 lets a test tell an untouched component from one whose hp it has set.
struct Health : Component {
    int hp = 10;
};

TEST(ObjectModel, RefReadsNullAfterDestructionOfObjectOrComponent) {
    World world;
    auto* go = world.CreateGameObject("bot");
    auto* h = go->AddComponent<Health>();
    Ref<GameObject> refGo(go);
    Ref<Health> refH(h);
    // A Ref to the base type made from another Ref must follow the same component and turn null
    // together with it.
    Ref<Component> asBase(refH);
    world.Destroy(h);
    EXPECT_TRUE(refH) << "still there until the end of the frame";
    world.Step(0.016f);
    EXPECT_FALSE(refH);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(refGo);
    // Destroying a component leaves its object alive, so go may still be used here and is
    // destroyed separately below.
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    world.Destroy(go);
    world.Step(0.016f);
    EXPECT_FALSE(refGo);
    EXPECT_TRUE(refGo == nullptr);
}

// Counts its updates, so a component that is skipped or updated twice after a removal shows up as
// a wrong total.
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Removals from the middle, the end and the start, in one frame and in later ones: the survivors keep their
// order and their updates, every later look-up and removal still finds the right object.
TEST(ObjectModel, SurvivorsKeepTheirOrderAndUpdatesThroughRemovalsAnywhere) {
    World world;
    std::vector<GameObject*> all;
    std::vector<Ticker*> tickers;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        all.push_back(world.CreateGameObject(name));
        tickers.push_back(all.back()->AddComponent<Ticker>());
        // Gives every root a child, so removing a root must also take out an object that is not in
        // the root list.
        world.CreateGameObject(std::string(name) + "child", all.back()->transform());
    }
    // Joins the root names in list order, so one string comparison checks both who survived and in
    // what order. Children do not appear in it.
    auto names = [&] {
        std::string out;
        for (GameObject* root : world.RootObjects())
            out += root->name();
        return out;
    };
    world.Step(0.016f);
    // The vectors are never shrunk, so the indices keep their meaning: 1 is B and 4 is E. Entries
    // of destroyed objects dangle and must not be used again.
    world.Destroy(all[1]);
    world.Destroy(all[4]);
    world.Destroy(world.Find("C/Cchild"));
    world.Step(0.016f);
    EXPECT_EQ(names(), "ACDF");
    EXPECT_EQ(world.Find("C/Cchild"), nullptr);
    EXPECT_NE(world.Find("D/Dchild"), nullptr);
    world.Destroy(all[0]);
    world.Step(0.016f);
    EXPECT_EQ(names(), "CDF");
    world.Destroy(all[5]);
    world.Step(0.016f);
    EXPECT_EQ(names(), "CD");
    EXPECT_EQ(world.ObjectCount(), 3u) << "C, D and D's child";
    // Takes the counts after the removals, so the check covers just the next frame: each survivor
    // must gain exactly one tick.
    const int c = tickers[2]->ticks, d = tickers[3]->ticks;
    world.Step(0.016f);
    EXPECT_EQ(tickers[2]->ticks, c + 1);
    EXPECT_EQ(tickers[3]->ticks, d + 1);
    world.Destroy(all[3]);
    world.Step(0.016f);
    EXPECT_EQ(names(), "C");
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(ObjectModel, FindByNamePathTagAndType) {
    World world;
    auto* map = world.CreateGameObject("Map");
    auto* spawn = world.CreateGameObject("Spawn", map->transform());
    world.CreateGameObject("Point", spawn->transform())->SetTag("Respawn");
    // Created before Shown, so a search that failed to skip inactive objects could meet this one
    // first and return hp 10 instead of 3.
    auto* hidden = world.CreateGameObject("Hidden");
    hidden->AddComponent<Health>();
    hidden->SetActive(false);
    world.CreateGameObject("Shown")->AddComponent<Health>()->hp = 3;

    EXPECT_EQ(world.Find("Map/Spawn/Point")->name(), "Point");
    EXPECT_EQ(world.Find("Spawn")->name(), "Spawn");
    // Find passes over inactive objects even when the name matches.
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.FindWithTag("Respawn")->name(), "Point");
    EXPECT_EQ(world.FindObjectOfType<Health>()->hp, 3);
    // Passing true includes inactive objects, so both Hidden and Shown are counted.
    EXPECT_EQ(world.FindObjectsOfType<Health>(true).size(), 2u);
    // The search includes the starting object itself: Map, Spawn and Point make three.
    EXPECT_EQ(map->GetComponentsInChildren<Transform>().size(), 3u);
    EXPECT_EQ(world.Find("Map/Spawn/Point")->transform()->root(), map->transform());
}

TEST(ObjectModel, InstantiateByTemplateName) {
    World world;
    Templates::Register("Coin", [](GameObject& root) {
        root.SetTag("Coin");
        root.AddComponent<Health>()->hp = 1;
    });
    GameObject* coin = world.Instantiate("Coin", Vector3{0, 1, 0}, Quaternion{});
    // Ends the test on null, as the next lines dereference coin.
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_TRUE(coin->CompareTag("Coin"));
    // The capture has to exist before the failing call, or the message would be missed.
    Log::Capture capture;
    EXPECT_EQ(world.Instantiate("Nope", Vector3{}, Quaternion{}), nullptr);
    EXPECT_TRUE(capture.Contains("no template named 'Nope'"));
}

TEST(ObjectModel, LayersByNameAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
    // Sets bits 6 and 8. Layer 7 lies between them and must stay clear, which shows that the mask
    // is a set and not a range.
    LayerMask mask = LayerMask::GetMask({"Ground", "Skin"});
    EXPECT_TRUE(mask.Contains(6));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(7));
    World world;
    auto* parent = world.CreateGameObject("p");
    auto* child = world.CreateGameObject("c", parent->transform());
    // An inactive child must still receive the layer, so the recursion may not skip it.
    child->SetActive(false);
    parent->SetLayerRecursively(3);
    EXPECT_EQ(child->layer(), 3);
}

TEST(ObjectModel, TransformHierarchyKeepsWorldPoseWhenAsked) {
    World world;
    auto* a = world.CreateGameObject("a");
    auto* b = world.CreateGameObject("b");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalEulerAngles({0, 90, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetPosition({10, 0, 5});
    // With true the world pose is kept and the local one is recomputed.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(Vector3::Distance(b->transform()->position(), {10, 0, 5}), 0.0f, 1e-4f);
    // The offset from a is (0, 0, 5). Undoing the 90 degree turn gives (-5, 0, 0), and dividing by
    // the scale of 2 gives -2.5.
    EXPECT_NEAR(Vector3::Distance(b->transform()->localPosition(), {-2.5f, 0, 0}), 0.0f, 1e-4f);
    // Forward of a turned 90 degrees about y points along +x.
    EXPECT_NEAR(Vector3::Distance(a->transform()->forward(), {1, 0, 0}), 0.0f, 1e-5f);
    // A point is scaled, turned and moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12,
    // 0, 0). A direction is only turned, so its length stays 1.
    EXPECT_NEAR(Vector3::Distance(a->transform()->TransformPoint({0, 0, 1}), {12, 0, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(a->transform()->TransformDirection({0, 0, 1}), {1, 0, 0}), 0.0f, 1e-5f);

    auto* c = world.CreateGameObject("c");
    // With false the local pose is kept, so c, at its local origin, lands on a's position.
    c->transform()->SetParent(a->transform(), false);
    EXPECT_NEAR(Vector3::Distance(c->transform()->position(), {10, 0, 0}), 0.0f, 1e-4f);
    c->transform()->SetParent(nullptr);
    a->transform()->SetParent(c->transform());  // fine: c is no longer below a
    c->transform()->SetParent(a->transform());  // a cycle is refused
    EXPECT_EQ(c->transform()->parent(), nullptr);

    c->transform()->SetPosition({0, 0, 0});
    // Looking from the origin towards -z is half a turn about y from the default +z.
    c->transform()->LookAt(Vector3{0, 0, -5});
    EXPECT_NEAR(c->transform()->localEulerAngles().y, 180.0f, 1e-3f);
    c->transform()->SetLocalEulerAngles({0, -90, 0});
    EXPECT_NEAR(c->transform()->localEulerAngles().y, 270.0f, 1e-3f) << "read back in [0, 360)";
}

TEST(ObjectModel, SubjectDeliversInOrderAndSubscriptionsDispose) {
    Subject<int> modes;
    std::vector<int> seen;
    // The subscription object controls how long the callback stays registered, so it has to be
    // kept in a variable.
    Subscription first = modes.Subscribe([&](const int& v) { seen.push_back(v); });
    {
        // Leaving the block destroys this subscription and so unsubscribes it. Value 1 therefore
        // reaches both callbacks and gives 1 and 10, value 2 reaches only the first, and value 3
        // arrives after Dispose and reaches nobody.
        Subscription scoped = modes.Subscribe([&](const int& v) { seen.push_back(v * 10); });
        modes.OnNext(1);
    }
    modes.OnNext(2);
    first.Dispose();
    modes.OnNext(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(modes.SubscriberCount(), 0u);
}

}  // namespace
