#pragma once
// Removes its object `lifeTime` seconds (game time) after it starts: spawned effects clean up after
// themselves.
#include "platform/runtime/Component.h"

class DestroyEffTimer : public Component {
public:
    float lifeTime = 2.0f;
    void Start() override;
};
