#include "modes/boxing/DigitReel.h"

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"

void DigitReel::Play() {
    playing = true;
    if (strip) strip->gameObject()->SetActive(true);
}

void DigitReel::Stop() {
    playing = false;
    if (strip) strip->gameObject()->SetActive(false);
}

void DigitReel::Update() {
    if (!playing || !strip) return;
    // Ten lines make one turn of the reel; the eleventh "0" meets the first as it wraps.
    offset = std::fmod(offset + digitsPerSecond * Time::deltaTime(), 10.0f);
    // Line k sits k lines below the strip's top; lifting the strip by `offset` lines shows line `offset`.
    strip->SetAnchoredPosition({0, (offset - 5.0f) * lineHeight});
}
