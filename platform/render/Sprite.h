#pragma once
// A procedural picture: layers of simple shapes in a unit box, so the game needs no artwork files. The
// interface paints the layers as vector shapes; world sprite renderers rasterise them into a texture.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/runtime/Vector2.h"

enum class SpriteShape {
    Rect,
    RoundedRect,  // param: corner radius in pixels of the drawn size (like a sliced border)
    Circle,       // an ellipse filling the box
    Ring,         // param: thickness as a fraction of the radius
    Diamond,
    Triangle,  // pointing up
    Star,      // five points; param: inner radius fraction
    LineUp,    // a bar along the box's diagonal, bottom-left to top-right; param: thickness as a fraction
               // of the box's shorter side
    LineDown,  // the same, top-left to bottom-right
};

struct SpriteLayer {
    SpriteShape shape = SpriteShape::Rect;
    Vector2 min{0, 0};  // box inside the sprite, 0..1 with y up
    Vector2 max{1, 1};
    Color color = Color::white();
    float param = 0.0f;
};

struct Sprite {
    std::string name;
    Vector2 nativeSize{100, 100};  // pixels, used by SetNativeSize and preserveAspect
    std::vector<SpriteLayer> layers;

    // The outline of the first layer decides hit areas of masks and radial fills.
    SpriteShape mainShape() const { return layers.empty() ? SpriteShape::Rect : layers.front().shape; }
};

using SpritePtr = std::shared_ptr<const Sprite>;
