#pragma once
// Fades and gates a whole sub-tree. Effective alpha is the product of every group from the canvas down
// (unless ignoreParentGroups); interactable and blocksRaycasts are and-ed the same way.
// Hit-testing: a sub-tree whose effective alpha is 0 or that does not block raycasts lets pointers through
// to what lies behind; a non-interactable one is still hit (it covers what is behind) but its controls do
// not react.
#include "platform/runtime/Component.h"

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnDestroy() override;
};
