#pragma once
// A meter's pointer swinging while the meter is shown: from +swing to -swing degrees about the view axis
// and back, timePointer seconds a swing, eased by `curve` (linear without one), without end; it stops
// when the meter is hidden. The timing meters of the punching machine and the slap duel derive.
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/tween/EaseCurve.h"
#include "platform/tween/Tween.h"

class SwingingPointer : public Component {
public:
    Transform* pointer = nullptr;
    float timePointer = 1.0f;
    // Without one the swing runs linear.
    std::shared_ptr<const EaseCurve> curve;

    // A local angle about the view axis in -180 ... 180 (angles above 90 are read as that minus 360).
    static float SignedAngle(float angle) { return angle > 90.0f ? angle - 360.0f : angle; }
    // The pointer's angle now, signed as above; 0 without a pointer.
    float PointerAngle() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit SwingingPointer(float swingDegrees) : swing(swingDegrees) {}

private:
    float swing;
    Tween tween;
};
