#pragma once
// Layouts are built inside a scene or template build, before any Awake; elements are reached through
// their components, not through links set up on waking.
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

inline RectTransform* RectOf(const Component* c) {
    return c ? c->GetComponent<RectTransform>() : nullptr;
}
