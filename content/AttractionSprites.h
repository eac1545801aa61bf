#pragma once
// Pictures the hub's attractions share: the advert badge over a station that cools down, the hair and skin
// prizes, and the pointing hint.
namespace AttractionSprites {

// "AdvertBadge", "IconHair", "IconSkin", "FingerHint"; registering again changes nothing.
void Register();

}  // namespace AttractionSprites
