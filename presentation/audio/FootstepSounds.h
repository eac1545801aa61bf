#pragma once
// Footsteps from the walk and run cycles: each "FootStep" clip event of the object's animator plays
// "Step" where the object stands, positioned, so a step far from the camera is quieter and panned.
#include "platform/runtime/Component.h"

class FootstepSounds : public Component {
public:
    static constexpr const char* kEvent = "FootStep";
    static constexpr const char* kSound = "Step";

    // Off: the steps are taken in silence (the event is still handled).
    bool audible = true;

    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};
