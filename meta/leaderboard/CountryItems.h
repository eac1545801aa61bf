#pragma once
// One cell of the country picker: a flag, its code and the button that picks it.
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;

class CountryItems : public Component {
public:
    Image* ic_flag = nullptr;  // its picture is named by the country code
    Text* nameFlag = nullptr;
    Button* countryBtn = nullptr;
};
