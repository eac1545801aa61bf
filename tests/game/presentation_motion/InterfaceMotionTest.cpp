/*
 * Runs the interface motion components in a MotionWorld, with no game behind them, and checks
 * scale and position at chosen moments. Most of them start when their object becomes active, so
 * tests often hide the object, set the fields and then show it. The cases that matter are the
 * interrupted ones: shown again while sliding, released while squashing, hidden while pulsing. The
 * last two tests check how the canvas reference size follows the shape of the screen.
 */
#include <gtest/gtest.h>

#include "MotionWorld.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "presentation/ui/AnimUIMove.h"
#include "presentation/ui/BouncyUI.h"
#include "presentation/ui/BtnAnim.h"
#include "presentation/ui/CanvasReferenceScaler.h"
#include "presentation/ui/ScaleOnEnable.h"

namespace {

void ExpectVec(Vector2 a, Vector2 b, float tol = 0.5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(AnimUIMove, ShowingAgainMidSlideRestartsFromPosFrom) {
    MotionWorld t;
    RectTransform* panel = UIFactory::CreateElement("Panel", t.root(), {400, 400});
    // Hidden while the fields are set, so the first slide starts on showing and already uses these
    // values.
    panel->gameObject()->SetActive(false);
    auto* anim = panel->gameObject()->AddComponent<AnimUIMove>();
    anim->posFrom = {0, -1500};
    anim->posTo = {0, 0};
    anim->scaleFrom = {0.5f, 0.5f, 1};
    anim->timeMove = 0.5f;
    anim->timeScale = 0.5f;
    int started = 0, completed = 0;
    anim->startAnim.AddListener([&] { ++started; });
    anim->completeAnim.AddListener([&] { ++completed; });

    panel->gameObject()->SetActive(true);
    t.Step(0.25f);
    EXPECT_GT(panel->anchoredPosition().y, -1400);

    // Hiding and showing at half time must put the panel back at the start at once, without
    // waiting for a frame.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    ExpectVec(panel->anchoredPosition(), anim->posFrom);
    EXPECT_NEAR(panel->localScale().x, 0.5f, 1e-4f);
    // The paused game does not hold the panel back.
    t.world.time.timeScale = 0.0f;
    t.Step(0.6f);
    ExpectVec(panel->anchoredPosition(), anim->posTo);
    EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-4f);
    // Each showing raises the start event, so two showings give two starts.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(completed, 1);  // the interrupted slide never arrived
}

TEST(AnimUIMove, CloseSlidesBackAndHidesItsParent) {
    MotionWorld t;
    RectTransform* holder = UIFactory::CreateStretched("Holder", t.root());
    RectTransform* panel = UIFactory::CreateElement("Panel", holder, {400, 400});
    auto* anim = panel->gameObject()->AddComponent<AnimUIMove>();
    anim->posFrom = {0, -1500};
    anim->timeMove = 0.3f;
    anim->timeScale = 0.3f;
    anim->parent = holder->gameObject();
    // Longer than the 0.3 s opening, so Close begins from a panel at rest.
    t.Step(0.5f);
    anim->Close();
    // Close does not jump: straight after the call the panel still stands at posTo, and it needs
    // time to travel back.
    ExpectVec(panel->anchoredPosition(), anim->posTo);
    t.Step(0.5f);
    ExpectVec(panel->anchoredPosition(), anim->posFrom);
    // The object set as parent is hidden once the slide is over, which takes the panel away with
    // it.
    EXPECT_FALSE(holder->gameObject()->activeSelf());
}

TEST(BtnAnim, ReleaseSpringsBackFromWhereTheSquashWas) {
    MotionWorld t;
    Button* button = UIFactory::CreateButton("Btn", t.root(), "Go");
    auto* anim = button->gameObject()->AddComponent<BtnAnim>();
    anim->time_ = 0.2f;
    RectTransform* rt = button->GetComponent<RectTransform>();
    // Shown again, it pops in from nothing.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_NEAR(rt->localScale().x, 0.0f, 1e-4f);
    t.Step(0.3f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-4f);

    Vector2 centre = rt->WorldRect().center();
    // The press is queued and takes effect in ProcessPending, so the squash is running before the
    // two frames below.
    t.events->PointerDown(0, centre);
    t.events->ProcessPending();
    t.world.Step(1.0f / 60);
    t.world.Step(1.0f / 60);
    float squashed = rt->localScale().x;
    EXPECT_LT(squashed, 0.99f);
    // Two frames are about 0.033 s of a 0.2 s animation. The release must come while the squash is
    // still moving, or the test would not cover the interruption.
    EXPECT_GT(squashed, 0.8f);  // the squash had not ended

    t.events->PointerUp(0, centre);
    t.events->ProcessPending();
    t.world.Step(1.0f / 60);
    float first = rt->localScale().x;
    // One frame on it is still near the squash, not jumped to either end.
    EXPECT_NEAR(first, squashed, 0.1f);
    EXPECT_GT(first, squashed);
    t.Step(0.15f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-4f);
}

// The authored scale is 2, so a component that fell back to 1 on hiding would fail here. Hiding
// comes 0.05 s into the press, before the squash has settled.
TEST(BtnAnim, HidingRestoresTheAuthoredScale) {
    MotionWorld t;
    RectTransform* rt = UIFactory::CreateElement("Btn", t.root());
    rt->SetLocalScale({2, 2, 1});
    auto* anim = rt->gameObject()->AddComponent<BtnAnim>();
    anim->targetScaleValue = {2, 2, 1};
    anim->Press();
    t.Step(0.05f);
    rt->gameObject()->SetActive(false);
    EXPECT_NEAR(rt->localScale().x, 2.0f, 1e-4f);
}

TEST(ScaleOnEnable, WaitsThenGrowsWhileSliding) {
    MotionWorld t;
    RectTransform* from = UIFactory::CreateElement("From", t.root());
    from->SetAnchoredPosition({-400, 0});
    RectTransform* rt = UIFactory::CreateElement("Badge", t.root());
    rt->gameObject()->SetActive(false);
    auto* pop = rt->gameObject()->AddComponent<ScaleOnEnable>();
    pop->StartPos = from->transform();
    pop->EndPos = {200, 0};
    pop->delay = 0.5f;
    rt->gameObject()->SetActive(true);
    EXPECT_NEAR(rt->localScale().x, 0.0f, 1e-4f);
    t.Step(0.4f);
    EXPECT_NEAR(rt->localScale().x, 0.0f, 1e-4f);
    // At 0.75 s the wait of 0.5 s is over and 0.25 s of motion has passed. Halfway from -400 to
    // 200 is -100, and the scale is near 0.5.
    t.Step(0.35f);  // half of the grow and the slide
    EXPECT_NEAR(rt->localScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(rt->anchoredPosition().x, -100, 15);
    t.Step(0.5f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-4f);
    ExpectVec(rt->anchoredPosition(), {200, 0});
}

// One pulse takes a second: 1.1 at its peak after 0.5 s and back to 1 after 1 s, even with the
// time scale at 0.
TEST(BouncyUI, RepeatingPulseRunsThroughPauseAndStopsWhenHidden) {
    MotionWorld t;
    RectTransform* rt = UIFactory::CreateElement("Badge", t.root());
    rt->gameObject()->SetActive(false);
    auto* bounce = rt->gameObject()->AddComponent<BouncyUI>();
    bounce->repeat = true;
    bounce->delay = 0.0f;
    rt->gameObject()->SetActive(true);
    t.world.time.timeScale = 0.0f;
    t.Step(0.5f);
    EXPECT_NEAR(rt->localScale().x, 1.1f, 0.01f);
    t.Step(0.5f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 0.01f);
    rt->gameObject()->SetActive(false);
    // The tween is looked up by its component. A repeating one would never end by itself, so
    // hiding has to stop it.
    EXPECT_FALSE(Tween::IsTweening(bounce));
}

struct ScreenCase {
    const char* name;
    int width, height;
    Vector2 reference;
    float match;
};

// The dividing shape is 9:16. A 900 by 2100 screen is taller, so the reference keeps 1080 across
// and grows to 1080 * 2100 / 900 = 2520. A 1536 by 2048 screen is wider, so the reference stays
// 1080 by 1920 and the height is matched.
TEST(CanvasReferenceScaler, TallPhonesGainHeightAndTabletsMatchHeight) {
    const ScreenCase cases[] = {
        {"9:21 phone", 900, 2100, {1080, 2520}, 0.0f},
        {"9:16 phone", 1080, 1920, {1080, 1920}, 0.0f},
        {"3:4 tablet", 1536, 2048, {1080, 1920}, 1.0f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        MotionWorld t(c.width, c.height);
        auto* scaler = t.canvas->GetComponent<CanvasScaler>();
        t.canvas->gameObject()->AddComponent<CanvasReferenceScaler>();
        // Read before any frame has run, so the values must be set as the component is added. The
        // canvas size below is read after one frame.
        EXPECT_NEAR(scaler->referenceResolution.x, c.reference.x, 0.5f);
        EXPECT_NEAR(scaler->referenceResolution.y, c.reference.y, 0.5f);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        t.Step(1.0f / 60);
        // Tall screens keep the reference width across; tablets fit the reference height.
        if (c.match == 0.0f)
            EXPECT_NEAR(t.canvas->size().x, 1080, 0.5f);
        else
            EXPECT_NEAR(t.canvas->size().y, 1920, 0.5f);
    }
}

TEST(CanvasReferenceScaler, FollowsAScreenResize) {
    MotionWorld t(900, 2100);
    auto* scaler = t.canvas->GetComponent<CanvasScaler>();
    t.canvas->gameObject()->AddComponent<CanvasReferenceScaler>();
    // The tall screen had a reference height of 2520; after the change to a tablet shape, one
    // frame is enough to bring it to 1920.
    RenderSystem::Of(t.world)->SetScreenSize(1536, 2048);
    t.Step(1.0f / 60);
    EXPECT_NEAR(scaler->referenceResolution.y, 1920, 0.5f);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

}  // namespace
