#pragma once
// The pictures of the rankings screens, drawn from shapes: the ten country flags (each named by its
// lower-case code), the medals of the first three places, the ranking icons, the row backgrounds, and the
// hair and hand icons drawn from the hero's body set (one per part id).
#include <array>
#include <vector>

#include "core/data/BodyData.h"
#include "platform/render/Sprite.h"

namespace LeaderboardSprites {

// In the order the countries are offered: br, in, us, de, it, gb, tr, fr, id, vn.
std::vector<SpritePtr> Flags();
std::array<SpritePtr, 3> Medals();
std::array<SpritePtr, 3> RankingIcons();
// The first three places, then every other row.
std::array<SpritePtr, 4> RowBackgrounds();
std::vector<SpritePtr> HairIcons(const BodyData& body);
std::vector<SpritePtr> HandIcons(const BodyData& body);

}  // namespace LeaderboardSprites
