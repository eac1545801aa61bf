#pragma once
// How each boss looks: parts of the bots' body set recoloured, its own skin, extra pieces (horns, crowns,
// shoulder plates) and a size. The tint colours the boss's skill effects.
#include <vector>

#include "core/data/BodyData.h"
#include "core/data/BodyShape.h"
#include "platform/runtime/Color.h"

struct BossLook {
    float scale = 1.5f;  // times the hero's height
    Color skin;
    int hair = 0, shirt = 0, hands = 0, pants = 0, shoes = 0;  // ids in the bots' first body set
    Color hairColor, shirtColor, pantsColor, shoesColor;
    std::vector<BodyShape> extras;  // worn with the hair
    Color skillTint;
};

namespace BossLooks {

// Look of boss id (ids outside the eight wrap round).
const BossLook& Of(int id);
// The five parts of that look from the body set, recoloured, extras added to the hair.
BodyData Dress(const BossLook& look, const BodyData& bodySet);
// The bare skin in the look's colour.
BodyPartModel Skin(const BossLook& look);

}  // namespace BossLooks
