#include "combat/input/HoldToInvokeBtn.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"

void HoldToInvokeBtn::Start() {
    btn = GetComponent<Button>();
    // Long ago, so the first frame of a hold repeats at once.
    timeInoke = -std::numeric_limits<float>::max();
    if (!btn) return;
    // The button may outlive this component.
    Ref<HoldToInvokeBtn> self = this;
    btn->onPointerDown.AddListener([self] {
        if (self) self->OnPointerDown();
    });
    btn->onPointerUp.AddListener([self] {
        if (self) self->OnPointerUp();
    });
}

void HoldToInvokeBtn::OnPointerDown() {
    isPressed = true;
    timeDelayed = timeDelayHold;
}

void HoldToInvokeBtn::OnPointerUp() {
    isPressed = false;
    timeDelayed = timeDelayHold;
}

void HoldToInvokeBtn::OnDisable() {
    isPressed = false;
}

void HoldToInvokeBtn::Update() {
    // The interface has no keyboard selection: a button counts as selected while it is held and usable.
    if (!isPressed || !btn || !btn->IsInteractable()) return;
    const float now = Time::time();
    if (now - timeInoke <= timeDelayed) return;
    timeDelayed = std::clamp(timeDelayed - kStep, kShortest, timeDelayHold);
    timeInoke = now;
    btn->onClick.Invoke();
}
