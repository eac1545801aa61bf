#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/runtime/Log.h"

namespace {

TEST(Lifecycle, AwakeEnableStartThenFrameHooksInOrder) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    auto* go = world.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>(&j);
    r->recordFrames = true;
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, TemplateChildrenExistWhenAwakeRuns) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    int childrenSeenInAwake = -1;
    struct Probe : Component {
        int* seen;
        explicit Probe(int* s) : seen(s) {}
        void Awake() override { *seen = transform()->childCount(); }
    };
    Template recipe{"box", [&](GameObject& root) {
                        root.AddComponent<Probe>(&childrenSeenInAwake);
                        world.CreateGameObject("lid", root.transform())->AddComponent<Recorder>(&j);
                        EXPECT_TRUE(j.empty()) << "nothing wakes while the template is built";
                    }};
    GameObject* box = world.Instantiate(recipe, Vector3{1, 2, 3}, Quaternion{});
    EXPECT_EQ(childrenSeenInAwake, 1);
    EXPECT_EQ(j, (Journal{"lid.Awake", "lid.OnEnable"}));
    EXPECT_EQ(box->transform()->Find("lid")->position(), (Vector3{1, 2, 3}));
}

TEST(Lifecycle, DeactivationPropagatesToChildrenAndStartWaitsForEnable) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    auto* parent = world.CreateGameObject("p");
    auto* child = world.CreateGameObject("c", parent->transform());
    child->AddComponent<Recorder>(&j);
    world.Step(0.016f);
    j.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));

    // Added while inactive: no hooks at all until its object is active.
    auto* late = child->AddComponent<Recorder>(&j, "late");
    EXPECT_EQ(j.size(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnEnable", "late.Awake", "late.OnEnable"}));

    // A disabled component defers Start until it is enabled.
    late->SetEnabled(false);
    world.Step(0.016f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "late.Start"), 0);
    late->SetEnabled(true);
    world.Step(0.016f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "late.Start"), 1);
}

TEST(Lifecycle, DestroyMidFrameIsDeferredToTheEndOfTheFrame) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    world.time.fixedDeltaTime = 1.0f;  // no fixed steps in this test
    auto* a = world.CreateGameObject("a");
    auto* b = world.CreateGameObject("b");
    auto* child = world.CreateGameObject("bchild", b->transform());
    auto* ra = a->AddComponent<Recorder>(&j);
    auto* rb = b->AddComponent<Recorder>(&j);
    child->AddComponent<Recorder>(&j);
    rb->recordFrames = true;
    Ref<Recorder> refB(rb);
    world.Step(0.01f);
    j.clear();

    // a destroys b during its Update; b still gets this frame's Update and LateUpdate, then goes.
    ra->onUpdate = [&] { world.Destroy(b); };
    world.Step(0.01f);
    EXPECT_EQ(j, (Journal{"b.Update", "b.LateUpdate", "b.OnDisable", "bchild.OnDisable", "b.OnDestroy",
                          "bchild.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_EQ(world.Find("bchild"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Lifecycle, DestroyWithDelayUsesScaledTime) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    auto* go = world.CreateGameObject("fx");
    go->AddComponent<Recorder>(&j);
    Ref<GameObject> ref(go);
    world.Destroy(go, 0.5f);
    world.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    world.time.timeScale = 0.0f;
    world.StepSeconds(2.0f);
    EXPECT_TRUE(ref) << "paused time does not count";
    world.time.timeScale = 1.0f;
    world.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ThrowingHookIsLoggedWithObjectNameAndFrameGoesOn) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateGameObject("bad")->AddComponent<Thrower>();
    auto* r = world.CreateGameObject("good")->AddComponent<Recorder>(&j);
    r->recordFrames = true;
    Log::Capture capture;
    world.Step(0.02f);
    EXPECT_TRUE(capture.Contains("Update on 'bad' threw: boom", LogLevel::Error));
    EXPECT_NE(std::find(j.begin(), j.end(), "good.LateUpdate"), j.end());
}

TEST(Lifecycle, WorldTeardownRunsOnDestroy) {
    Journal j;
    {
        World world;
        world.CreateGameObject("m")->AddComponent<Recorder>(&j);
        world.Step(0.02f);
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"m.OnDisable", "m.OnDestroy"}));
}

TEST(Lifecycle, SceneSwitchKeepsPersistentRoots) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    world.RegisterScene("Loading", [&](World& w) { w.CreateGameObject("bar")->AddComponent<Recorder>(&j); });
    world.RegisterScene("Game", [&](World& w) { w.CreateGameObject("hub")->AddComponent<Recorder>(&j); });
    world.LoadScene("Loading");
    world.Step(0.02f);
    auto* ads = world.CreateGameObject("ads");
    world.DontDestroyOnLoad(ads);
    auto op = world.LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(world.Find("bar"), nullptr);
    op->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeSceneName(), "Game");
    EXPECT_EQ(world.Find("bar"), nullptr);
    EXPECT_NE(world.Find("hub"), nullptr);
    EXPECT_NE(world.Find("ads"), nullptr);
    EXPECT_EQ(world.SceneBuildIndex("Game"), 1);
}

}  // namespace
