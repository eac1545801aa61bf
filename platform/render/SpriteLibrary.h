#pragma once
// Named procedural sprites shared by every world: "White", "Rounded", "RoundedSmall", "Circle", "Ring",
// "RadialFill", "Diamond", "Triangle", "Star", and the icons "IconMoney", "IconGem", "IconShard", "IconExp".
// Game content may register more at start-up (main thread only).
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace SpriteLibrary {

// Logs "[render] unknown sprite ..." once per name and returns "White" for a name never registered.
SpritePtr Get(std::string_view name);
bool Has(std::string_view name);
// Replaces a sprite of the same name.
void Register(Sprite sprite);
std::vector<std::string> Names();

}  // namespace SpriteLibrary
