#pragma once
// A text standing in the world (a cooldown over a machine, a name over a head): drawn over the picture
// at its projected point, its height fontSize world units at that distance, facing the screen.
#include <string>

#include "platform/render/Renderer.h"
#include "platform/runtime/Color.h"

class WorldText : public Renderer {
public:
    std::string text;
    float fontSize = 0.5f;  // world units
    Color color = Color::white();
    bool outline = true;

    Kind kind() const override { return Kind::Text; }
};
