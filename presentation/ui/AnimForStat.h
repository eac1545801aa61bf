#pragma once
// Stat bar growth: the bar starts empty (width 0) and grows back to its authored width over 0.5 s each
// time it is shown.
#include "platform/runtime/Component.h"

class AnimForStat : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    float fullWidth() const { return width; }

private:
    float width = 0.0f;
};
