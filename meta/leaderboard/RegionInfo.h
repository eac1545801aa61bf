#pragma once
// One selectable country.
#include <string>

#include "platform/render/Sprite.h"

struct RegionInfo {
    std::string nameRegion;  // lower-case country code
    SpritePtr icon;          // its flag
};
