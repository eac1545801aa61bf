#pragma once
// Pivot swing-in: shown, the pivot moves from startPivot to endPivot, which swings the element about its
// anchor.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/tween/Ease.h"

class UIStartAnim : public Component {
public:
    Vector2 startPivot{0.5f, 0.5f};
    Vector2 endPivot{0.5f, 0.5f};
    float time_ = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutBack;

    void OnEnable() override;
    void OnDisable() override;
};
