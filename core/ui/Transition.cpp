#include "core/ui/Transition.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

// The layer starts hidden, so Awake may not have run when the first transition starts.
GameObject* Transition::Layer() const {
    return layer ? layer : gameObject();
}

void Transition::SetSize(float size) {
    if (shape) shape->SetSizeDelta({size, size});
}

void Transition::StartTransition(std::function<void()> closed, std::function<void()> opened) {
    if (!shape) {
        // Without the shape there is nothing to cover the screen with; the caller must still go on.
        Log::Error("[ui] transition '{}' has no shape; the world is swapped uncovered", name());
        if (closed) closed();
        if (opened) opened();
        return;
    }
    step.Kill();
    running = true;
    // Over everything else on the canvas, whatever was added after it.
    Layer()->transform()->SetAsLastSibling();
    Layer()->SetActive(true);
    SetSize(kOpenSize);
    step = UITween::ToSizeDelta(shape, {0, 0}, kCloseSeconds)
               .SetUpdate(true)
               .OnComplete([this, closed = std::move(closed), opened = std::move(opened)] {
                   if (closed) closed();
                   step = UITween::ToSizeDelta(shape, {kOpenSize, kOpenSize}, kOpenSeconds)
                              .SetDelay(kCoveredSeconds)
                              .SetUpdate(true)
                              .OnComplete([this, opened] {
                                  running = false;
                                  if (opened) opened();
                                  Layer()->SetActive(false);
                              });
               });
}
