#pragma once
// Clips the element's descendants to the shape of the graphic on the same object: they are drawn, and
// hit, only inside it. A descendant graphic whose stencilComparison is NotEqual is drawn only outside it
// instead, which turns the mask into a hole (the screen transition's shrinking circle).
#include "platform/runtime/Component.h"

class Mask : public Component {
public:
    bool showMaskGraphic = true;

    void Awake() override;
    void OnDestroy() override;
};
