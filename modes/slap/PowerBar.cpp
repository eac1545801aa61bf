/*
 * Turns the swinging pointer's angle into a slap zone and shows the damage that zone would deal.
 * The zone is refreshed on showing and late in each frame.
 */
#include "modes/slap/PowerBar.h"

#include <cmath>

#include "core/Util.h"
#include "modes/slap/SlapManager.h"
#include "modes/slap/SlapStat.h"
#include "platform/ui/Text.h"

ColorSection PowerBar::ZoneOf(float angle) {
    const float a = SignedAngle(angle);
    // The tests run from the outside in: -45 is red, -10 yellow, 7 green and 8 yellow.
    if (a <= -45.0f || a > 45.0f) return ColorSection::Red;
    if (a <= -10.0f || a > 7.0f) return ColorSection::Yellow;
    return ColorSection::Green;
}

// SlapStat::Slap holds the same factors as its own numbers; change both together, or the display
// and the real damage part.
float PowerBar::Factor(ColorSection zone) {
    switch (zone) {
        case ColorSection::Red:
            return 0.8f;
        case ColorSection::Green:
            return 1.2f;
        default:
            return 1.0f;
    }
}

void PowerBar::OnEnable() {
    SwingingPointer::OnEnable();
    Refresh();
}

void PowerBar::LateUpdate() {
    Refresh();
}

void PowerBar::Refresh() {
    if (pointer) color = ZoneOf(PointerAngle());
    if (!dmg) return;
    const SlapStat* hero = SlapManager::i ? SlapManager::i->playerStat : nullptr;
    const double attack = hero ? hero->attack : 0.0;
    // Rounded down as in SlapStat::OnSlapHit: an attack of 57 in green gives 68.4, shown as 68.
    dmg->text = Util::Convert(std::floor(static_cast<double>(Factor(color)) * attack));
}
