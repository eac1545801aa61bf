#pragma once
// Paints interface graphics into an ImGui draw list. Graphics describe shapes in their local units (y up,
// relative to the pivot); the painter maps every vertex it adds through the element's local-to-screen
// matrix and flips y for the draw list, so rotated and scaled elements come out right.
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Matrix4x4.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

struct ImDrawList;
struct ImFont;

class UIPainter {
public:
    UIPainter(ImDrawList& list, ImFont* font, float screenHeight)
        : list(list), font(font), screenHeight(screenHeight) {}

    // Local-to-screen matrix (screen pixels, y up) for what is painted next. It may be projective (a world
    // canvas seen through a camera): each vertex is divided by its w.
    void SetTransform(const Matrix4x4& localToScreen) { matrix = localToScreen; }

    void Shape(SpriteShape shape, Rect r, Color color, float param);
    // Every layer of the sprite (a plain rectangle without one) in r, tinted by color.
    void SpriteShapes(const Sprite* sprite, Rect r, Color color);
    void FilledSprite(const Sprite* sprite, Rect r, Color color, Image::FillMethod method, int origin,
                      float amount, bool clockwise);
    void Text(std::string_view text, Rect r, float size, Color color, TextAnchor alignment, bool wrap,
              bool bold, Color outline);

    ImDrawList& drawList() { return list; }

private:
    void Begin();
    void End();
    void RadialLayer(const SpriteLayer& layer, Rect box, Color color, Vector2 center, float startDeg,
                     float sweepDeg);

    ImDrawList& list;
    ImFont* font;
    float screenHeight;
    Matrix4x4 matrix;
    int vtxStart = 0;
};
