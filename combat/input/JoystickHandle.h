#pragma once
// The floating stick: a press anywhere on its area centres the stick there, drags steer the hero through
// the on-screen stick, and a quick flick (short, fast, long enough) dashes through the on-screen dash
// button. Also shows a hint in the hub when the player has not moved or pressed anything for a while, in
// the words of the device used last (keys, stick or drag).
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"
#include "platform/ui/EventHandlers.h"

class CanvasGroup;
class OnScreenButton;
class OnScreenStick;
class RectTransform;
class Text;

class JoystickHandle : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    RectTransform* joyStick = nullptr;
    OnScreenStick* onScreenStick = nullptr;
    OnScreenButton* onScreenButton = nullptr;
    GameObject* tutorialGO = nullptr;
    Text* hintText = nullptr;  // the hint's words, set to fit the last device
    float timeTouch = 0.0f;
    CanvasGroup* joystickBtn = nullptr;
    float dashSpeedThreshold = 1000.0f;    // pixels per second
    float dashDistanceThreshold = 100.0f;  // pixels
    float holdThreshold = 0.2f;            // seconds
    Vector2 startPosition;
    float totalDistance = 0.0f;
    float holdTime = 0.0f;
    float speed = 0.0f;

    // Seconds without a press after which the hub shows the hint.
    static constexpr float kIdleHintSeconds = 10.0f;
    static constexpr const char* kHintDrag = "按住并拖动来移动";
    static constexpr const char* kHintKeys = "按 W A S D 键来移动";
    static constexpr const char* kHintStick = "推动左摇杆来移动";

    void Start() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

private:
    void Release();
    void SetVisible(bool visible);
};
