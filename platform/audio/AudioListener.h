#pragma once
// The ears of positioned sound: distance and left/right balance are measured from this object's transform.
// The first enabled listener of a world is the one used.
#include "platform/runtime/Component.h"

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};
