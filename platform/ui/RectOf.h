#pragma once
// The rect of an interface element, reached through its component: layouts built in code hold components,
// not the links set up on waking.
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

inline RectTransform* RectOf(const Component* c) {
    return c ? c->GetComponent<RectTransform>() : nullptr;
}
