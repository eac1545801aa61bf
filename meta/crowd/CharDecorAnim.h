#pragma once
// Takes the slap-hit and footstep clip events of the shared character animations on a decorative
// character, where they have nothing to do (a crowd's steps would drown the hero's).
#include "platform/runtime/Component.h"

class CharDecorAnim : public Component {
public:
    void OnSlapHit() {}

    bool OnAnimationEvent(std::string_view function, std::string_view) override {
        if (function == "FootStep") return true;
        if (function != "OnSlapHit") return false;
        OnSlapHit();
        return true;
    }
};
