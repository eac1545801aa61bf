/*
 * Links the mask to its element's RectTransform and unlinks it only while still the one
 * registered.
 */
#include "platform/ui/Mask.h"

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

void Mask::Awake() {
    EnsureRectTransform(gameObject())->maskComponent = this;
}

void Mask::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->maskComponent == this)
        rt->maskComponent = nullptr;
}
