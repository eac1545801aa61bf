#pragma once
// The slap duel's timing meter: while shown, the pointer swings from +77 to -77 degrees and back,
// timePointer seconds a swing, linear; every frame `color` is the zone under it, and `dmg` (when set)
// shows what a slap there would take off the opponent.
#include "modes/common/SwingingPointer.h"
#include "modes/slap/ColorSection.h"

class Text;

class PowerBar : public SwingingPointer {
public:
    static constexpr float kSwing = 77.0f;

    ColorSection color = ColorSection::Red;
    Text* dmg = nullptr;

    PowerBar() : SwingingPointer(kSwing) {}

    // The zone of a pointer angle in degrees (above 90 read as that minus 360): red at -45 and below or
    // beyond 45, yellow at -10 and below or beyond 7, green in (-10, 7].
    static ColorSection ZoneOf(float angle);
    // The damage factor of a zone: 0.8 red, 1.0 yellow, 1.2 green (1.0 for any other).
    static float Factor(ColorSection zone);

    void OnEnable() override;
    // After the frame's tweens, so the zone is the one under the pointer as drawn.
    void LateUpdate() override;

private:
    void Refresh();
};
