/*
 * Tracks a control's pressed state and turns it, with interactability, into a tint on the target
 * graphic. A press counts only while IsInteractable() holds, but a release clears the state
 * regardless. Both end in RefreshTint, which works the tint out afresh.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    RefreshTint();
}

void Selectable::SetInteractable(bool value) {
    isInteractable = value;
    if (!value) pressed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    if (!isInteractable || !isActiveAndEnabled()) return false;
    for (const GameObject* g = gameObject(); g; g = g->ParentObject()) {
        auto* group = g->GetComponent<CanvasGroup>();
        if (group && group->enabled()) {
            if (!group->interactable) return false;
            // The group's own flag was tested first, so it still blocks; only groups further up
            // are skipped.
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    pressed = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, so a control blocked by a group in mid-press shows the disabled
    // colour.
    g->stateTint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}
