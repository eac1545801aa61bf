#include "modes/wheel/WheelPointer.h"

#include <algorithm>
#include <cmath>

#include "modes/wheel/FortuneWheelManager.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "presentation/audio/GlobalAudioPlayer.h"

int WheelPointer::PegIndex(float angle) const {
    // The pegs sit half a sector either side of each sector's middle.
    const float spacing = 360.0f / static_cast<float>(std::max(pegs, 1));
    return static_cast<int>(std::floor((angle + spacing * 0.5f) / spacing));
}

void WheelPointer::Start() {
    if (!wheel) return;
    lastAngle = wheel->Angle();
    travelled = lastAngle;
    lastPeg = PegIndex(travelled);
}

void WheelPointer::LateUpdate() {
    if (!wheel) return;
    // Followed by the turn between frames (a few degrees), so a disc put back by whole turns ticks nothing.
    const float now = wheel->Angle();
    travelled += Mathf::DeltaAngle(lastAngle, now);
    lastAngle = now;
    const int peg = PegIndex(travelled);
    if (peg != lastPeg) {
        tickCount += std::abs(peg - lastPeg);
        offset = knock;
        GlobalAudioPlayer::PlaySFX(tickSound);
        lastPeg = peg;
    } else {
        offset = std::max(0.0f, offset - springBack * Time::deltaTime());
    }
    // Pushed against the turn: the disc's angle grows, so the pointer leans the other way.
    transform()->SetLocalEulerAngles({0, 0, -offset});
}
