#pragma once
// The shop's pictures, drawn from shapes: the five action button states, and an icon for every item the
// shop table names ("ic_Hair_3", "ic_Skins_2", "ic_Skill_1", "ic_Pets_0"): hair on a face, a shirt over
// trousers in the outfit's colours, a skill's emblem, a pet's face.
#include <array>

#include "core/data/BodyData.h"
#include "platform/render/Sprite.h"

namespace ShopSprites {

// 0 gems / shards / advert (violet), 1 money (green), 2 owned (orange), 3 equipped (teal with a tick),
// 4 cannot afford (grey).
std::array<SpritePtr, 5> StatusButtons();
// A padlock for items not owned yet.
SpritePtr Lock();
// Registers every item icon of the shop table with the sprite library; the hair and outfit icons are drawn
// from `hero`, the hero's body set. Registering again changes nothing.
void RegisterItemIcons(const BodyData& hero);

}  // namespace ShopSprites
