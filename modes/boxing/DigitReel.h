#pragma once
// The rolling-digits effect of one score digit: while it plays, a column of the digits 0 to 9 scrolls
// through the digit's window (the window's mask clips it), as on a slot machine's reel.
#include "platform/runtime/Component.h"

class RectTransform;

class DigitReel : public Component {
public:
    RectTransform* strip = nullptr;  // a text of the eleven lines "0" to "9" and "0" again
    float lineHeight = 40.0f;        // canvas units of one line of the strip
    float digitsPerSecond = 24.0f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }

    void Update() override;

private:
    bool playing = false;
    float offset = 0.0f;  // lines scrolled, 0 to 10
};
