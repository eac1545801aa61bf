#pragma once
// How each weight row looks, in the panel and at the stations: a tier colour per row and a size that
// grows with the row. Arms weights are punching bags, Magic weights training dummies, Body weights
// barbells.
#include <string>

#include "core/TypeTrainZone.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Color.h"

namespace WeightLooks {

// Rows with a look of their own; later rows repeat the last look.
inline constexpr int kTiers = 10;

Color TierColour(int id);
// 0 for the first row up to 1 for the last look.
float Growth(int id);
// The panel picture of a row, named `name` (the weight table's picture name).
Sprite Picture(TypeTrainZone kind, int id, std::string name);

}  // namespace WeightLooks
