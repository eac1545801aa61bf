#pragma once
// One cell of the name picker.
#include "platform/runtime/Component.h"

class Button;
class Text;

class NameItem : public Component {
public:
    Text* namePlayer = nullptr;
    Button* nameBtn = nullptr;
};
