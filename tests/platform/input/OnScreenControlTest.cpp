/*
 * Drives the on-screen stick and button through their pointer calls and checks what reaches the
 * controls and the actions bound to them. Both components sit on one object in the fixture's
 * world, and their writes are read back only after Frame has stepped it.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"

namespace {

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
}

class OnScreenTest : public InputFixture {
protected:
    OnScreenTest() {
        GameObject* ui = world.CreateGameObject("Joystick");
        stick = ui->AddComponent<OnScreenStick>();
        // Deflection is the drag divided by this range, so 25 pixels give 0.5.
        stick->movementRange = 50.0f;
        dash = ui->AddComponent<OnScreenButton>();
        dash->controlPath = "<Keyboard>/leftShift";
        asset->Enable();
    }
    OnScreenStick* stick;
    OnScreenButton* dash;
};

TEST_F(OnScreenTest, StickWritesItsDeflectionToTheGamepadStickAndMovementFollows) {
    Watch("Movement");
    struct Case {
        Vector2 drag;  // from the press point, pixels
        Vector2 expected;
    };
    // {30, 40} is exactly 50 pixels long and gives (0.6, 0.8). {300, 400} is 500 long and is cut
    // back along the same direction.
    const Case cases[] = {
        {{0, 25}, {0, 0.5f}},       {{15, 15}, {0.3f, 0.3f}},  // no dead zone: a half push stays as it is
        {{-100, 0}, {-1, 0}},       {{30, 40}, {0.6f, 0.8f}},
        {{300, 400}, {0.6f, 0.8f}},  // clamped to full deflection
    };
    for (const Case& c : cases) {
        stick->OnPointerDown({200, 300});
        // The press point is added so that a stick measuring from the origin instead would fail.
        stick->OnDrag(Vector2{200, 300} + c.drag);
        Frame();
        ExpectNear(input.ReadValue("<Gamepad>/leftStick"), c.expected, "control");
        ExpectNear(Action("Movement").ReadValue<Vector2>(), c.expected, "Movement");
        // The knob is clamped as well: a drag of {300, 400} leaves it at (30, 40) pixels.
        ExpectNear(stick->knobOffset(), c.expected * 50.0f, "knob");
        // Let go before the next case, which presses again and must start from a centred stick.
        stick->OnPointerUp();
        Frame();
        ExpectNear(Action("Movement").ReadValue<Vector2>(), {}, "released");
    }
}

TEST_F(OnScreenTest, StickWritesToTheControlPathItIsGiven) {
    stick->controlPath = "<Gamepad>/rightStick";
    stick->OnPointerDown({0, 0});
    stick->OnDrag({50, 0});
    Frame();
    ExpectNear(input.ReadValue("<Gamepad>/rightStick"), {1, 0}, "right stick");
    ExpectNear(input.ReadValue("<Gamepad>/leftStick"), {}, "left stick untouched");
    // Disabled while held, it lets go.
    stick->SetEnabled(false);
    // No OnPointerUp is sent; disabling alone must bring the control back to zero by the next
    // frame.
    Frame();
    ExpectNear(input.ReadValue("<Gamepad>/rightStick"), {}, "let go");
    EXPECT_FALSE(stick->held());
}

TEST_F(OnScreenTest, ButtonPressedAndReleasedInOneFrameDashesOnce) {
    int dashes = 0;
    Action("Dash").performed += [&](const InputActionContext&) { ++dashes; };
    // A flick presses and releases the dash button at once.
    dash->OnPointerDown();
    dash->OnPointerUp();
    Frame();
    // A second frame shows that the flick is neither lost nor performed again later.
    Frame();
    EXPECT_EQ(dashes, 1);
    dash->OnPointerDown();
    Frame();
    dash->OnPointerDown();  // a second down without an up changes nothing
    Frame();
    // One dash from the flick and one from the held press.
    EXPECT_EQ(dashes, 2);
    EXPECT_TRUE(input.IsPressed("<Keyboard>/leftShift"));
    dash->SetEnabled(false);
    Frame();
    EXPECT_FALSE(input.IsPressed("<Keyboard>/leftShift"));
}

}  // namespace
