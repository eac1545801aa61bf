/*
 * Plays the on-screen controls through simulated pointer, key and gamepad input and checks what
 * the player sees and how the hero reacts. The fixture adds a floating stick on a canvas of its
 * own to the running hero game, and its tests send events through the event system or the
 * simulated hands. Frames have to be stepped after an event before its effect is read. Timing is
 * the main subject: flick speed, the ten idle seconds before the hint, and the shrinking gaps of a
 * held button. The last test starts its own game and looks at the hub's stick instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/HoldToInvokeBtn.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "content/characters/HeroControls.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "modes/slap/UiEnterSlap.h"
#include "platform/input/OnScreenStick.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "tests/game/hero/HeroFixture.h"
#include "tests/harness/GameHarness.h"

namespace {

class TouchControls : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        Canvas* canvas = UIFactory::CreateCanvas(game.world(), "TestControls", 50);
        stick = HeroControls::BuildFloatingStick(canvas->GetComponent<RectTransform>());
        ui = EventSystem::Of(game.world());
        game.StepFrames(2);
    }
    // A drag of `steps` frames, each moving `pixelsPerStep` to the right, then the release.
    void Drag(Vector2 from, int steps, float pixelsPerStep) {
        // The press gets a frame of its own, so the movement starts from a stick that is already
        // held.
        ui->PointerDown(EventSystem::kMousePointer, from);
        game.StepFrames(1);
        Vector2 at = from;
        // One move per frame makes the speed pixelsPerStep times the frame rate, while the length
        // is steps times pixelsPerStep. A test can so change one and keep the other.
        for (int k = 0; k < steps; ++k) {
            at.x += pixelsPerStep;
            ui->PointerMove(EventSystem::kMousePointer, at);
            game.StepFrames(1);
        }
        // Released where the last move ended, so letting go adds no distance or speed.
        ui->PointerUp(EventSystem::kMousePointer, at);
        game.StepFrames(2);
    }
    PlayerLocomotionManager& Locomotion() const { return *hero->playerLocomotionManager; }

    JoystickHandle* stick = nullptr;
    EventSystem* ui = nullptr;
};

TEST_F(TouchControls, AFlickDashesAndASlowDragOfTheSameLengthDoesNot) {
    // 3 steps of 60 px at 60 frames a second: 180 px in 0.05 s, the last step at 3600 px/s.
    Drag(Vector2(150, 150), 3, 60.0f);
    // A spent dash shows as canDash being false, so the flag serves as the record that a dash took
    // place.
    EXPECT_FALSE(Locomotion().canDash) << "the flick dashed";
    EXPECT_EQ(stick->joystickBtn->alpha, 0.0f);
    // The dash must be available again first; otherwise the check after the slow drag could not
    // tell a new dash from the old one.
    Run(1.0f);
    ASSERT_TRUE(Locomotion().canDash);

    // The same 180 px over 60 frames: 1 s held, 180 px/s.
    Drag(Vector2(150, 150), 60, 3.0f);
    EXPECT_TRUE(Locomotion().canDash);
}

TEST_F(TouchControls, TheStickShowsWhileHeldAndSteersTheHero) {
    ui->PointerDown(EventSystem::kMousePointer, Vector2(200, 200));
    game.StepFrames(1);
    EXPECT_EQ(stick->joystickBtn->alpha, 1.0f);
    // The stick floats: its centre goes to the point of the press, here (200, 200), not to a fixed
    // place on the canvas.
    const Vector3 centre = stick->joyStick->transform()->position();
    EXPECT_NEAR(centre.x, 200.0f, 0.5f);
    EXPECT_NEAR(centre.y, 200.0f, 0.5f);
    // Ten moves of 10 px end at (200, 300), 100 px above the press.
    for (int k = 1; k <= 10; ++k) {
        ui->PointerMove(EventSystem::kMousePointer, Vector2(200, 200 + 10.0f * k));
        game.StepFrames(1);
    }
    // No more move events arrive here: a finger resting off centre must keep steering.
    Run(0.5f);
    EXPECT_EQ(input->moveAmount, 1.0f);
    EXPECT_GT(HeroPosition().z, 100.0f) << "up the screen is the camera's forward";
    ui->PointerUp(EventSystem::kMousePointer, Vector2(200, 300));
    game.StepFrames(3);
    EXPECT_EQ(input->moveAmount, 0.0f);
    EXPECT_FALSE(stick->onScreenStick->held());
}

TEST_F(TouchControls, TheHintShowsAfterTenQuietSecondsInTheHubOnly) {
    // A short touch starts the quiet time at a known moment. 9.5 s after it the hint is still due,
    // and one second more passes the ten-second mark.
    hands->Touch(Vector2(300, 300));
    game.StepFrames(2);
    hands->EndTouch(Vector2(300, 300));
    Run(9.5f);
    EXPECT_FALSE(stick->tutorialGO->activeSelf());
    Run(1.0f);
    EXPECT_TRUE(stick->tutorialGO->activeSelf());
    hands->Touch(Vector2(300, 300));
    game.StepFrames(2);
    EXPECT_FALSE(stick->tutorialGO->activeSelf()) << "a press hides it";
    hands->EndTouch(Vector2(300, 300));

    GameManager::i->currentMiniGame = CurrentMiniGame::IO;
    // Well over ten seconds, so only the mode can be keeping the hint away.
    Run(15.0f);
    EXPECT_FALSE(stick->tutorialGO->activeSelf()) << "never in an arena";
}

// Walking with keys or a stick is activity too, and the hint speaks of the device used last.
TEST_F(TouchControls, KeyboardAndGamepadPlayersGetTheHintOnlyWhenIdleInTheirOwnWords) {
    struct Case {
        const char* device;
        std::function<void(bool)> walk;  // true: start walking, false: stop
        const char* words;
    };
    const Case cases[] = {
        {"keyboard", [this](bool on) { on ? hands->PressKey("w") : hands->ReleaseKey("w"); },
         JoystickHandle::kHintKeys},
        {"gamepad",
         [this](bool on) {
             on ? hands->MoveStick({0, 1}) : hands->ReleaseStick();
         },
         JoystickHandle::kHintStick},
        {"touch",
         [this](bool on) {
             if (on) {
                 // The finger stays where it landed: holding counts as activity even without a
                 // drag.
                 hands->Touch(Vector2(300, 300));
             } else {
                 hands->EndTouch(Vector2(300, 300));
             }
         },
         JoystickHandle::kHintDrag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        c.walk(true);
        // Longer than the idle limit, so a timer that overlooked this device would bring the hint
        // up here.
        Run(12.0f);
        EXPECT_FALSE(stick->tutorialGO->activeSelf()) << "walking for 12 s is not idling";
        c.walk(false);
        Run(10.5f);
        ASSERT_TRUE(stick->tutorialGO->activeSelf()) << "idle for 10 s";
        EXPECT_EQ(stick->hintText->text, c.words);
        c.walk(true);
        Run(0.2f);
        EXPECT_FALSE(stick->tutorialGO->activeSelf()) << "moving again hides it";
        // Ends on a released control, so the next device in the table starts with nothing held.
        c.walk(false);
        Run(0.2f);
    }
}

TEST_F(TouchControls, HoldingARepeatButtonClicksFasterAndFaster) {
    Canvas* canvas = UIFactory::CreateCanvas(game.world(), "TestButtons", 60);
    Button* button = UIFactory::CreateButton("Plus", canvas->GetComponent<RectTransform>(), "+");
    button->gameObject()->AddComponent<HoldToInvokeBtn>();
    std::vector<float> clicks;
    // The repeats arrive through the button's ordinary onClick, so one listener records both them
    // and the click on release.
    button->onClick.AddListener([&] { clicks.push_back(Time::time()); });
    game.StepFrames(2);
    const Vector3 at = button->transform()->position();
    const Vector2 point(at.x, at.y);

    ui->PointerDown(EventSystem::kMousePointer, point);
    game.StepFrames(1);
    // Read after the frame that handled the press, so it can be compared with the time stamp of
    // the first repeat.
    const float pressed = Time::time();
    Run(2.0f);
    // Counted before the release, which adds one more click: 7 repeats, then 8 clicks in all.
    const size_t repeats = clicks.size();
    ui->PointerUp(EventSystem::kMousePointer, point);
    game.StepFrames(1);

    ASSERT_EQ(repeats, 7u) << "about 0, 0.45, 0.85, 1.2, 1.5, 1.75 and 1.95 s";
    EXPECT_NEAR(clicks[0], pressed, 1e-4f) << "the first repeat comes at once";
    // Each gap is 0.05 s shorter than the one before. Together they make 1.95 s, so the seventh
    // click just fits into the 2 s hold.
    const float gaps[] = {0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f};
    // Clicks can only fall on frames, so a gap may be off by one frame, 1/60 s, plus a little
    // rounding.
    for (size_t k = 1; k < repeats; ++k)
        EXPECT_NEAR(clicks[k] - clicks[k - 1], gaps[k - 1], 1.0f / 60.0f + 1e-3f) << k;
    EXPECT_EQ(clicks.size(), repeats + 1) << "the ordinary click on release";
    Run(1.0f);
    EXPECT_EQ(clicks.size(), repeats + 1) << "released: no more repeats";
}

// The walking hint is for the hub itself: not while an entry panel is up (the slap duel's shows the stage
// through its middle, where the hint would stand), and back once the panel is closed and the player idles.
TEST(TouchHint, TheHintStaysAwayWhileAnEntryPanelIsUp) {
    GameHarness game(12345, "slap:entry");
    game.Step(6.0f);
    ASSERT_NE(UIController::i, nullptr);
    GameObject* panel = UIController::i->uIEnterSlap;
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the situation opens the slap duel's panel";
    JoystickHandle* stick = UIController::i->control;
    ASSERT_TRUE(stick && stick->tutorialGO);
    // Longer than the idle limit, so without the panel the hint would be up by now.
    game.Step(JoystickHandle::kIdleHintSeconds + 2.0f);
    EXPECT_FALSE(stick->tutorialGO->activeSelf()) << "not over the entry panel";

    UiEnterSlap* entry = panel->GetComponent<UiEnterSlap>();
    ASSERT_TRUE(entry && entry->closeBtn);
    // The layout is brought up to date first because the tap is aimed at the centre of the
    // button's world rectangle.
    UISystem::Of(game.world())->Layout();
    EventSystem::Of(game.world())->Tap(entry->closeBtn->GetComponent<RectTransform>()->WorldRect().center());
    game.StepFrames(2);
    ASSERT_FALSE(panel->activeInHierarchy());
    game.Step(JoystickHandle::kIdleHintSeconds + 1.0f);
    EXPECT_TRUE(stick->tutorialGO->activeSelf()) << "idle in the hub again";
}

}  // namespace
