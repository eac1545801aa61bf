#pragma once
// The revive panel of the arenas with a revive: for 10 s a rewarded advert brings the hero back into the
// fight; the no-thanks button or the end of the countdown ends it (the arena's ReviveDeclined). In the
// tutorial the panel does nothing.
#include "core/CurrentMiniGame.h"
#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

class Button;
class Image;
class Text;

class UIRevive : public Component {
public:
    static constexpr float kSeconds = 10.0f;

    Text* cdRevive = nullptr;  // whole seconds left and "s"
    Image* fill = nullptr;     // the countdown ring
    float temp = 0;            // seconds left
    Button* reviveBtn = nullptr;
    Button* noTksBtn = nullptr;

    // Both run each time the panel is shown, with the mode now played.
    void BattleReviveSetup(CurrentMiniGame currentMinigame);
    void CounterStart(CurrentMiniGame currentMinigame);

    void OnEnable() override;
    void Update() override;
    // Hiding the panel stops its countdown, so a button that hides it does not end the fight again.
    void OnDisable() override;

private:
    void EndFight();
    void RefreshText();
    CurrentMiniGame mode = CurrentMiniGame::None;
    bool counting = false;
    Tween countdown;
};
