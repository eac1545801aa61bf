#pragma once
// The reward icon's parts, linked by the template that builds it: the group fades it, the image shows the
// currency and the text its amount.
#include "platform/render/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

class CanvasGroup;
class Image;
class Text;

class FlyingStuff : public Component {
public:
    CanvasGroup* canvasGroup = nullptr;
    Image* icon = nullptr;
    Text* value = nullptr;

    // The template's picture and text colour, put back each time a pooled icon is reused.
    void Remember();
    void Restore();

private:
    bool remembered = false;
    SpritePtr templateIcon;
    Color templateColor = Color::white();
};
