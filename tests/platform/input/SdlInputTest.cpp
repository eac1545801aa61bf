#include <gtest/gtest.h>

#include "InputFixture.h"

namespace {

// SDL events are plain structs: these run without SDL started and without a window. With no window the
// screen size set on the system is used to flip positions to a bottom-left origin.
class SdlInputTest : public InputFixture {
protected:
    SdlInputTest() {
        input.SetScreenSize(540, 960);
        asset->Enable();
    }
    void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        EXPECT_TRUE(input.HandleSdlEvent(e));
    }
};

TEST_F(SdlInputTest, KeysByPositionDriveTheActions) {
    Watch("Dash");
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_LSHIFT, true, true);  // auto-repeat is not a new press
    Frame();
    EXPECT_EQ(Action("Movement").ReadValue<Vector2>(), (Vector2{0, 1}));
    EXPECT_EQ(Phases("Dash"), (std::vector<P>{P::Started, P::Performed}));
    Key(SDL_SCANCODE_LSHIFT, false);
    Key(SDL_SCANCODE_KP_1, true);
    Frame();
    EXPECT_EQ(Phases("Dash").back(), P::Cancelled);
    EXPECT_TRUE(Action("Money").WasPerformedThisFrame());
}

TEST_F(SdlInputTest, MouseAndFingersLandInBottomLeftPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    input.HandleSdlEvent(e);
    Frame();
    EXPECT_EQ(input.ReadValue("<Pointer>/position"), (Vector2{10, 940}));
    EXPECT_TRUE(Action("Press").IsPressed());

    // The copy SDL makes of a touch as a mouse event is ignored; the touch itself counts.
    SDL_Event fake{};
    fake.type = SDL_MOUSEMOTION;
    fake.motion.which = SDL_TOUCH_MOUSEID;
    fake.motion.x = 500;
    input.HandleSdlEvent(fake);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    input.HandleSdlEvent(finger);
    Frame();
    EXPECT_EQ(input.ReadValue("<Touchscreen>/position"), (Vector2{270, 720}));
    EXPECT_EQ(input.ReadValue("<Mouse>/position"), (Vector2{10, 940}));
    EXPECT_EQ(Action("OnDrag").ReadValue<Vector2>(), (Vector2{270, 720})) << "the pointer follows the finger";
}

TEST_F(SdlInputTest, ControllerStickHasADeadZoneAndItsYPointsUp) {
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = v;
        input.HandleSdlEvent(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // resting drift
    Frame();
    EXPECT_EQ(Action("Movement").ReadValue<Vector2>(), (Vector2{}));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    Frame();
    EXPECT_EQ(Action("Movement").ReadValue<Vector2>(), (Vector2{0, 1}));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 42;
    input.HandleSdlEvent(removed);
    Frame();
    EXPECT_EQ(Action("Movement").ReadValue<Vector2>(), (Vector2{})) << "a pulled controller lets go";
}

TEST_F(SdlInputTest, LosingFocusReleasesHeldKeys) {
    Key(SDL_SCANCODE_D, true);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(input.HandleSdlEvent(e));
    Frame();
    EXPECT_EQ(Action("Movement").ReadValue<Vector2>(), (Vector2{}));
}

}  // namespace
