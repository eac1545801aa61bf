#pragma once
// Panel slide and grow: shown, the element slides from posFrom to posTo and grows from scaleFrom to one;
// Close slides it back and hides `parent`. Every tween runs on unscaled time, so panels move while the
// game is paused.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

class AnimUIMove : public Component {
public:
    Vector2 posFrom{0, 0};
    Vector2 posTo{0, 0};
    Vector3 scaleFrom{1, 1, 1};
    float timeMove = 1.0f;
    float timeScale = 1.0f;
    Ease ease = Ease::OutBack;
    Ease easeClose = Ease::InBack;
    // Shown without moving; Open and Close drive it.
    bool isNotAuto = false;
    UIEvent<> startAnim;
    UIEvent<> completeAnim;
    Ref<GameObject> parent;
    float delayMove = 0.0f;
    float delayScale = 0.0f;

    void OnEnable() override;
    // The show motion now, both parts over timeMove, without the callbacks.
    void Open();
    void Close();

private:
    RectTransform* Rect() const;
    void StopTweens();
};
