#pragma once
// The confirmation of a profile change: the chosen name and country, and OK.
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;

class ConfirmChangeInfoUI : public Component {
public:
    Text* namePlayer = nullptr;
    Image* ic_country = nullptr;
    Text* nameCountry = nullptr;
    Button* okBtn = nullptr;
};
