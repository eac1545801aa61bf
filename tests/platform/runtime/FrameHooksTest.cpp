// A component joins a frame pass only when its type overrides that hook, and the passes keep the order
// and the enable, disable, add and destroy rules of the lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "Recorder.h"

namespace {

// Notes Start and whichever frame hooks the subclass overrides, under its own label.
struct Noted : Component {
    Noted(Journal* journal, std::string label) : log(journal), id(std::move(label)) {}
    void Start() override { Note("Start"); }
    // An entry is the label, a dot and the hook, such as "late.LateUpdate"; the expected journals
    // below are spelled the same way.
    void Note(const char* what) { log->push_back(id + "." + what); }
    Journal* log;
    std::string id;
};
struct LateOnly : Noted {
    using Noted::Noted;
    void LateUpdate() override { Note("LateUpdate"); }
};
struct UpdateOnly : Noted {
    using Noted::Noted;
    void Update() override { Note("Update"); }
};
struct FixedOnly : Noted {
    using Noted::Noted;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
struct AllThree : Noted {
    using Noted::Noted;
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides no frame hook of its own and inherits only Start, so it shows up in the journal once
// and in none of the passes.
struct Quiet : Noted {
    using Noted::Noted;
};

// Shapes the detection must read right.
struct Data : Component {
    int value = 0;
};
struct EventsOnly : Component {
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void OnDisable() override {}
};
// Declares no hook itself: the override sits in the base, so looking only at members the type
// declares would miss it.
struct InheritsLate : LateOnly {
    using LateOnly::LateOnly;
};
struct AddsUpdateToLate : LateOnly {
    using LateOnly::LateOnly;
    void Update() override {}
};
// A private override is still reached by a virtual call through Component, but naming it from
// outside the class is an access error, which detection has to cope with.
struct PrivateUpdate : Component {
private:
    void Update() override {}
};
// Since C++17 noexcept is part of the function type, so a comparison against the plain void()
// signature alone would not match this override.
struct NoexceptFixed : Component {
    void FixedUpdate() noexcept override {}
};
struct Listener {
    virtual ~Listener() = default;
    virtual void Heard() {}
};
// The second base brings a virtual function that is not a frame hook; it must neither confuse the
// detection nor count as one.
struct DataWithInterface : Component, Listener {};
struct TakesRootMotion : Component {
    void OnAnimatorMove() override {}
};
struct TakesClipEvents : Component {
    bool OnAnimationEvent(std::string_view, std::string_view) override { return true; }
};
struct InheritsClipEventsAddsUpdate : TakesClipEvents {
    void Update() override {}
};

constexpr FrameHookMask kNone = 0;
// The casts turn the enumerators into plain masks, so the expected values for types with several
// hooks can be joined with |.
constexpr auto kFixed = static_cast<FrameHookMask>(FrameHook::FixedUpdate);
constexpr auto kUpdate = static_cast<FrameHookMask>(FrameHook::Update);
constexpr auto kLate = static_cast<FrameHookMask>(FrameHook::LateUpdate);
constexpr auto kMove = static_cast<FrameHookMask>(FrameHook::AnimatorMove);
constexpr auto kEvent = static_cast<FrameHookMask>(FrameHook::AnimationEvent);

TEST(FrameHooks, DetectedFromTheTypeAtCompileTime) {
    struct Case {
        const char* type;
        FrameHookMask detected;
        FrameHookMask expected;
    };
    const Case cases[] = {
        {"data only", FrameHooksOf<Data>(), kNone},
        {"lifecycle hooks but no frame hook", FrameHooksOf<EventsOnly>(), kNone},
        {"LateUpdate only", FrameHooksOf<LateOnly>(), kLate},
        {"all three", FrameHooksOf<AllThree>(), kFixed | kUpdate | kLate},
        {"inherits a base's LateUpdate", FrameHooksOf<InheritsLate>(), kLate},
        {"adds Update to a base's LateUpdate", FrameHooksOf<AddsUpdateToLate>(), kUpdate | kLate},
        {"Update redeclared private", FrameHooksOf<PrivateUpdate>(), kUpdate},
        {"noexcept FixedUpdate", FrameHooksOf<NoexceptFixed>(), kFixed},
        {"second base without hooks", FrameHooksOf<DataWithInterface>(), kNone},
        {"the journal recorder", FrameHooksOf<Recorder>(), kFixed | kUpdate | kLate},
        {"root motion only", FrameHooksOf<TakesRootMotion>(), kMove},
        {"clip events only", FrameHooksOf<TakesClipEvents>(), kEvent},
        {"inherits clip events, adds Update", FrameHooksOf<InheritsClipEventsAddsUpdate>(), kEvent | kUpdate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int{c.detected}, int{c.expected}) << c.type;
}

// One fixed step per frame, so every pass runs once in each Step.
class FramePasses : public ::testing::Test {
protected:
    FramePasses() { world.time.fixedDeltaTime = kFrame; }
    // Each component gets an object of its own, named like its label, so disabling or destroying
    // one object leaves the others in the test alone.
    template <class T>
    T* Add(const std::string& label) {
        return world.CreateGameObject(label)->AddComponent<T>(&journal, label);
    }
    // Clearing first means the result holds this frame's entries only. It is returned as a copy,
    // so a kept result survives the next Step.
    Journal Step() {
        journal.clear();
        world.Step(kFrame);
        return journal;
    }
    size_t Listed(FrameHook hook) const { return world.FrameListSize(hook); }

    static constexpr float kFrame = 0.02f;
    Journal journal;  // outlives the world, whose teardown still writes to it
    // Keep this declared after journal: members are destroyed in reverse order, so the world goes
    // first.
    World world;
};

TEST_F(FramePasses, EachPassStepsOnlyItsOverridersInTheOrderTheyWereAdded) {
    Add<LateOnly>("late");
    Add<Quiet>("quiet");
    Add<AllThree>("all");
    Add<UpdateOnly>("update");
    Add<FixedOnly>("fixed");
    world.CreateGameObject("data")->AddComponent<Data>();

    // Each list holds AllThree and one single-hook component, which makes 2. Quiet and Data are in
    // none, and the lists are already filled before the first Step.
    EXPECT_EQ(Listed(FrameHook::FixedUpdate), 2u);
    EXPECT_EQ(Listed(FrameHook::Update), 2u);
    EXPECT_EQ(Listed(FrameHook::LateUpdate), 2u);
    // Every Start comes before the first pass, in the order of adding, and then the frame goes
    // pass by pass rather than object by object.
    EXPECT_EQ(Step(), (Journal{"late.Start", "quiet.Start", "all.Start", "update.Start", "fixed.Start",
                               "all.FixedUpdate", "fixed.FixedUpdate", "all.Update", "update.Update",
                               "late.LateUpdate", "all.LateUpdate"}));
    EXPECT_EQ(Step(), (Journal{"all.FixedUpdate", "fixed.FixedUpdate", "all.Update", "update.Update",
                               "late.LateUpdate", "all.LateUpdate"}));
}

TEST_F(FramePasses, DisabledOrInactiveComponentsAreSkippedAndComeBackInTheirPlace) {
    auto* first = Add<LateOnly>("first");
    Add<LateOnly>("second");
    // Uses up the Start calls, so the journals compared below hold pass entries only.
    Step();

    first->SetEnabled(false);
    EXPECT_EQ(Step(), (Journal{"second.LateUpdate"}));
    first->SetEnabled(true);
    EXPECT_EQ(Step(), (Journal{"first.LateUpdate", "second.LateUpdate"})) << "back before the later one";

    // Switching off the whole object must act like disabling the component, including the return
    // to its old place in the order.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), (Journal{"second.LateUpdate"}));
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Step(), (Journal{"first.LateUpdate", "second.LateUpdate"}));

    // Disabled before its first frame: Start and the passes wait for the enable.
    auto* held = Add<AllThree>("held");
    held->SetEnabled(false);
    EXPECT_EQ(Step(), (Journal{"first.LateUpdate", "second.LateUpdate"}));
    held->SetEnabled(true);
    // Start comes in the frame of the enable, ahead of all three passes. In LateUpdate held runs
    // last because it was added last.
    EXPECT_EQ(Step(), (Journal{"held.Start", "held.FixedUpdate", "held.Update", "first.LateUpdate",
                               "second.LateUpdate", "held.LateUpdate"}));
}

// Adds components from inside a pass.
struct Spawner : Component {
    // Must be set before toAdd is raised, since it is handed to every component spawned.
    Journal* log = nullptr;
    // Counts down to zero while spawning, so one request is served once and later frames add
    // nothing until it is set again.
    int toAdd = 0;
    int added = 0;
    bool inLate = false;
    void Update() override {
        if (!inLate) Spawn();
    }
    void LateUpdate() override {
        if (inLate) Spawn();
    }
    void Spawn() {
        for (; toAdd > 0; --toAdd) {
            // The running number is shared by a pair and not reset between requests: a first
            // request for 1 gives u1 and l1, a following one for 200 gives u2 to u201 and l2 to
            // l201.
            const std::string n = std::to_string(++added);
            // The pair joins the spawner's own object, so destroying that object removes
            // everything it spawned too.
            gameObject()->AddComponent<UpdateOnly>(log, "u" + n);
            gameObject()->AddComponent<LateOnly>(log, "l" + n);
        }
    }
};

TEST_F(FramePasses, ComponentsAddedDuringAPassWaitForTheNextPassOfTheirHook) {
    auto* spawner = world.CreateGameObject("spawner")->AddComponent<Spawner>();
    spawner->log = &journal;
    Step();

    // Added in Update: Start comes before LateUpdate, which they get this frame; Update waits a frame.
    spawner->toAdd = 1;
    EXPECT_EQ(Step(), (Journal{"u1.Start", "l1.Start", "l1.LateUpdate"}));
    EXPECT_EQ(Step(), (Journal{"u1.Update", "l1.LateUpdate"}));

    // Added in LateUpdate: Start and every pass wait for the next frame.
    world.Destroy(world.Find("spawner"));
    // Lets the destroyed object and its pair leave, and its entries are dropped. The new spawner
    // counts from zero, so the labels start at u1 again.
    Step();
    spawner = world.CreateGameObject("spawner")->AddComponent<Spawner>();
    spawner->log = &journal;
    spawner->inLate = true;
    spawner->toAdd = 1;
    // The pair is added during this frame's last pass, and the spawner itself writes nothing, so
    // the journal stays empty.
    EXPECT_EQ(Step(), Journal{});
    EXPECT_EQ(Step(), (Journal{"u1.Start", "l1.Start", "u1.Update", "l1.LateUpdate"}));

    // Many at once grow the lists being walked: none of them gets Update early, all step next frame.
    spawner->inLate = false;
    spawner->toAdd = 200;
    Journal during = Step();
    // u1 was in the Update list before this frame and runs as usual; u2 and u201, the first and
    // last of the new ones, must not.
    EXPECT_EQ(std::count(during.begin(), during.end(), "u1.Update"), 1);
    for (const char* early : {"u2.Update", "u201.Update"})
        EXPECT_EQ(std::count(during.begin(), during.end(), early), 0) << early;
    // The LateUpdate pass begins after the spawning in Update is over, so even the last of the new
    // ones is in it this frame.
    EXPECT_EQ(std::count(during.begin(), during.end(), "l201.LateUpdate"), 1);
    Journal next = Step();
    // 201 u components with one Update each and 201 l components with one LateUpdate each make
    // 402. No Start is among them, as those ran in the frame before.
    EXPECT_EQ(next.size(), 402u) << "the first pair and the 200 new pairs, once each";
    for (const char* hook : {"u2.Update", "u201.Update", "l2.LateUpdate", "l201.LateUpdate"})
        EXPECT_EQ(std::count(next.begin(), next.end(), hook), 1) << hook;
}

TEST_F(FramePasses, DestroyedComponentsLeaveEveryListAtTheEndOfTheFrame) {
    auto* all = Add<AllThree>("all");
    auto* late = Add<LateOnly>("late");
    Add<UpdateOnly>("update");
    Step();

    // A component destroyed during Update misses the rest of the frame; an object's components finish it.
    struct Killer : Component {
        Component* target = nullptr;
        GameObject* object = nullptr;
        void Update() override {
            world()->Destroy(target);
            world()->Destroy(object);
            // Cleared so that the next frame does not pass pointers to objects already gone to
            // Destroy again.
            target = nullptr;
            object = nullptr;
        }
    };
    // Added last, so its Update comes after those of all and update: all has written its Update by
    // the time it is destroyed and loses only LateUpdate.
    auto* killer = world.CreateGameObject("killer")->AddComponent<Killer>();
    killer->target = all;
    killer->object = late->gameObject();
    EXPECT_EQ(Step(), (Journal{"all.FixedUpdate", "all.Update", "update.Update", "late.LateUpdate"}));
    EXPECT_EQ(Listed(FrameHook::FixedUpdate), 0u);
    EXPECT_EQ(Listed(FrameHook::Update), 2u) << "the update-only one and the killer";
    EXPECT_EQ(Listed(FrameHook::LateUpdate), 0u);
    // Only update is left to write: the killer is still stepped but keeps no journal.
    EXPECT_EQ(Step(), (Journal{"update.Update"}));
}

}  // namespace
