/*
 * Drives the input system with simulated keys, sticks, touches and pens, and checks which phases
 * the actions report and when. A test queues changes through the simulated hands, and the next
 * frame applies them, calls the handlers and then runs the components' Update. The fixture records
 * the phases of watched actions in one log, which tests clear between cases so that the last entry
 * belongs to the current one. The closing two tests build their own world, the last one with an
 * action set from inline JSON, to control the bindings exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "InputFixture.h"
#include "platform/runtime/Log.h"

namespace {

// Half the square root of 2: two keys at right angles must give a vector of length 1, not 1.41.
constexpr float kDiagonal = 0.70710678f;

// Compares each axis on its own; the text tells which of many cases failed.
void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
}

// Presses a key combination, then moves the stick to the matching position, and expects the same
// vector from both.
TEST_F(InputFixture, KeysAndGamepadStickGiveTheSameMovement) {
    struct Case {
        std::vector<const char*> keys;
        Vector2 stick;
    };
    const Case cases[] = {
        {{"w"}, {0, 1}},
        {{"s"}, {0, -1}},
        {{"a"}, {-1, 0}},
        {{"d"}, {1, 0}},
        {{"w", "d"}, {kDiagonal, kDiagonal}},
        {{"s", "a"}, {-kDiagonal, -kDiagonal}},
        {{"w", "a", "d"}, {0, 1}},  // opposite keys cancel
    };
    Watch("Movement");
    asset->Enable();
    InputAction& movement = Action("Movement");
    for (const Case& c : cases) {
        std::string label;
        for (const char* k : c.keys)
            label += k;
        log.clear();
        for (const char* k : c.keys)
            hands.PressKey(k);
        Frame();
        // Guards the back() below. Several keys in one frame may be reported in steps, so only the
        // last value counts, not the number of entries.
        ASSERT_FALSE(log.empty()) << label;
        const Vector2 byKeys = log.back().value;
        ExpectNear(movement.ReadValue<Vector2>(), byKeys, label);
        for (const char* k : c.keys)
            hands.ReleaseKey(k);
        Frame();
        ExpectNear(log.back().value, {}, label + " released: pass-through performs the zero too");

        // Drops the key entries so that the exact phase list below covers the stick alone. A
        // pass-through action reports Performed without a Started before it.
        log.clear();
        hands.MoveStick(c.stick);
        Frame();
        ASSERT_EQ(Phases("Movement"), (std::vector<P>{P::Performed})) << label;
        ExpectNear(log.back().value, byKeys, label + ": stick against keys");
        ExpectNear(byKeys, c.stick, label);
        hands.ReleaseStick();
        Frame();
        ExpectNear(log.back().value, {}, label + " stick released");
    }
}

// Runs one press and release through each device and expects the same phases from the same action.
TEST_F(InputFixture, PressStartsPerformsAndCancelsFromEveryPointingDevice) {
    Watch("Press");
    asset->Enable();
    // Wraps the differently named calls of a device behind a single press or release call.
    struct Device {
        const char* name;
        std::function<void(VirtualInput&, bool)> press;
    };
    const Device devices[] = {
        {"mouse",
         [](VirtualInput& h, bool down) {
             down ? h.PressMouse({10, 10}) : h.ReleaseMouse();
         }},
        {"touch",
         [](VirtualInput& h, bool down) {
             down ? h.Touch({10, 10}) : h.EndTouch({10, 10});
         }},
        {"pen",
         [](VirtualInput& h, bool down) {
             down ? h.PenDown({10, 10}) : h.PenUp({10, 10});
         }},
    };
    for (const Device& d : devices) {
        log.clear();
        d.press(hands, true);
        Frame();
        EXPECT_EQ(Phases("Press"), (std::vector<P>{P::Started, P::Performed})) << d.name;
        EXPECT_TRUE(Action("Press").IsPressed()) << d.name;
        // A second frame without new input shows that phases follow changes, not the held state.
        Frame();
        EXPECT_EQ(Phases("Press").size(), 2u) << d.name << ": a held press is not performed again";
        d.press(hands, false);
        Frame();
        EXPECT_EQ(Phases("Press"), (std::vector<P>{P::Started, P::Performed, P::Cancelled})) << d.name;
        // After a release the action goes back to Waiting, ready for the next device in the loop,
        // and not to Disabled.
        EXPECT_EQ(Action("Press").phase(), P::Waiting) << d.name;
    }
}

// Reads, during Update, what the handlers set during the same frame.
struct Reader : Component {
    // Both pointers belong to the test and must be set before the first frame, since Update uses
    // them without a check.
    bool* flag = nullptr;
    std::vector<bool>* seen = nullptr;
    // Clears the flag after reading it, so a press delivered twice would show up as a second true
    // in the list.
    void Update() override {
        seen->push_back(*flag);
        *flag = false;
    }
};

// A key that goes down and up within one frame must not get lost, although it is no longer held
// when the frame begins.
TEST_F(InputFixture, TapBetweenFramesIsDeliveredOnceBeforeUpdate) {
    bool dashInput = false;
    int dashes = 0;
    Action("Dash").performed += [&](const InputActionContext&) {
        dashInput = true;
        ++dashes;
    };
    Watch("Dash");
    std::vector<bool> seen;
    auto* reader = world.CreateGameObject("reader")->AddComponent<Reader>();
    reader->flag = &dashInput;
    reader->seen = &seen;
    asset->Enable();
    Frame();
    hands.TapKey("leftShift");  // down and up before the next frame
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(dashes, 1);
    // The first false is the frame before the tap. True comes in the very frame after it, which
    // proves that the handler ran before that frame's Update.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Phases("Dash"), (std::vector<P>{P::Started, P::Performed, P::Cancelled}));

    hands.PressKey("leftShift");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(dashes, 2) << "held for five frames: still one press";
    // The press was performed in the first of the five frames, so by the fifth this is false
    // although the key is still down.
    EXPECT_FALSE(Action("Dash").WasPerformedThisFrame());
}

// Two keys are held before the set is enabled; only the action that checks its initial state may
// react to that.
TEST_F(InputFixture, InitialStateCheckSeesWhatIsHeldWhenEnabled) {
    Watch("Dash");
    Watch("UseSkill");
    hands.PressKey("leftShift");
    hands.PressKey("f");
    Frame();  // applied while nothing is enabled
    asset->Enable();
    Frame();
    EXPECT_EQ(Phases("Dash"), (std::vector<P>{P::Started, P::Performed})) << "Dash checks its initial state";
    EXPECT_TRUE(Phases("UseSkill").empty()) << "UseSkill waits for a new press";
    // Release and press fall into the same frame. Comparing only the state at the frame's end
    // would miss the new press, so the changes must be applied one after the other.
    hands.ReleaseKey("f");
    hands.PressKey("f");
    Frame();
    EXPECT_EQ(Phases("UseSkill"), (std::vector<P>{P::Started, P::Performed}));
}

// Feeds positions and counts the phases: two after the first move, still two after an idle frame
// and a move to the same place, three after a real move.
TEST_F(InputFixture, ValueActionPerformsOnChangesOnly) {
    Watch("OnDrag");
    asset->Enable();
    hands.MoveMouse({100, 200});
    Frame();
    EXPECT_EQ(Phases("OnDrag"), (std::vector<P>{P::Started, P::Performed}));
    ExpectNear(Action("OnDrag").ReadValue<Vector2>(), {100, 200}, "position");
    Frame();
    hands.MoveMouse({100, 200});
    Frame();
    EXPECT_EQ(Phases("OnDrag").size(), 2u);
    hands.MoveMouse({120, 210});
    Frame();
    EXPECT_EQ(Phases("OnDrag").back(), P::Performed);
    ExpectNear(log.back().value, {120, 210}, "moved");
    EXPECT_EQ(Phases("OnDrag").size(), 3u) << "mouse and pointer positions move together: one change";
}

// Turns the set off while a finger is down, then removes a handler and presses again.
TEST_F(InputFixture, DisablingMidPressCancelsAndRemovedHandlersStaySilent) {
    int pressed = 0, released = 0;
    InputAction& press = Action("Press");
    // Adding a handler returns a token, which is kept here because removing the handler later
    // needs it.
    const auto onPerformed = press.performed += [&](const InputActionContext&) { ++pressed; };
    press.cancelled += [&](const InputActionContext&) { ++released; };
    asset->Enable();
    hands.Touch({5, 5});
    Frame();
    EXPECT_EQ(pressed, 1);
    asset->Disable();
    // No frame runs between Disable and this check, so the cancel comes from inside Disable
    // itself.
    EXPECT_EQ(released, 1) << "cancelled at once";
    EXPECT_EQ(press.phase(), P::Disabled);
    press.performed -= onPerformed;
    asset->Enable();
    // The finger is still down from before; lifting it first makes the next touch a new press.
    hands.EndTouch({5, 5});
    hands.Touch({5, 5});
    Frame();
    EXPECT_EQ(pressed, 1);
}

// The throwing handler is added first, so the second one runs only if the exception is caught for
// each handler separately.
TEST_F(InputFixture, ThrowingHandlerIsLoggedAndTheOthersRun) {
    Log::Capture capture;
    int later = 0;
    Action("UseSkill").performed += [](const InputActionContext&) { throw std::runtime_error("boom"); };
    Action("UseSkill").performed += [&](const InputActionContext&) { ++later; };
    asset->Enable();
    hands.TapKey("f");
    Frame();
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(
        capture.Contains("[input] a performed handler of action \"UseSkill\" threw: boom", LogLevel::Error));
}

// Both presses wait in the same frame. Once the first handler has disabled the set, the press of
// the second key must no longer be delivered.
TEST_F(InputFixture, HandlerMayDisableTheSetWhileItIsDelivered) {
    // Cheat keys pressed together: the first handler turns the whole set off.
    int money = 0, exp = 0;
    Action("Money").performed += [&](const InputActionContext&) {
        ++money;
        asset->Disable();
    };
    Action("Exp").performed += [&](const InputActionContext&) { ++exp; };
    asset->Enable();
    hands.PressKey("numpad1");
    hands.PressKey("numpad2");
    Frame();
    EXPECT_EQ(money, 1);
    EXPECT_EQ(exp, 0);
    EXPECT_EQ(input.enabledActionCount(), 0u);
}

// Uses finger ids 7 and 9 to show that events carry slot numbers, given out from 0, and not the
// device's own ids.
TEST_F(InputFixture, PointerEventsOfTheFrameComeInOrderWithFingerIds) {
    hands.Touch({10, 10}, 7);
    hands.Touch({50, 50}, 9);
    hands.MoveTouch({12, 14}, 7);
    hands.EndTouch({12, 14}, 7);
    Frame();
    const auto& e = input.pointerEvents();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, PointerEventKind::Down);
    EXPECT_EQ(e[0].pointerId, 0);
    EXPECT_EQ(e[1].pointerId, 1);
    EXPECT_EQ(e[2].kind, PointerEventKind::Move);
    // The finger went from (10, 10) to (12, 14), so the delta is counted from that finger's own
    // last position and not from the other finger's.
    ExpectNear(e[2].delta, {2, 4}, "finger delta");
    EXPECT_EQ(e[3].kind, PointerEventKind::Up);
    EXPECT_EQ(e[3].type, PointerType::Touch);
    // The second finger is still down, so this control follows the first touch and not any touch.
    EXPECT_FALSE(input.IsPressed("<Touchscreen>/Press")) << "the first finger lifted";
    Frame();
    EXPECT_TRUE(input.pointerEvents().empty());
    hands.Touch({1, 1}, 11);
    Frame();
    // Finger 9 still holds slot 1, while slot 0 was freed when finger 7 lifted.
    EXPECT_EQ(input.pointerEvents().at(0).pointerId, 0) << "a freed slot is reused";
}

// Nothing lifts the key or the stick here; the input system lets go of them by itself, and the
// next frame reports it.
TEST_F(InputFixture, ReleaseAllLetsGoOfHeldControls) {
    Watch("Dash");
    Watch("Movement");
    asset->Enable();
    hands.PressKey("leftShift");
    hands.MoveStick({0.5f, 0.0f});
    Frame();
    input.ReleaseAll();
    Frame();
    EXPECT_EQ(Phases("Dash").back(), P::Cancelled);
    ExpectNear(Action("Movement").ReadValue<Vector2>(), {}, "stick centred");
}

// The same misspelt path is queued twice but logged once, so a control that sends every frame
// can't flood the log.
TEST(InputSystem, UnknownControlPathIsLoggedOnceAndDropped) {
    Log::Capture log;
    World world;
    InputSystem& input = InputSystem::Of(world);
    input.QueueValue("<Gamepad>/leftStik", Vector2{1, 0});
    input.QueueValue("<Gamepad>/leftStik", Vector2{1, 0});
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("[input] control change dropped: unknown control \"<Gamepad>/leftStik\""), 1);
    EXPECT_EQ(&InputSystem::Of(world), &input);
}

// Plays trigger values one per frame into a single button action and compares the complete list of
// phases.
TEST(InputAction, PressBehavioursAndAnalogButtonsGiveTheirPhases) {
    struct Case {
        const char* interactions;
        std::vector<float> trigger;  // successive values of the bound trigger, one per frame
        std::vector<P> phases;
    };
    // By default Press cancels on release; behavior=1 reports nothing then, and behavior=2
    // performs a second time. With pressPoint=0.8 the value 0.6 only starts the action and 0.9
    // performs it; 0.7 still holds although it is below the press point, and 0.5 lets go.
    const Case cases[] = {
        {"Press", {1, 0}, {P::Started, P::Performed, P::Cancelled}},
        {"Press(behavior=1)", {1, 0}, {P::Started, P::Performed}},
        {"Press(behavior=2)", {1, 0}, {P::Started, P::Performed, P::Performed}},
        {"Press(pressPoint=0.8)", {0.6f, 0.9f, 0.7f, 0.5f}, {P::Started, P::Performed, P::Cancelled}},
        // Plain button: started on any pull, performed past 0.5, held down to 0.375, then a new cycle.
        {"", {0.3f, 0.6f, 0.4f, 0.2f, 0}, {P::Started, P::Performed, P::Cancelled, P::Started, P::Cancelled}},
    };
    for (const Case& c : cases) {
        // Every case gets a new world, so a trigger value left from the one before can't start the
        // action early.
        World world;
        InputSystem& input = InputSystem::Of(world);
        const std::string text = std::string(R"({"name": "S", "maps": [{"name": "M", "actions": [)") +
                                 R"({"name": "Fire", "type": "Button", "interactions": ")" + c.interactions +
                                 R"(", "bindings": [{"path": "<Gamepad>/rightTrigger"}]}]}]})";
        auto asset = InputActionAsset::FromJson(text, "t");
        ASSERT_TRUE(asset->errors().empty()) << c.interactions;
        std::vector<P> seen;
        InputAction* fire = asset->FindAction("Fire");
        // One handler on all three events writes into one list, which keeps the order between
        // started, performed and cancelled.
        for (InputActionEvent* e : {&fire->started, &fire->performed, &fire->cancelled})
            *e += [&](const InputActionContext& ctx) { seen.push_back(ctx.phase); };
        asset->Enable();
        for (float v : c.trigger) {
            // One step per value; several values in one frame would not show the phases frame by
            // frame.
            input.FeedGamepadTrigger(false, v);
            world.Step(1.0f / 60.0f);
        }
        EXPECT_EQ(seen, c.phases) << c.interactions;
    }
}

}  // namespace
