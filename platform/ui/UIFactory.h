#pragma once
// Shorthands that build interface objects in code (the game's layouts, tests).
#include <string>
#include <string_view>

#include "platform/runtime/Color.h"
#include "platform/runtime/Vector2.h"

class World;
class RectTransform;
class Canvas;
class Image;
class Text;
class Button;

namespace UIFactory {

// A root object with a Canvas and a CanvasScaler (reference 1080 x 1920, matching width).
Canvas* CreateCanvas(World& world, std::string name, int sortingOrder = 0);
// An empty element centred in its parent, of the given size.
RectTransform* CreateElement(std::string name, RectTransform* parent, Vector2 size = {100, 100});
// The same, stretched over the whole parent.
RectTransform* CreateStretched(std::string name, RectTransform* parent);
Image* CreateImage(std::string name, RectTransform* parent, std::string_view sprite = "White",
                   Color color = Color::white(), Vector2 size = {100, 100});
Text* CreateText(std::string name, RectTransform* parent, std::string text, float fontSize = 36.0f,
                 Vector2 size = {400, 60});
// An image with a button and a stretched label child (empty label text when none given).
Button* CreateButton(std::string name, RectTransform* parent, std::string label = {},
                     std::string_view sprite = "Rounded", Vector2 size = {300, 120});

}  // namespace UIFactory
