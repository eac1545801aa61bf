#pragma once
// The new-hand banner: slides in, rests, slides out and hides `parent`. Runs on unscaled time, so it
// finishes while the game is paused.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"

class RectTransform;

class ArmUnlockEff : public Component {
public:
    Vector2 posFrom{0, 0};
    Vector2 posTo{0, 0};
    Vector2 posLeave{0, 0};
    float timeMove = 1.0f;
    Ease ease = Ease::OutBack;
    Ease easeClose = Ease::InBack;
    Ref<RectTransform> rect;  // none: this object's own
    Ref<GameObject> parent;
    float delayMove = 0.0f;

    static constexpr float kRestSeconds = 2.0f;

    // Restarts the whole motion from posFrom.
    void Show();

private:
    RectTransform* Rect() const;
};
