#pragma once
// The punching machine's meter: while shown, a pointer swings from +80 to -80 degrees about the view axis
// and back, timePointer seconds a swing, eased by `curve`; `color` is the zone under it, read every frame.
#include "modes/boxing/ColorMachine.h"
#include "modes/common/SwingingPointer.h"

class PowerBarMachine : public SwingingPointer {
public:
    ColorMachine color = ColorMachine::Red;

    static constexpr float kSwing = 80.0f;  // degrees either side

    PowerBarMachine() : SwingingPointer(kSwing) {}

    // The zone of a pointer angle in degrees (above 90 read as that minus 360): green within (-4, 5],
    // then yellow to 18, orange to 36.5 and red beyond, on either side.
    static ColorMachine ZoneOf(float angle);

    void OnEnable() override;
    void Update() override;
};
