/*
 * Tests what the animator calls while clips play: clip events on the hero's components, and enter
 * and exit on the behaviours of a state. A test authors clips and states on the shared controller,
 * calls Start, then steps the world and looks at what the listeners recorded. Start already steps
 * once by zero seconds, which enters the first state and fires an event at time 0, so whatever
 * must hear that has to be in place before it.
 */
#include <ostream>
#include <vector>

#include "AnimationFixture.h"
#include "platform/runtime/Log.h"

namespace {

struct Listener : Component {
    std::vector<std::string> calls;  // "function:argument"
    // Returning false tells the animator that this component did not handle the event. The test of
    // unhandled events needs that: its listener is present but turns TriggerSkill down.
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override {
        if (function != "DealDamage") return false;
        calls.push_back(std::string(function) + ":" + std::string(argument));
        return true;
    }
};

struct PassCase {
    const char* label;
    bool loop;
    float eventTime;  // clip is 1 s long
    float speed;      // animator speed
    float frame;      // seconds per frame
    int frames;
    int expected;
};

// gtest finds this by argument-dependent lookup and prints the label in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.label;
}

// WithParamInterface adds only the parameter. AnimationTest already derives from testing::Test,
// and TestWithParam would bring in that base a second time.
class EventPasses : public AnimationTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(EventPasses, FireExactlyOncePerPass) {
    const PassCase& c = GetParam();
    auto punch = std::make_shared<AnimationClip>("Punch", 1.0f, c.loop);
    punch->Key("LeftHand", 0, {0, 0, 0}).Event(c.eventTime, "DealDamage", "LeftHand");
    base.AddState("Punch", punch);
    // Added before Start, so the cases with the event at time 0 hear it in Start's zero step.
    auto* listener = hero->AddComponent<Listener>();
    Animator* a = Start();
    a->speed = c.speed;
    Frames(c.frames, c.frame);
    EXPECT_EQ(static_cast<int>(listener->calls.size()), c.expected);
    EXPECT_EQ(listener->calls.front(), "DealDamage:LeftHand");
}

// The frame lengths are sums of powers of two, so the times add up without rounding and 48 frames
// of 0.0625 end exactly on the wrap at 3 s. At speed 5 the same 3 s cover 15 passes. A clip that
// stops fires once although time runs on far past its end. The labels become part of the test
// names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Animator, EventPasses,
                         ::testing::Values(
                             // 3 s of a 1 s loop with the event half way: 0.5, 1.5, 2.5.
                             PassCase{"LoopNormalSpeed", true, 0.5f, 1.0f, 0.0625f, 48, 3},
                             PassCase{"LoopFiveTimesSpeed", true, 0.5f, 5.0f, 0.0625f, 48, 15},
                             // Each frame covers 1.25 passes, so most frames wrap round the loop.
                             PassCase{"LoopFramesLongerThanThePass", true, 0.5f, 5.0f, 0.25f, 12, 15},
                             // At the start of the loop: at 0, then at each wrap up to and including 3.
                             PassCase{"LoopEventAtStart", true, 0.0f, 1.0f, 0.0625f, 48, 4},
                             PassCase{"OnceAtTheEndOfAClipThatStops", false, 1.0f, 5.0f, 0.25f, 12, 1},
                             PassCase{"OnceAtTheStartOfAClipThatStops", false, 0.0f, 1.0f, 0.0625f, 48, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimationTest, EventNobodyHandlesIsLoggedOncePerName) {
    auto clip = std::make_shared<AnimationClip>("Cast", 0.5f, true);
    clip->Event(0.25f, "TriggerSkill");
    base.AddState("Cast", clip);
    hero->AddComponent<Listener>();
    Log::Capture log;
    Start();
    // 32 frames are 2 s, four passes of the half-second clip, so the event fires four times for a
    // single message.
    Frames(32);
    EXPECT_EQ(log.Count("no component handles clip event 'TriggerSkill'"), 1);
}

// Hears the events once added, and stops when disabled or gone.
TEST_F(AnimationTest, ListenersAddedRemovedOrDisabledLaterAreFollowed) {
    auto clip = std::make_shared<AnimationClip>("Punch", 0.25f, true);
    clip->Key("LeftHand", 0, {0, 0, 0})
        .Event(0.0f, "DealDamage", "First")
        .Event(0.0625f, "DealDamage", "Second");
    base.AddState("Punch", clip);
    Log::Capture log;
    Start();  // the event at 0 fires with nobody to hear it
    EXPECT_EQ(log.Count("no component handles clip event 'DealDamage'"), 1);
    auto* first = hero->AddComponent<Listener>();
    Frames(4);  // one pass: 0.0625 and then 0 again at the wrap
    EXPECT_EQ(first->calls, (std::vector<std::string>{"DealDamage:Second", "DealDamage:First"}));
    // The next pass of two events goes to the second listener alone, and the first one's count
    // stays at 2.
    first->SetEnabled(false);
    auto* second = hero->AddComponent<Listener>();
    Frames(4);
    EXPECT_EQ(first->calls.size(), 2u) << "disabled";
    EXPECT_EQ(second->calls.size(), 2u);
    world.Destroy(second);
    // A step of zero seconds lets the destroyed listener go without moving the clip on. The first,
    // enabled again, then hears one more pass and reaches 4.
    world.Step(0.0f);
    first->SetEnabled(true);
    Frames(4);
    EXPECT_EQ(first->calls.size(), 4u);
}

struct EnterExitCounter : StateMachineBehaviour {
    int enters = 0, exits = 0;
    std::string lastObject;
    // The checks on state and layer run inside the callback, so they hold for each enter in the
    // tests that attach this behaviour to Punch alone.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
        ++enters;
        lastObject = animator.gameObject()->name();
        EXPECT_TRUE(info.IsName("Punch"));
        EXPECT_EQ(layer, 0);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

TEST_F(AnimationTest, StateBehaviourSeesEnterAtFadeStartAndExitAtFadeEnd) {
    base.AddState("Idle", Hold("Idle", 0.0f));
    base.AddState("Punch", Hold("Punch", 90.0f)).AddBehaviour<EnterExitCounter>();
    Animator* a = Start();
    // Taken from the animator and not from the controller, since each animator has instances of
    // its own. It counts no enter yet, as Start began in Idle, the state added first.
    auto* counter = a->GetBehaviour<EnterExitCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->enters, 0);

    a->CrossFadeInFixedTime("Punch", 0.25f);
    world.Step(0.0625f);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->lastObject, "Hero");
    Frames(8);
    EXPECT_EQ(counter->enters, 1);

    a->CrossFadeInFixedTime("Idle", 0.25f);
    // Two frames are 0.125 s of the 0.25 s fade, so Punch is still blending out. Three more bring
    // it to 0.3125 s, past the end, and only then does the exit come.
    Frames(2);
    EXPECT_EQ(counter->exits, 0) << "still fading out";
    Frames(3);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(counter->enters, 1);
}

TEST_F(AnimationTest, EachAnimatorOwnsItsBehaviourInstances) {
    base.AddState("Punch", Hold("Punch", 90.0f)).AddBehaviour<EnterExitCounter>();
    Animator* first = Start();
    GameObject* bot = world.CreateGameObject("Bot");
    bot->AddComponent<Skeleton>();
    // Both animators play the same controller, so a behaviour instance kept there would count two
    // enters and hold the name of whichever object came last.
    Animator* second = bot->AddComponent<Animator>(controller);
    world.Step(0.0f);
    auto* mine = first->GetBehaviour<EnterExitCounter>();
    auto* theirs = second->GetBehaviour<EnterExitCounter>();
    ASSERT_NE(mine, theirs);
    EXPECT_EQ(mine->lastObject, "Hero");
    EXPECT_EQ(theirs->lastObject, "Bot");
    EXPECT_EQ(mine->enters, 1);
}

}  // namespace

namespace {

// The instances of all three states share one counter, so it holds the number of states entered
// and not yet exited.
struct Balance : StateMachineBehaviour {
    int* open;
    explicit Balance(int* o) : open(o) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++*open; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { --*open; }
};

TEST_F(AnimationTest, EveryEnteredStateIsExitedWhateverInterruptsIt) {
    int open = 0;
    const char* names[] = {"A", "B", "C"};
    for (const char* n : names)
        base.AddState(n, Hold(n, 0.0f, 0.5f)).AddBehaviour<Balance>(&open);
    Animator* a = Start();
    // The fixed seed gives the same run of commands each time, so a failing frame can be reached
    // again.
    Random random(7);
    for (int frame = 0; frame < 4000; ++frame) {
        // The upper bound has to be exclusive, as names has three entries. The target may also be
        // the state that is already playing.
        const char* target = names[random.Range(0, 3)];
        switch (random.Range(0, 6)) {
            case 0:
                a->CrossFade(target, random.Range(0.0f, 1.0f));
                break;
            case 1:
                a->CrossFadeInFixedTime(target, random.Range(0.0f, 0.3f), 0, random.Range(0.0f, 0.5f));
                break;
            case 2:
                a->Play(target);
                break;
            case 3:
                a->Play(target, 0, random.Range(0.0f, 1.0f));
                break;
            default:
                break;  // let fades run
        }
        world.Step(0.0625f);
        // During a fade both its source and its target are entered, otherwise just the current
        // state. A fade cut short by another command must therefore exit the state it drops, or
        // the count would stay too high from that frame on.
        ASSERT_EQ(open, a->IsInTransition(0) ? 2 : 1) << "frame " << frame;
    }
}

}  // namespace
