/*
 * Links the group to its element's RectTransform, and unlinks it only if no other group has
 * replaced it.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

void CanvasGroup::Awake() {
    EnsureRectTransform(gameObject())->groupComponent = this;
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->groupComponent == this)
        rt->groupComponent = nullptr;
}
