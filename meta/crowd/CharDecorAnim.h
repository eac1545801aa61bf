#pragma once
// Takes the slap-hit clip event of the shared character animations on a decorative character, where it
// has nothing to do.
#include "platform/runtime/Component.h"

class CharDecorAnim : public Component {
public:
    void OnSlapHit() {}

    bool OnAnimationEvent(std::string_view function, std::string_view) override {
        if (function != "OnSlapHit") return false;
        OnSlapHit();
        return true;
    }
};
