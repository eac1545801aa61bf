#pragma once
// A duel fighter's hit point bar: the fill, the fighter's name and "current / max".
#include <string>

#include "platform/runtime/Component.h"

class Image;
class Text;

class UIStatus : public Component {
public:
    Image* hpBar = nullptr;
    Text* oppName = nullptr;
    Text* hpTxt = nullptr;

    // The text "current / max" in the game's number form.
    static std::string HpText(double current, double max);
    // The text at once; the fill at once (seconds 0) or tweened over `seconds`, linear.
    void Show(double current, double max, float seconds);
};
