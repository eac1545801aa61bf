#pragma once
// A UTF-8 text in the element's rectangle, wrapped at its width and placed by alignment. Drawn with the
// interface font (it covers Latin and Simplified Chinese).
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    // A dark outline helps texts over busy 3D backgrounds.
    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.75f);

    Text() { raycastTarget = false; }
    void Paint(UIPainter& painter, Color finalColor) const override;
};
