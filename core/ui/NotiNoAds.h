#pragma once
// The notification pop-up: shows a short text, rises 150 units over 2 s, waits 0.5 s, fades out over
// 0.5 s and removes itself. It runs on unscaled time so that a paused game cannot leave it on screen.
#include <string>

#include "platform/runtime/Component.h"

class Text;
class CanvasGroup;

class NotiNoAds : public Component {
public:
    static constexpr float kRise = 150.0f;
    static constexpr float kRiseSeconds = 2.0f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    Text* text = nullptr;          // the child text when left empty
    CanvasGroup* group = nullptr;  // the group on this object when left empty

    void Show(const std::string& message);

    void Awake() override;
};
