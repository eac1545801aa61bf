#pragma once
// Button pop and squash: shown, the button grows from 0 to targetScaleValue (sliding in from StartPos
// when set); pressed, it squashes to 0.8x; released, it springs back from wherever the squash was.
// Presses come from the Button on the same object (its pointer down and up), or from calls to Press and
// Release; it does not take pointer events itself, so it never hides them from that Button.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/UIEvent.h"

class Button;

class BtnAnim : public Component {
public:
    Vector3 targetScaleValue{1, 1, 1};
    Ref<Transform> StartPos;
    bool isSetPos = false;
    Vector2 EndPos{0, 0};  // anchored position
    float time_ = 0.5f;
    bool setUpdate = false;  // unscaled time
    float delay = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Press();
    void Release();

private:
    Vector3 startScale{1, 1, 1};
    Ref<Button> button;
    ListenerId downListener = 0;
    ListenerId upListener = 0;
};
