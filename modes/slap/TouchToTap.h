#pragma once
// The duel's tap button: a tap while the power bar is shown slaps from the zone under its pointer. Also
// the hit label over the opponent: a picture per zone (weak, good, mega) that pops up and fades.
#include <array>
#include <string>

#include "modes/slap/ColorSection.h"
#include "platform/runtime/Component.h"

class Button;
class Image;
class PowerBar;
class Text;

class TouchToTap : public Component {
public:
    static TouchToTap* i;

    PowerBar* power = nullptr;
    Image* ic_Dmg = nullptr;
    // Sprite names: [0] red label, [1] yellow label, [2] green label.
    std::array<std::string, 3> textDmg;
    Button* btn = nullptr;
    // The word on the label, per zone in the same order, faded with it (when set).
    Text* word = nullptr;
    std::array<std::string, 3> words;

    static constexpr float kLabelSeconds = 2.0f;  // shown before it fades
    static constexpr float kFadeSeconds = 1.0f;

    void Click();
    void ShowText(ColorSection color);
    void FadeOutImg();

    void Awake() override;
    // The button looks usable only while a tap would slap.
    void Update() override;
    void OnDestroy() override;
};
