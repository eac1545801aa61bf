#pragma once
// Pop in: shown, the element starts at scale 0 and, after `delay`, grows to targetScaleValue, sliding
// from StartPos to EndPos at the same time when isSetPos and a StartPos are given.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"

class ScaleOnEnable : public Component {
public:
    Vector3 targetScaleValue{1, 1, 1};
    // Where the slide starts: this object's position.
    Ref<Transform> StartPos;
    bool isSetPos = true;
    Vector2 EndPos{0, 0};  // anchored position
    float moveTime = 0.5f;
    Ease easeMove = Ease::Linear;
    float scaleTime = 0.5f;
    Ease easeScale = Ease::Linear;
    bool setUpdate = false;  // unscaled time
    float delay = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};
