/*
 * Builds one touch area that takes the presses and hangs the stick's drawing and a hint under it.
 * The on-screen stick, the dash button and the JoystickHandle share the area's object, while the
 * ring, knob and hint ignore raycasts so that a press on them still lands on the area. The handle
 * comes last because it is given pointers to all the other parts.
 */
#include "content/characters/HeroControls.h"

#include "combat/input/JoystickHandle.h"
#include "content/UiBuild.h"
#include "content/characters/StickKnob.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace HeroControls {

namespace {
constexpr float kStickRange = 80.0f;  // screen pixels for full deflection
}  // namespace

JoystickHandle* BuildFloatingStick(RectTransform* parent) {
    // The touch area: the lower 60 % of the screen, invisible but hit by presses.
    Image* area = UIFactory::CreateImage("JoystickArea", parent, "White", Color(1, 1, 1, 0), {100, 100});
    RectTransform* areaRect = RectOf(area);
    areaRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.6f});
    // With no extra size the rect equals its anchors, replacing the 100 by 100 above: under a
    // parent 1000 high it covers the lowest 600.
    areaRect->SetSizeDelta({0, 0});
    areaRect->SetAnchoredPosition({0, 0});
    // The first sibling is drawn first, so the parent's other children lie over the area and get
    // the press where they overlap it.
    areaRect->SetAsFirstSibling();

    Image* ring =
        UIFactory::CreateImage("Joystick", areaRect, "Ring", Color(0.1f, 0.12f, 0.2f, 0.6f), {260, 260});
    ring->raycastTarget = false;
    RectTransform* ringRect = RectOf(ring);
    // The knob is a child of the ring, so this group's alpha applies to both.
    ringRect->gameObject()->AddComponent<CanvasGroup>();
    Image* knob =
        UIFactory::CreateImage("Knob", ringRect, "Circle", Color(0.1f, 0.12f, 0.2f, 0.75f), {120, 120});
    knob->raycastTarget = false;

    auto* stick = areaRect->gameObject()->AddComponent<OnScreenStick>();
    stick->controlPath = kStickPath;
    stick->movementRange = kStickRange;
    auto* dash = areaRect->gameObject()->AddComponent<OnScreenButton>();
    dash->controlPath = kDashPath;

    auto* drawKnob = RectOf(knob)->gameObject()->AddComponent<StickKnob>();
    drawKnob->stick = stick;
    drawKnob->centre = ringRect;

    // Dark pill so the white words read on the light gym floor.
    Image* hint = UIFactory::CreateImage("Hint", areaRect, "Rounded", Color(0, 0, 0, 0.55f), {620, 96});
    hint->raycastTarget = false;
    RectOf(hint)->SetAnchoredPosition({0, 120});
    Text* words = UIFactory::CreateText("Text", RectOf(hint), JoystickHandle::kHintDrag, 44.0f, {600, 80});
    words->raycastTarget = false;
    hint->gameObject()->SetActive(false);

    auto* handle = areaRect->gameObject()->AddComponent<JoystickHandle>();
    handle->joyStick = ringRect;
    handle->onScreenStick = stick;
    handle->onScreenButton = dash;
    handle->tutorialGO = hint->gameObject();
    handle->hintText = words;
    return handle;
}

}  // namespace HeroControls
