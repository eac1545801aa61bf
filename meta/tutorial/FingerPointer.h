#pragma once
// A bobbing pointer on the interface: while shown it moves down by `range` and back, over and over.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"
#include "platform/tween/Tween.h"

class FingerPointer : public Component {
public:
    float range = 100.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 home;
    Tween bob;
};
